/*
 * Closes a popup by itself after a set time and builds the plain panel and buttons such a popup
 * can use. BuildPanel gives back the full-screen root, and AddButton accepts that root and finds
 * the panel in it, so a caller can chain the two. The timer starts in OnStarted, so
 * closeAfterSeconds has to be set before then.
 */
#include "game/play/TimedNotice.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Vorrendal {

void TimedNotice::OnStarted() {
    Popup::OnStarted();
    // Read once here: a later change to closeAfterSeconds has no effect. Zero or a negative value
    // starts no timer.
    if (closeAfterSeconds > 0) StartRoutine(CloseLater(closeAfterSeconds));
}

engine::Routine TimedNotice::CloseLater(float seconds) {
    co_await engine::Seconds(seconds);
    Close();
}

}  // namespace Vorrendal

namespace Vorrendal {

engine::GameObject* TimedNotice::BuildPanel(const std::string& name, const std::string& caption) {
    engine::World& world = engine::World::Current();
    engine::GameObject* root = world.CreateObject(name);
    auto* rootRect = root->AddComponent<engine::ui::RectTransform>();
    rootRect->SetAnchors({0, 0}, {1, 1});
    rootRect->SetSizeDelta({0, 0});
    engine::GameObject* panel = world.CreateObject("Panel", root);
    auto* rect = panel->AddComponent<engine::ui::RectTransform>();
    rect->SetSizeDelta({860, 420});
    auto* image = panel->AddComponent<engine::ui::Image>();
    image->SetSprite("ui/panel");
    image->SetType(engine::ui::ImageType::Sliced);
    engine::GameObject* label = world.CreateObject("Caption", panel);
    auto* labelRect = label->AddComponent<engine::ui::RectTransform>();
    labelRect->SetSizeDelta({780, 200});
    // The caption covers heights -40 to 160 of a panel that reaches from -210 to 210, which leaves
    // the lower part for buttons.
    labelRect->SetAnchoredPosition({0, 60});
    auto* text = label->AddComponent<engine::ui::Text>();
    text->SetText(caption);
    text->SetFontSize(56);
    text->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    return root;
}

engine::GameObject* TimedNotice::AddButton(engine::GameObject* parent, const std::string& caption, float y) {
    engine::World& world = engine::World::Current();
    // Falls back to the parent itself when it has no child named Panel. The caption is also the
    // object's name.
    engine::GameObject* object = world.CreateObject(caption, parent->Find("Panel") ? parent->Find("Panel") : parent);
    auto* rect = object->AddComponent<engine::ui::RectTransform>();
    rect->SetSizeDelta({360, 120});
    rect->SetAnchoredPosition({0, y});
    object->AddComponent<engine::ui::Image>()->SetSprite("ui/button");
    object->AddComponent<engine::ui::Button>();
    engine::GameObject* label = world.CreateObject("Label", object);
    auto* labelRect = label->AddComponent<engine::ui::RectTransform>();
    labelRect->SetAnchors({0, 0}, {1, 1});
    labelRect->SetSizeDelta({0, 0});
    auto* text = label->AddComponent<engine::ui::Text>();
    text->SetText(caption);
    text->SetFontSize(48);
    text->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    return object;
}

}  // namespace Vorrendal
