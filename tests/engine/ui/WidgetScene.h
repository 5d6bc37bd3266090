#pragma once
// A headless rig with the UI attached and a 1080 x 1920 overlay canvas whose units are screen
// pixels, for widget tests: boxes placed by their bottom-left corner, clicks and drags.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTree.h"
#include "tests/support/TestRig.h"

namespace widget_tests {

class WidgetScene {
public:
    WidgetScene() {
        engine::ui::UiSystem::Attach(rig.World());
        canvas = ui_tree::Canvas(rig.World());
    }
    ~WidgetScene() { engine::RenderSystem::SetOverlayPass({}); }

    // A rect w x h at (x, y) from its parent's (the canvas's) bottom-left; with an image unless
    // told otherwise.
    engine::GameObject* Box(engine::GameObject* parent, const char* name, float x, float y, float w, float h,
                            bool image = true) {
        return ui_tree::Box(rig.World(), parent ? parent : canvas, name, x, y, w, h, image);
    }
    static engine::ui::RectTransform* Rt(engine::GameObject* o) { return o->GetComponent<engine::ui::RectTransform>(); }

    // A left click at a screen point: pressed on the next frame, released on the one after.
    void Click(engine::Vec2 at) {
        const uint64_t f = rig.NextFrame();
        rig.Script().Hold(f, f + 1, at);
        rig.Step(2);
    }

    testing_support::TestRig rig;
    engine::GameObject* canvas = nullptr;
};

}  // namespace widget_tests
