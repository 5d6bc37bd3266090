/*
 * Fills the dialog shown before a level, answers its buttons, and builds its object tree as a
 * registered template. LoadLevelData is the entry: it sets up the booster toggles, tutorial,
 * title, stars, goal and scoreboard, and places the video button last because that depends on the
 * two visibility flags gathered on the way. The role in popupType decides whether Play and the
 * close button close the popup or change the scene. Chosen boosters are handed on as integers in
 * the PrefsStore, cleared at each filling and set to 1 when the level starts. The leaving_ flag,
 * together with closing(), keeps a second press from spending again.
 */
#include "game/play/StartGamePopup.h"

#include <algorithm>
#include <array>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/BubbleFactory.h"
#include "game/board/LevelInfo.h"
#include "game/data/PPBoosterData.h"
#include "game/data/PPConstants.h"
#include "game/data/PPLevelData.h"
#include "game/data/PPLivesData.h"
#include "game/frame/AnimatedButton.h"
#include "game/frame/BaseScreen.h"
#include "game/frame/ConfigurationHelper.h"
#include "game/frame/PopupLayout.h"
#include "game/frame/ScreenTransition.h"
#include "game/economy/BuyLivesPopup.h"
#include "game/map/ChapterAssetsManager.h"
#include "game/play/ButtonPGB.h"
#include "game/play/LevelGoal.h"
#include "game/social/Analytics.h"
#include "game/social/ButtonWatchAd.h"
#include "game/social/Scoreboard/Scoreboard.h"
#include "game/tutorials/TutorialManager.h"

namespace Vorrendal {

namespace {

const engine::LogArea kLog("StartGamePopup: ");

// Lists every booster kind for the reset and for building the toggles; a kind missing here would
// get no toggle and keep its stored state.
constexpr std::array<PGBType, 3> kPGBOrder{PGBType::ExtraBubbles, PGBType::SuperSwap, PGBType::ChargeFill};

// Where the scoreboard and the video button go when the rows above them are missing.
constexpr engine::Vec2 kScoreboardWithoutBoosters{0, -420};
// These heights are relative to the rows holder, not to the frame, and were chosen together with
// kRowsHeight.
constexpr engine::Vec2 kVideoBelowScoreboardOnly{0, -720};
constexpr engine::Vec2 kVideoBelowBoostersOnly{0, -520};
constexpr engine::Vec2 kVideoAlone{0, -320};

// A free function on purpose of lifetime: the video callback can call it without holding the
// popup. Without a ConfigurationHelper nothing is credited.
void CreditAdReward() {
    if (ConfigurationHelper* helper = ConfigurationHelper::Instance()) helper->creditAdReward();
}

// Accepts null, so callers can pass on a button that was never wired. Objects without a
// RectTransform are moved by their local position instead.
void MoveTo(engine::GameObject* object, engine::Vec2 position) {
    if (!object) return;
    if (auto* rect = object->GetComponent<engine::ui::RectTransform>())
        rect->SetAnchoredPosition(position);
    else
        object->SetLocalPosition({position.x, position.y, 0});
}

}  // namespace

const char* StartGamePopup::ArmedKey(PGBType type) {
    switch (type) {
    case PGBType::ExtraBubbles: return PPConstants::PGBExtraBubblesStateInt;
    case PGBType::SuperSwap: return PPConstants::PGBSuperSwapStateInt;
    case PGBType::ChargeFill: return PPConstants::PGBChargeFillStateInt;
    }
    // Reached only by a value outside the three enumerators.
    return PPConstants::PGBExtraBubblesStateInt;
}

void StartGamePopup::OnCreated() {
    Popup::OnCreated();
    // The bonus note stays hidden until LoadLevelData knows whether the level is rewardable.
    if (engine::GameObject* note = GORewardableText.Get()) note->SetActive(false);
}

void StartGamePopup::LoadLevelData(int levelNum) {
    // Listeners run before anything is filled, while numLevel still holds the previous value; the
    // number they need is the argument.
    StartGamePopupEvent.Raise(levelNum);
    // A second filling starts from nothing shown.
    boosterVisible = false;
    scoreboardVisible = false;

    for (const engine::Ref<ButtonPGB>& ref : buttonsPGB) {
        ButtonPGB* toggle = ref.Get();
        if (!toggle) continue;
        toggle->initialize(ParentScreen.Get(), levelNum);
        // Activity is read after initialize, so the flag reflects the state the toggle was left
        // in. One active toggle is enough to count the row as shown.
        if (toggle->GetGameObject()->ActiveInHierarchy()) boosterVisible = true;
    }
    // Clears what an earlier start stored, so a booster armed for one level does not carry into
    // the next.
    resetPGBState();

    // Must be set before LoadScoreBoard, which reads the level from this field, as Play does
    // later.
    numLevel = levelNum;
    if (TutorialManager* tutorials = tutorialManager.Get()) {
        // The configuration is handed over first so that it is in place when the tutorial manager
        // is initialised for this level.
        if (const ConfigurationHelper* helper = ConfigurationHelper::Instance())
            tutorials->gameConfig = helper->gameConfiguration;
        tutorials->InitializeStartGamePopup(levelNum, this);
    }

    std::string title = "Level ";
    title += std::to_string(levelNum);
    if (engine::ui::Text* text = levelText.Get()) text->SetText(title);

    // A damaged store may hold any number; only the stars that exist light up.
    const int stars = std::clamp(PPLevelData::getLevelStars(levelNum), 0, 3);
    // A stored 7 was clamped to 3 and a -1 to 0. With 2 stars, images 0 and 1 get the full sprite
    // and image 2 is not touched; the size check ends the loop early if either list is shorter.
    for (int k = 0; k < stars; ++k) {
        const auto i = static_cast<size_t>(k);
        if (i >= starImages.size() || i >= enabledStarSprites.size()) break;
        if (engine::ui::Image* star = starImages[i].Get()) star->SetSprite(enabledStarSprites[i]);
    }

    const std::shared_ptr<LevelInfo> record = ChapterAssetsManager::Instance()->getLevelInfo(levelNum);
    if (record) {
        // Every filling shuffles anew: the factory reads this order when the level is built.
        BubbleFactory::StoreShuffledColors(*record);
        // Only the first goal is shown, and its pointer may be null even when the list is not
        // empty.
        if (!record->Goals.empty() && record->Goals[0]) setupLevelObjective(*record->Goals[0]);
    } else {
        // A missing record is logged but does not stop the filling: title, stars and scoreboard
        // still appear, and the bonus note is hidden below.
        kLog.Error("no record for level " + std::to_string(levelNum));
    }

    LoadScoreBoard();
    if (engine::GameObject* note = GORewardableText.Get()) note->SetActive(record && record->isRewardableLevel);
    checkTutorial();
    // Has to follow LoadScoreBoard and checkTutorial, since both can still turn a visibility flag
    // on.
    PlaceVideoButton();
}

// With both rows shown the button keeps its place, built at -620. With only the scoreboard it goes
// to -720, with only the boosters to -520, and with neither up to -320.
void StartGamePopup::PlaceVideoButton() {
    engine::GameObject* video = btnRewardableAd ? btnRewardableAd->GetGameObject() : nullptr;
    if (scoreboardVisible && boosterVisible) return;
    if (scoreboardVisible)
        MoveTo(video, kVideoBelowScoreboardOnly);
    else
        MoveTo(video, boosterVisible ? kVideoBelowBoostersOnly : kVideoAlone);
}

// Besides the caption, this role makes the close button leave for the map, because there is no map
// behind the popup to fall back to by closing it alone.
void StartGamePopup::setupForRetry() {
    popupType = ObjectivePopupType::Retry;
    if (engine::ui::Text* text = buttonText.Get()) text->SetText("Retry");
}

// In this role Play does not change the scene itself: it commits the start and closes the popup.
void StartGamePopup::setupForNextLevel() {
    popupType = ObjectivePopupType::Next;
    if (engine::ui::Text* text = buttonText.Get()) text->SetText("Play");
}

void StartGamePopup::resetPGBState() {
    engine::PrefsStore& store = engine::PrefsStore::Current();
    for (PGBType type : kPGBOrder) store.SetInt(ArmedKey(type), 0);
}

void StartGamePopup::setupLevelObjective(const LevelGoal& goal) {
    if (engine::ui::Text* text = objectiveText.Get()) text->SetText(goal.objectiveDescription());
    // The goal type is used directly as an index, so spritesObjectives must follow the order of
    // LevelObjectiveType. A type beyond the list leaves the icon as it was.
    const auto index = static_cast<size_t>(goal.GetLevelType());
    if (engine::ui::Image* icon = imageObjective.Get(); icon && index < spritesObjectives.size())
        icon->SetSprite(spritesObjectives[index]);
}

void StartGamePopup::LoadScoreBoard() {
    Scoreboard* friends = scoreboard.Get();
    if (!friends) return;
    engine::GameObject* board = friends->GetGameObject();
    // No score and no stars together count as a level not yet completed, and its board is hidden.
    // This return and the one above leave scoreboardVisible false, as LoadLevelData set it.
    if (PPLevelData::GetHighScore(numLevel) == 0 && PPLevelData::getLevelStars(numLevel) == 0) {
        board->SetActive(false);
        return;
    }
    board->SetActive(true);
    if (!boosterVisible) MoveTo(board, kScoreboardWithoutBoosters);
    scoreboardVisible = true;
    friends->Load(numLevel, false);
}

// A toggle in its tutorial level counts the booster row as shown whatever its activity said
// before, and pgbTutorialPlaying_ stays set until that toggle raises TutorialPlaying.
void StartGamePopup::checkTutorial() {
    for (const engine::Ref<ButtonPGB>& ref : buttonsPGB) {
        ButtonPGB* toggle = ref.Get();
        if (!toggle || !toggle->isTutorialLevel()) continue;
        if (TutorialManager* tutorials = tutorialManager.Get()) tutorials->setupForPGBTutorial(toggle->type);
        boosterVisible = true;
        pgbTutorialPlaying_ = true;
        toggle->TutorialPlaying.Add(this, &StartGamePopup::checkTutorialPlaying);
    }
}

void StartGamePopup::checkTutorialPlaying() { pgbTutorialPlaying_ = false; }

void StartGamePopup::OnPlayButtonPressed() {
    if (closing() || leaving_) return;
    // Without lives the purchase popup opens instead. Nothing is spent and leaving_ stays false,
    // so Play can be pressed again afterwards.
    if (PPLivesData::getLivesCount() <= 0) {
        BaseScreen* screen = ParentScreen.Get();
        // The parent screen may not be set; any BaseScreen in the world then serves to open the
        // popup.
        if (!screen) screen = GetGameObject()->GetWorld().FindObjectOfType<BaseScreen>();
        if (screen) screen->OpenPopup<BuyLivesPopup>();
        return;
    }
    // What Play stands for is committed once the start happens: in the Next role the popup closes
    // at once, otherwise once the change has started (the level scene loads only at its end). A
    // change refused while another runs spends nothing.
    auto start = [this] {
        leaving_ = true;
        setPGBStatesOnStart();
        PPLevelData::setLastPlayedLevel(numLevel);
        Analytics::trackLevelStarted(numLevel);
    };
    // The start is committed before Close, while the toggles it reads are still in place. It also
    // sets leaving_, which LeaveFor does on the other path.
    if (popupType == ObjectivePopupType::Next) {
        start();
        Close();
        return;
    }
    // A refused change returns before start runs, so boosters, last played level and analytics
    // stay untouched and the press can be repeated.
    if (!LeaveFor(kLevelScene)) return;
    start();
    PPLevelData::isNextLevelCall = false;
}

// For each active toggle the armed flag becomes 1 and one item is taken: 3 extra bubbles in stock
// become 2. Inactive toggles keep the 0 from resetPGBState. Running this twice for one start would
// charge twice, hence the leaving_ guard in the button handler.
void StartGamePopup::setPGBStatesOnStart() {
    engine::PrefsStore& store = engine::PrefsStore::Current();
    for (const engine::Ref<ButtonPGB>& ref : buttonsPGB) {
        const ButtonPGB* toggle = ref.Get();
        if (!toggle || !toggle->isActive) continue;
        store.SetInt(ArmedKey(toggle->type), 1);
        // The plain write: the next server save sends the whole record anyway.
        PPBoosterData::setPGBCount(toggle->type, PPBoosterData::getPGBCount(toggle->type) - 1);
    }
}

void StartGamePopup::onCloseButtonPressed() {
    if (closing() || leaving_) return;
    engine::Log::Info("CLose button pressed");
    // Only the Start role can simply close; Retry and Next go to the map scene. If that change is
    // refused the popup stays open and the button still works.
    if (popupType == ObjectivePopupType::Start) {
        Close();
        return;
    }
    LeaveFor(kMapScene);
}

// Returns true only when the change has actually begun, and OnPlayButtonPressed relies on this to
// decide whether to spend.
bool StartGamePopup::LeaveFor(const char* scene) {
    ScreenTransition* change = sceneChange.Get();
    if (!change) {
        engine::Log::Error(std::string("StartGamePopup: no scene change to ") + scene);
        return false;
    }
    // Overwrites the level scene set by the template, since one transition object serves both
    // destinations and reads the name when it is performed.
    change->Scene = scene;
    if (!change->PerformTransition()) return false;
    // Set only after the change was accepted; setting it earlier would leave the popup dead to
    // further presses after a refusal.
    leaving_ = true;
    return true;
}

void StartGamePopup::btnAdPressed() {
    if (closing()) return;
    // The reward reaches only the wallet, so a video that ends after the popup is gone still pays.
    if (ButtonWatchAd* video = btnRewardableAd.Get()) video->WatchAdThenReward([] { CreditAdReward(); });
}

void StartGamePopup::onAdRewarded() { CreditAdReward(); }


namespace {

engine::ui::Image* MakeImage(engine::GameObject* parent, const char* name, const std::string& sprite,
                             engine::Vec2 position, engine::Vec2 size) {
    engine::GameObject* object = engine::World::Current().CreateObject(name, parent);
    auto* rect = object->AddComponent<engine::ui::RectTransform>();
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    auto* image = object->AddComponent<engine::ui::Image>();
    image->SetSprite(sprite);
    // These images are decoration, several of them on top of buttons, so they must not catch
    // presses meant for the control underneath.
    image->SetRaycastTarget(false);
    return image;
}

// Indexed by the numeric value of PGBType, so the order must match the enumerators.
constexpr std::array<const char*, 3> kPGBIcons{"pgb/ExtraBubbles", "pgb/SuperSwap", "pgb/ChargeFill"};
constexpr const char* kBadgeSprite = "ui/button/blue";
constexpr const char* kGreySprite = "ui/button/grey";
// Where the holder of the scoreboard and the video button sits in the frame.
constexpr float kRowsHeight = 200;

// Builds one booster button with its status mark, icon and count badge, and hands the pieces to
// the ButtonPGB that drives them. The children are named with ButtonPGB's own constants, so a
// change there carries over to the template.
ButtonPGB* MakeToggle(engine::GameObject* parent, PGBType type, float x) {
    const auto i = static_cast<size_t>(type);
    std::string name = "PGB";
    name += ToString(type);
    AnimatedButton* button = PopupLayout::MakeButton(parent, name, "", "ui/button/blue", {x, 110}, {200, 200});
    engine::GameObject* object = button->GetGameObject();
    auto* toggle = object->AddComponent<ButtonPGB>();
    toggle->type = type;
    toggle->button = button;
    // The status mark: a plain disc while off, a larger tick while on.
    toggle->refSpritePGBDisabled = "circle";
    toggle->refSpritePGBEnabled = "icon/tick";
    // Starts with the disabled sprite, matching a toggle that is off.
    toggle->imgPGBStatus = MakeImage(object, "Status", toggle->refSpritePGBDisabled, {-68, 68}, {56, 56});
    MakeImage(object, ButtonPGB::kIconChild, kPGBIcons[i], {0, 0}, {150, 150});
    engine::ui::Image* badge = MakeImage(object, ButtonPGB::kSelectionChild, kBadgeSprite, {66, -66}, {84, 84});
    toggle->txtPGBStatus =
        PopupLayout::MakeLabel(badge->GetGameObject(), "Count", "0", 44, {0, 0}, {84, 84}, engine::Color::White());
    toggle->grayExtraBubbleIcon = kGreySprite;
    toggle->grayAmountIcon = kGreySprite;
    button->onClick.Add(toggle, &ButtonPGB::btnPGBPressed);
    return toggle;
}

// Creates the whole tree and fills the popup's references. Most handlers tolerate a missing
// reference by skipping that piece, so a forgotten assignment here shows up as a silent gap rather
// than a crash.
engine::GameObject* BuildStartGamePopup() {
    engine::GameObject* root = PopupLayout::MakeRoot("StartGamePopup");
    auto* popup = root->AddComponent<StartGamePopup>();
    auto* change = root->AddComponent<ScreenTransition>();
    // Only a default; LeaveFor writes the destination before each change.
    change->Scene = StartGamePopup::kLevelScene;
    popup->sceneChange = change;
    auto* tutorials = engine::World::Current().CreateObject("TutorialManager", root)->AddComponent<TutorialManager>();
    popup->tutorialManager = tutorials;

    engine::GameObject* frame = PopupLayout::MakeFrame(root, {940, 1600});
    popup->levelText = PopupLayout::MakeLabel(frame, "LevelText", "Level", 84, {0, 690}, {700, 120});

    for (int k = 0; k < 3; ++k) {
        std::string name = "Star";
        name += std::to_string(k + 1);
        // The three stars stand at x -180, 0 and 180, with the middle one 30 higher than its
        // neighbours.
        const float x = static_cast<float>(k - 1) * 180.0f;
        const float y = k == 1 ? 570.0f : 540.0f;
        // Image and full sprite are added in pairs, which keeps both lists the same length for the
        // star loop in LoadLevelData.
        popup->starImages.emplace_back(MakeImage(frame, name.c_str(), "icon/star_empty", {x, y}, {150, 150}));
        popup->enabledStarSprites.emplace_back("icon/star_full");
    }

    // Indexed by LevelObjectiveType.
    popup->spritesObjectives = {"ui/GoalClear", "icon/ring", "collectable/Recipe", "ui/GoalBird"};
    popup->imageObjective = MakeImage(frame, "ObjectiveIcon", popup->spritesObjectives[0], {-330, 380}, {120, 120});
    popup->objectiveText = PopupLayout::MakeLabel(frame, "ObjectiveText", "", 56, {70, 380}, {640, 120},
                                                  PopupLayout::kMessageColor, engine::ui::TextAnchor::MiddleLeft);
    popup->GORewardableText =
        PopupLayout::MakeLabel(frame, "RewardableText", "Bonus gems on this level!", 44, {0, 270}, {800, 70})
            ->GetGameObject();

    engine::GameObject* boosters = engine::World::Current().CreateObject("Boosters", frame);
    boosters->AddComponent<engine::ui::RectTransform>()->SetSizeDelta({940, 240});
    // The place comes from the enum value, not from the position in kPGBOrder: values 0, 1 and 2
    // give x -280, 0 and 280.
    for (PGBType type : kPGBOrder)
        popup->buttonsPGB.emplace_back(MakeToggle(boosters, type, (static_cast<float>(type) - 1.0f) * 280.0f));

    // The scoreboard and the video button move between fixed places when rows are missing; their
    // holder sits high enough that the lowest of those places still clears Play.
    engine::GameObject* rows = engine::World::Current().CreateObject("Rows", frame);
    auto* rowsRect = rows->AddComponent<engine::ui::RectTransform>();
    // Taking positions as centres, the lowest video place is -720 + 200 = -520 in the frame, so
    // the 120 high button ends at -580, while Play at -690 with height 140 begins at -620.
    // Lowering the holder by more than 40 would make them overlap.
    rowsRect->SetAnchoredPosition({0, kRowsHeight});
    rowsRect->SetSizeDelta({940, 0});

    // This is the place used when the booster row is shown; LoadScoreBoard moves the board to -420
    // otherwise.
    engine::ui::Image* board = MakeImage(rows, "Scoreboard", "ui/button/grey", {0, -350}, {840, 240});
    // Sliced drawing stretches the middle of the sprite and keeps its corners undistorted at this
    // wide size.
    board->SetType(engine::ui::ImageType::Sliced);
    popup->scoreboard = Scoreboard::AttachTo(board->GetGameObject());

    // Built at the place for both rows present, the one case in which PlaceVideoButton does not
    // move it.
    ButtonWatchAd* video = ButtonWatchAd::Build(rows, "VideoButton", {0, -620}, {420, 120});
    if (AnimatedButton* press = video->watchAdButton.Get()) press->onClick.Add(popup, &StartGamePopup::btnAdPressed);
    popup->btnRewardableAd = video;

    AnimatedButton* play = PopupLayout::MakeButton(frame, "PlayButton", "Play", "ui/button/green", {0, -690}, {460, 140});
    play->onClick.Add(popup, &StartGamePopup::OnPlayButtonPressed);
    popup->playButton = play->GetGameObject();
    // Kept so that the role setters can change the caption between Play and Retry.
    popup->buttonText = PopupLayout::CaptionOf(play);

    AnimatedButton* close = PopupLayout::MakeButton(frame, "CloseButton", "X", "ui/button/red", {410, 740}, {110, 110});
    close->onClick.Add(popup, &StartGamePopup::onCloseButtonPressed);
    return root;
}

ENGINE_REGISTER_TEMPLATE(StartGamePopup::kTemplatePath, BuildStartGamePopup);

}  // namespace

}  // namespace Vorrendal
