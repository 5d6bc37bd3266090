/*
 * Keeps the button column in step with the one booster that is armed. Events drive it: activated
 * swaps the buttons for cancel, shot closes the chance to cancel, and used or cancelled brings the
 * buttons back. activeBooster holds the armed type, and while it is empty no stock is owed. Stock
 * is taken in updateForIGBUsed alone, so arming and cancelling leave it unchanged.
 */
#include "game/play/InGameBoostersWidget.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/GameLogic.h"
#include "game/data/PPBoosterData.h"
#include "game/frame/PopupLayout.h"
#include "game/play/GameScreen.h"
#include "game/play/IGBBubble.h"
#include "game/play/InGameBoosterButton.h"
#include "game/play/PlayerBubbles.h"
#include "game/play/Shooter.h"

namespace Vorrendal {

namespace {
// Slot numbers are cast straight to IGBBubbleType, so this count and the order of the slots must
// follow the enum's values.
constexpr int kBoosterCount = 6;
constexpr float kButtonSize = 140;
constexpr float kButtonStep = 150;
constexpr float kFirstButtonY = 80;
}  // namespace

// From creation: the HUD shows in a frame whose input comes before its components start, and a
// press then must not arm a booster this widget never heard of.
void InGameBoostersWidget::OnCreated() { EventManager::RegisterListener<EIGBStatusEvent>(this); }

void InGameBoostersWidget::OnDestroyed() { EventManager::UnregisterListener<EIGBStatusEvent>(this); }

// Searches the world only while the reference is empty, then keeps what it found.
GameScreen* InGameBoostersWidget::Screen() {
    if (!gameScreen) gameScreen = GetGameObject()->GetWorld().FindObjectOfType<GameScreen>();
    return gameScreen.Get();
}

void InGameBoostersWidget::Initialize(const GameConfiguration* /*gameConfig*/,
                                      const std::shared_ptr<LevelInfo>& /*levelInfo*/) {
    GameScreen* screen = Screen();
    // Stops at the shorter of the two, so a scene with fewer buttons works; a slot without a
    // sprite entry uses the type's default sprite.
    for (int i = 0; i < kBoosterCount && i < static_cast<int>(buttons.size()); ++i) {
        InGameBoosterButton* button = buttons[static_cast<size_t>(i)].Get();
        if (!button) continue;
        const auto type = static_cast<IGBBubbleType>(i);
        const std::string sprite =
            i < static_cast<int>(boosterSprites.size()) ? boosterSprites[static_cast<size_t>(i)] : IGBBubble::SpriteName(type);
        button->Initialize(screen, screen ? screen->PlayerBubbles.Get() : nullptr, sprite, PPBoosterData::getIGBCount(type));
    }
    if (engine::GameObject* cancel = GOCancelButton.Get()) cancel->SetActive(false);
}

void InGameBoostersWidget::HandleEvent(EIGBStatusEvent evt) {
    switch (evt.currentIGBEvent) {
    case EnumIGBEventType::activated:
        for (const auto& b : buttons)
            if (InGameBoosterButton* button = b.Get()) button->GetGameObject()->SetActive(false);
        if (engine::GameObject* cancel = GOCancelButton.Get()) cancel->SetActive(true);
        activeBooster = evt.boosterType;
        // Cleared for each newly armed booster, since updateForIGBInActive leaves the flag as it
        // was.
        igbShot = false;
        break;
    // With no booster armed here (cancelled in flight), nothing is owed.
    case EnumIGBEventType::shot:
        if (activeBooster) igbShot = true;
        break;
    case EnumIGBEventType::used:
        // The order matters: updateForIGBUsed reads activeBooster, which updateForIGBInActive then
        // empties. A second used event therefore finds nothing armed and takes no further unit.
        if (activeBooster) {
            igbShot = true;
            updateForIGBUsed();
        }
        updateForIGBInActive();
        break;
    case EnumIGBEventType::cancelled: updateForIGBInActive(); break;
    }
}

// Needs an armed booster, as the optional is read unchecked. A stock of 3 becomes 2 and the badge
// follows; a stock of 1 becomes 0 and the badge turns to "+". A free button's stock is not
// touched.
void InGameBoostersWidget::updateForIGBUsed() {
    const IGBBubbleType type = *activeBooster;
    const InGameBoosterButton* free = InGameBoosterButton::GetIGBButton(type);
    // A plain write: the next queued save carries it.
    if (!(free && free->isAvailableInfinetly)) PPBoosterData::setIGBCount(type, PPBoosterData::getIGBCount(type) - 1);
    const auto index = static_cast<size_t>(type);
    if (index < buttons.size())
        if (InGameBoosterButton* button = buttons[index].Get()) button->UpdateAmount();
}

// Only available buttons return, so locked ones stay hidden. Running it twice is harmless.
void InGameBoostersWidget::updateForIGBInActive() {
    activeBooster.reset();
    for (const auto& b : buttons)
        if (InGameBoosterButton* button = b.Get(); button && button->isAvailable) button->GetGameObject()->SetActive(true);
    if (engine::GameObject* cancel = GOCancelButton.Get()) cancel->SetActive(false);
}

void InGameBoostersWidget::btnCancelPressed() {
    // Once the shot is reported, or with nothing armed, a press on cancel is ignored.
    if (igbShot || !activeBooster) return;
    GameScreen* screen = Screen();
    // In flight the booster is spent already: a cancel would hand it back free.
    if (const GameLogic* logic = screen ? screen->GameLogic.Get() : nullptr; logic && logic->currentTurnActive) return;
    if (screen)
        if (Shooter* shooter = screen->Shooter.Get()) shooter->Interupt();
    // The event copies the type before the reset. The direct call after it repeats what this
    // widget's own handler does for cancelled.
    EventManager::RaiseEvent(EIGBStatusEvent(EnumIGBEventType::cancelled, *activeBooster));
    updateForIGBInActive();
}

void InGameBoostersWidget::BuildButtons(engine::GameObject* column, InGameBoostersWidget* widget) {
    using Kit = PopupLayout;
    for (int i = 0; i < kBoosterCount; ++i) {
        engine::GameObject* object = Kit::MakeObject("BoosterButton", column);
        // Buttons of 140 at steps of 150 leave gaps of 10; the centres run from 80 for slot 0 to
        // 830 for slot 5.
        Kit::Place(object, {0.5f, 0}, {0.5f, 0}, {kButtonSize, kButtonSize},
                   {0, kFirstButtonY + kButtonStep * static_cast<float>(i)});
        Kit::AddPicture(object, "ui/Booster", true);
        // Has to come before Build, which connects the press to an existing Button.
        object->AddComponent<engine::ui::Button>();
        const auto type = static_cast<IGBBubbleType>(i);
        widget->buttons.emplace_back(InGameBoosterButton::Build(object, type));
        widget->boosterSprites.push_back(IGBBubble::SpriteName(type));
    }
    // Cancel stands over the column while a booster is armed and the buttons are hidden.
    engine::GameObject* cancel = Kit::MakeObject("CancelButton", column);
    // Takes the place of the lowest button, which is hidden whenever cancel is shown.
    Kit::Place(cancel, {0.5f, 0}, {0.5f, 0}, {kButtonSize, kButtonSize}, {0, kFirstButtonY});
    Kit::AddPicture(cancel, "ui/button/red", true)->SetType(engine::ui::ImageType::Sliced);
    engine::GameObject* cross = Kit::MakeObject("Cross", cancel);
    Kit::Place(cross, {0.5f, 0.5f}, {0.5f, 0.5f}, {96, 96}, {0, 0});
    Kit::AddPicture(cross, "icon/close");
    cancel->AddComponent<engine::ui::Button>()->OnClick().Add(widget, &InGameBoostersWidget::btnCancelPressed);
    cancel->SetActive(false);
    widget->GOCancelButton = cancel;
}

}  // namespace Vorrendal
