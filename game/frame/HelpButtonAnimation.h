#pragma once
// A help button that breathes for as long as it lives, presses included.

#include "engine/core/Object.h"
#include "game/frame/AnimatedButton.h"

namespace Vorrendal {

class HelpButtonAnimation : public AnimatedButton {
public:
    static constexpr float kPulseScale = 1.1f;

    // Its own copies, cached when it starts.
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::ui::RectTransform> rect;

protected:
    void OnStarted() override;
};

}  // namespace Vorrendal
