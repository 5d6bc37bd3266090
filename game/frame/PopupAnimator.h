#pragma once
// The animator controller every popup template uses: it opens by default (scale and group alpha
// in) and plays "Close" (scale and alpha out) when the popup closes, within the half second the
// popup waits before it is destroyed.

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace Vorrendal {

class PopupAnimator {
public:
    PopupAnimator() = delete;

    static constexpr const char* kOpenState = "Open";
    static constexpr const char* kCloseState = "Close";
    static constexpr float kOpenSeconds = 0.25f;
    static constexpr float kCloseSeconds = 0.3f;
    static constexpr float kSmallScale = 0.8f;

    // Fills an animator that has no states yet.
    static void Build(engine::Animator& animator);
    // Gives a popup root what the controller drives (a canvas group and its alpha link) and an
    // animator holding the controller.
    static engine::Animator* AddTo(engine::GameObject* root);
};

}  // namespace Vorrendal
