/*
 * Takes one booster slot from its unlock check to an armed shot. Initialize decides whether the
 * button is visible and paints its badge; a press then passes PressRefused and ends in Arm, in the
 * shop popup or in nothing. Arm announces the booster by event and has the screen apply it,
 * without touching the stock. isAvailableInfinetly switches the badge, the pulse and the press to
 * free use. A static list, filled on creation and pruned on destruction, serves lookups by type.
 */
#include "game/play/InGameBoosterButton.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/GameLogic.h"
#include "game/data/PPBoosterData.h"
#include "game/data/PPLevelData.h"
#include "game/economy/BuyBoostersPopup.h"
#include "game/frame/ConfigurationHelper.h"
#include "game/frame/EventManager.h"
#include "game/board/EventRecords.h"
#include "game/frame/GameConfiguration.h"
#include "game/frame/SoundPlayer.h"
#include "game/play/GameScreen.h"
#include "game/play/IGBBubble.h"
#include "game/play/PlayerBubbles.h"
#include "game/play/Shooter.h"
#include "game/play/StartGamePopup.h"
#include "game/tutorials/TutorialManager.h"

namespace Vorrendal {

namespace {

// One pulse lasts 0.2 + 0.5 + 0.5 = 1.2 seconds. It ends at scale 0.7, so the following pulse
// grows from there to 0.9 and shrinks again.
constexpr float kPulseWait = 0.2f;
constexpr float kPulseStep = 0.5f;
constexpr engine::Vec3 kPulseIn{0.9f, 0.9f, 0};
constexpr engine::Vec3 kPulseOut{0.7f, 0.7f, 0};
constexpr engine::Vec3 kInfinityTextAt{2, 4, 0};

engine::ui::RectTransform* Rect(engine::GameObject* object, engine::Vec2 anchor, engine::Vec2 size, engine::Vec2 at) {
    auto* rect = object->AddComponent<engine::ui::RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(at);
    return rect;
}

// Raycasts are off so that the picture does not catch presses meant for the button under it.
engine::ui::Image* Picture(engine::GameObject* object, const char* sprite) {
    auto* image = object->AddComponent<engine::ui::Image>();
    image->SetSprite(sprite);
    image->SetRaycastTarget(false);
    return image;
}

// Copies the anchored position only, so object and pivot need the same parent and anchors to line
// up. Build gives the badge and both pivots the button as parent and a centre anchor.
void PlaceAt(engine::GameObject* object, const engine::GameObject* pivot) {
    if (!object || !pivot) return;
    auto* rect = object->GetComponent<engine::ui::RectTransform>();
    const auto* at = pivot->GetComponent<engine::ui::RectTransform>();
    if (rect && at) rect->SetAnchoredPosition(at->AnchoredPosition());
}

}  // namespace

void InGameBoosterButton::OnCreated() { all_.emplace_back(this); }

// Drops this button and, in the same pass, entries whose button is already gone.
void InGameBoosterButton::OnDestroyed() {
    all_.erase(std::remove_if(all_.begin(), all_.end(),
                              [this](const engine::Ref<InGameBoosterButton>& r) { return !r || r.Get() == this; }),
               all_.end());
}

// Scans in creation order, so of two live buttons with the same type the older one is returned.
// Dead entries are skipped, and no match gives null.
InGameBoosterButton* InGameBoosterButton::GetIGBButton(IGBBubbleType type) {
    for (const auto& ref : all_)
        if (InGameBoosterButton* b = ref.Get(); b && b->boosterBubbleType == type) return b;
    return nullptr;
}

// The first source that exists wins: the record set on the button, the screen's, the helper's,
// then the shipped one. The result is a reference, so callers need no null check.
const GameConfiguration& InGameBoosterButton::Config() const {
    if (gameConfig) return *gameConfig;
    if (const GameScreen* screen = gameScreen.Get(); screen && screen->GameConfig) return *screen->GameConfig;
    if (const ConfigurationHelper* helper = ConfigurationHelper::Instance())
        if (helper->gameConfiguration) return *helper->gameConfiguration;
    return GameConfiguration::Shipped();
}

int InGameBoosterButton::TeachingLevel(const GameConfiguration& c, IGBBubbleType type) {
    switch (type) {
    case IGBBubbleType::ColorBomb: return c.tutorialIGBColorBomb;
    case IGBBubbleType::RainbowBubble: return c.tutorialIGBRainbowBubble;
    case IGBBubbleType::HorizontalBomb: return c.tutorialIGBHorizontalBomb;
    case IGBBubbleType::TapAndBlast: return c.tutorialIGBTapAndBlast;
    case IGBBubbleType::Beam: return c.tutorialIGBBeam;
    case IGBBubbleType::Hook: return c.tutorialIGBHook;
    }
    // A value outside the enum gets level 0, which checkIfShouldUnlockBooster treats as passed
    // once the next level is 1 or higher.
    return 0;
}

void InGameBoosterButton::Initialize(GameScreen* screen, PlayerBubbles* bubbles, const std::string& boosterSprite,
                                     int /*amount*/) {
    animationCompleted = false;
    // The screen has to be stored before the unlock check below, because Config may read its
    // record from there.
    gameScreen = screen;
    playerBubbles = bubbles;
    isAvailable = PPBoosterData::isIGBUnlocked(boosterBubbleType);
    if (!isAvailable) checkIfShouldUnlockBooster();
    if (engine::GameObject* ring = BackgroundRing.Get()) ring->SetActive(false);
    // Tested again because the check above may just have unlocked the booster. A locked button is
    // hidden and keeps its old sprite and badge.
    if (!isAvailable) {
        GetGameObject()->SetActive(false);
        return;
    }
    if (engine::ui::Image* image = boosterImage.Get()) image->SetSprite(boosterSprite);
    UpdateAmount();
}

void InGameBoosterButton::checkIfShouldUnlockBooster() {
    // Unlocked once the player has passed the level that teaches it.
    if (TeachingLevel(Config(), boosterBubbleType) >= PPLevelData::getNextLevel()) return;
    PPBoosterData::setIGBUnlocked(boosterBubbleType);
    isAvailable = true;
}

void InGameBoosterButton::UpdateAmount() {
    const std::string text =
        isAvailableInfinetly ? kInfinity : std::to_string(PPBoosterData::getIGBCount(boosterBubbleType));
    engine::ui::Text* label = amountText.Get();
    // A free button has the infinity sign as its text, so it takes this branch even with no stock.
    // A count of 3 shows "3" at size 40 by the available pivot; a count of 0 falls through to "+"
    // at size 60 by the other pivot.
    if (text != "0") {
        PlaceAt(GOAmount.Get(), pivotAmountAvailable.Get());
        if (label) {
            label->SetText(text);
            label->SetFontSize(kAmountFontSize);
            if (isAvailableInfinetly) {
                if (auto* rect = label->GetComponent<engine::ui::RectTransform>())
                    rect->SetAnchoredPosition(kInfinityTextAt.XY());
                label->SetFontSize(kSignFontSize);
            }
        }
        return;
    }
    PlaceAt(GOAmount.Get(), pivotAmountUnavailable.Get());
    if (label) {
        label->SetText("+");
        label->SetFontSize(kSignFontSize);
    }
}

// Must run after Initialize, which hides the ring and, for a locked booster, the whole button. The
// unlock holds for this object only: nothing is stored. The badge text changes at the next
// UpdateAmount.
void InGameBoosterButton::setupForTutorialLevel() {
    GetGameObject()->SetActive(true);
    if (engine::GameObject* ring = BackgroundRing.Get()) ring->SetActive(true);
    isAvailable = true;
    isAvailableInfinetly = true;
}

void InGameBoosterButton::Update() {
    // Despite its name, animationCompleted is true while a pulse runs; it keeps Update from
    // starting a new sequence every frame. The closing callback clears it, and the next Update
    // starts the next pulse if the button is still free.
    if (!isAvailableInfinetly || animationCompleted) return;
    animationCompleted = true;
    engine::GameObject* self = GetGameObject();
    const engine::Ref<InGameBoosterButton> ref(this);
    pulse_ = engine::Sequence::Create();
    pulse_.SetLink(self);
    pulse_.AppendInterval(kPulseWait);
    pulse_.Append(engine::Tween::Scale(self, kPulseIn, kPulseStep).SetEase(engine::Ease::Linear));
    pulse_.Append(engine::Tween::Scale(self, kPulseOut, kPulseStep).SetEase(engine::Ease::Linear));
    // Captures a Ref instead of this, so the callback finds null if the button has been destroyed
    // in the meantime.
    pulse_.AppendCallback([ref] {
        if (InGameBoosterButton* b = ref.Get()) b->animationCompleted = false;
    });
}

bool InGameBoosterButton::PressRefused() const {
    const PlayerBubbles* queue = playerBubbles.Get();
    const GameScreen* screen = gameScreen.Get();
    const GameLogic* logic = screen ? screen->GameLogic.Get() : nullptr;
    // A logic object can only come from a screen, so a press that gets past this line also has a
    // screen. OnButtonPressed relies on that and uses the screen unchecked.
    if (!queue || !logic) return true;
    return queue->equipingChargeShotAnimRunning || !isAvailable || queue->isPlayingEndGameSequence ||
           logic->currentTurnActive || queue->swappingBubbles || logic->gameHasEnded;
}

// The used event, not arming, costs a unit of stock: InGameBoostersWidget takes it then, so a
// cancelled booster costs nothing.
void InGameBoosterButton::Arm() {
    SoundPlayer::PlaySoundFx("PowerActivate", 1);
    EventManager::RaiseEvent(EIGBStatusEvent(EnumIGBEventType::activated, boosterBubbleType));
    if (GameScreen* screen = gameScreen.Get()) screen->ApplyBooster(boosterBubbleType);
}

void InGameBoosterButton::OnButtonPressed() {
    if (PressRefused()) return;
    GameScreen* screen = gameScreen.Get();
    // Runs for each press that was not refused, including one that only opens the shop.
    if (Shooter* shooter = screen->Shooter.Get()) shooter->Interupt();
    if (isAvailableInfinetly) {
        if (engine::GameObject* ring = BackgroundRing.Get()) ring->SetActive(true);
        Arm();
        // The flag reports the tutorial stage once per button; later free presses just arm.
        if (!isTutorialStage1Complete) {
            isTutorialStage1Complete = true;
            if (TutorialManager* tutorials = screen->tutorialManager.Get()) tutorials->completeIGBTutorialStage1();
        }
        return;
    }
    // The shop may outlive this button, so both callbacks hold a Ref and look it up again when
    // they run.
    if (PPBoosterData::getIGBCount(boosterBubbleType) <= 0) {
        const engine::Ref<InGameBoosterButton> self(this);
        screen->OpenPopup<BuyBoostersPopup>(kShopPopup, [self](BuyBoostersPopup& shop) {
            InGameBoosterButton* button = self.Get();
            if (!button) return;
            SoundPlayer::PlaySoundFx("Button", 1);
            shop.Initialize(button->boosterBubbleType, button);
            shop.OnClose.Add([self] {
                engine::Log::Info("Closing booster popup");
                InGameBoosterButton* b = self.Get();
                // Whether something was bought is read from the stock: still 0 means the shop was
                // closed without a purchase. With 3 bought, the booster is armed at once and the
                // badge shows "3" until the shot is used.
                if (!b || PPBoosterData::getIGBCount(b->boosterBubbleType) <= 0) return;
                b->Arm();
                b->UpdateAmount();
            });
        });
        return;
    }
    const PlayerBubbles* queue = playerBubbles.Get();
    // With a booster already active in the queue, a stocked press does nothing more.
    if (queue && queue->IsIGBActive) return;
    Arm();
}

// The object needs its Button component beforehand, or no press is connected. The type is set here
// because Initialize and the lookups depend on it.
InGameBoosterButton* InGameBoosterButton::Build(engine::GameObject* button, IGBBubbleType type) {
    engine::World& world = engine::World::Current();
    auto* component = button->AddComponent<InGameBoosterButton>();
    component->boosterBubbleType = type;
    engine::GameObject* ring = world.CreateObject("BackgroundRing", button);
    Rect(ring, {0.5f, 0.5f}, {170, 170}, {0, 0});
    Picture(ring, "ui/TouchRing");
    ring->SetActive(false);
    // As first sibling the ring lies beneath the booster image and the badge.
    ring->SetAsFirstSibling();
    component->BackgroundRing = ring;
    engine::GameObject* image = world.CreateObject("BoosterImage", button);
    Rect(image, {0.5f, 0.5f}, {108, 108}, {0, 0});
    component->boosterImage = Picture(image, IGBBubble::SpriteName(type).c_str());
    engine::GameObject* available = world.CreateObject("PivotAmountAvailable", button);
    Rect(available, {0.5f, 0.5f}, {10, 10}, {44, -44});
    engine::GameObject* unavailable = world.CreateObject("PivotAmountUnavailable", button);
    Rect(unavailable, {0.5f, 0.5f}, {10, 10}, {46, 46});
    component->pivotAmountAvailable = available;
    component->pivotAmountUnavailable = unavailable;
    engine::GameObject* badge = world.CreateObject("Amount", button);
    Rect(badge, {0.5f, 0.5f}, {64, 64}, {44, -44});
    Picture(badge, "ui/plate")->SetType(engine::ui::ImageType::Sliced);
    component->GOAmount = badge;
    engine::GameObject* label = world.CreateObject("AmountText", badge);
    Rect(label, {0.5f, 0.5f}, {64, 64}, {0, 0});
    auto* text = label->AddComponent<engine::ui::Text>();
    text->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    text->SetFontSize(kAmountFontSize);
    text->SetRaycastTarget(false);
    component->amountText = text;
    if (auto* press = button->GetComponent<engine::ui::Button>())
        press->OnClick().Add(component, &InGameBoosterButton::OnButtonPressed);
    return component;
}

}  // namespace Vorrendal
