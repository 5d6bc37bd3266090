/*
 * Registers a builder under the popup's template path, so the dialog is made in code: a root
 * carrying the component, a frame under it and a label in the frame.
 */
#include "game/frame/LoadingPopup.h"

#include "engine/core/Templates.h"
#include "game/frame/PopupLayout.h"

namespace Vorrendal {

namespace {

engine::GameObject* BuildLoadingPopup() {
    engine::GameObject* root = PopupLayout::MakeRoot("LoadingPopup");
    root->AddComponent<LoadingPopup>();
    engine::GameObject* frame = PopupLayout::MakeFrame(root, {620, 260});
    PopupLayout::MakeLabel(frame, "Message", "Loading...", 56, {0, 0}, {540, 180});
    return root;
}

ENGINE_REGISTER_TEMPLATE(LoadingPopup::kTemplatePath, BuildLoadingPopup);

}  // namespace

}  // namespace Vorrendal
