#pragma once
// Tells whether any camera draws the renderer beside it.

#include "engine/core/Component.h"
#include "engine/render/Renderer.h"

namespace Vorrendal {

class UpdateVisibility : public engine::Component, public engine::VisibilityListener {
public:
    bool Visible() const { return visible_; }
    void Visible(bool value) { visible_ = value; }

    void OnBecameVisible() override { visible_ = true; }
    void OnBecameInvisible() override { visible_ = false; }

private:
    bool visible_ = false;
};

}  // namespace Vorrendal
