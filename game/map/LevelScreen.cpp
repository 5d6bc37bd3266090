/*
 * Builds the level list scene in code and runs it. The scene builder creates the objects and sets
 * the screen's references; OnStarted then makes one button per level and follows the lives timer
 * until OnDestroyed. Button colour, enabled state and stars are read from the store once, when the
 * button is built, while a press reads the next level and the lives again before it opens a popup.
 * The timer and button callbacks hold the screen through a Ref and do nothing once it is gone.
 */
#include "game/map/LevelScreen.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/PPLevelData.h"
#include "game/data/PPLivesData.h"
#include "game/economy/BuyLivesPopup.h"
#include "game/frame/AnimatedButton.h"
#include "game/frame/ManagersManager.h"
#include "game/frame/PopupLayout.h"
#include "game/map/ChapterAssetsManager.h"
#include "game/play/StartGamePopup.h"

namespace Vorrendal {

namespace {

const engine::LogArea kLog("LevelScreen: ");

constexpr engine::Vec2 kButtonSize{240, 240};
constexpr float kColumnStep = 300;
constexpr float kRowStep = 330;
constexpr float kFirstRowY = 520;
constexpr float kStarSize = 60;
// The stars sit on the button's lower face, clear of its rim; the number moves up to make room.
constexpr float kStarsHeight = -78;
constexpr float kNumberHeight = 22;

}  // namespace

void LevelScreen::OnStarted() {
    BaseScreen::OnStarted();
    BuildLevelButtons();
    // Shows the stored count at once instead of waiting for the timer's first report; a scene
    // without a timer gets its caption here too.
    ShowLives(PPLivesData::getLivesCount());
    if (CheckForFreeLives* timer = livesTimer.Get()) {
        const engine::Ref<LevelScreen> self(this);
        livesSubscription_ = timer->Subscribe(
            [self](CheckForFreeLives::Duration, int lives) {
                if (LevelScreen* screen = self.Get()) screen->ShowLives(lives);
            },
            [self](int lives) {
                if (LevelScreen* screen = self.Get()) screen->ShowLives(lives);
            });
    }
}

void LevelScreen::OnDestroyed() {
    // The timer is an object of its own and may be gone before the screen, hence the check. The
    // subscription is the one OnStarted kept.
    if (CheckForFreeLives* timer = livesTimer.Get()) timer->Unsubscribe(livesSubscription_);
    BaseScreen::OnDestroyed();
}

std::string LevelScreen::LivesCaption(int lives) {
    std::string caption = "Lives: ";
    caption += std::to_string(lives);
    return caption;
}

void LevelScreen::ShowLives(int lives) {
    if (engine::ui::Text* text = livesText.Get()) text->SetText(LivesCaption(lives));
}

void LevelScreen::BuildLevelButtons() {
    std::shared_ptr<ChapterData> chapter;
    // The callback writes to a local by reference, so it must run before getChapterData returns.
    // That holds for the packed chapters; with a downloaded chapter as kChapter the answer would
    // come after the local is gone, and the check below would already have found null.
    ChapterAssetsManager::Instance()->getChapterData(
        kChapter, [&chapter](EnChapterFetchStatus status, std::shared_ptr<ChapterData> data) {
            if (status == EnChapterFetchStatus::success) chapter = std::move(data);
        });
    if (!chapter) {
        kLog.Error("chapter 1 could not be loaded; no levels to show");
        return;
    }
    for (size_t i = 0; i < chapter->levels.size(); ++i) AddLevelButton(chapter->levels[i].Number, i);
}

void LevelScreen::AddLevelButton(int number, size_t index) {
    // Without a list object the buttons go under the screen's own object.
    engine::GameObject* parent = levelList.Get() ? levelList.Get() : GetGameObject();
    const bool open = number <= PPLevelData::getNextLevel();
    const auto column = static_cast<float>(index % kColumns);
    const auto row = static_cast<float>(index / kColumns);
    // Columns are centred on x 0, rows run downwards: index 4 is column 1, row 1, which gives x 0
    // and y 520 - 330 = 190.
    const engine::Vec2 position{(column - (kColumns - 1) * 0.5f) * kColumnStep, kFirstRowY - row * kRowStep};
    std::string name = "Level";
    name += std::to_string(number);
    AnimatedButton* button = PopupLayout::MakeButton(parent, name, std::to_string(number),
                                                     open ? "ui/button/green" : "ui/button/grey", position, kButtonSize);
    // The state is fixed here; a level that opens later needs its button built again to become
    // pressable.
    button->Interactable = open;
    if (engine::ui::Text* caption = PopupLayout::CaptionOf(button))
        caption->GetGameObject()->GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition({0, kNumberHeight});
    const engine::Ref<LevelScreen> self(this);
    button->onClick.Add([self, number] {
        if (LevelScreen* screen = self.Get()) screen->OnLevelButtonPressed(number);
    });

    LevelEntry entry;
    entry.number = number;
    entry.button = button;
    // A damaged store may hold any number; only the stars that exist light up.
    const int stars = std::clamp(PPLevelData::getLevelStars(number), 0, 3);
    for (int k = 0; k < 3; ++k) {
        std::string starName = "Star";
        starName += std::to_string(k + 1);
        engine::GameObject* star = GetGameObject()->GetWorld().CreateObject(starName, button->GetGameObject());
        auto* rect = star->AddComponent<engine::ui::RectTransform>();
        // The three stars stand at x -60, 0 and 60 on the button; a stored count of 2 fills the
        // first two.
        rect->SetAnchoredPosition({static_cast<float>(k - 1) * kStarSize, kStarsHeight});
        rect->SetSizeDelta({kStarSize, kStarSize});
        auto* image = star->AddComponent<engine::ui::Image>();
        image->SetSprite(k < stars ? "icon/star_full" : "icon/star_empty");
        // The stars lie on top of the button, and as raycast targets they would catch presses
        // meant for it.
        image->SetRaycastTarget(false);
        entry.stars.emplace_back(image);
    }
    levels.push_back(std::move(entry));
}

AnimatedButton* LevelScreen::LevelButton(int number) const {
    for (const LevelEntry& entry : levels)
        if (entry.number == number) return entry.button.Get();
    return nullptr;
}

void LevelScreen::OnLevelButtonPressed(int number) {
    // This method is public and can be called without going through a button, so the lock is
    // tested here as well.
    if (number > PPLevelData::getNextLevel()) return;
    if (PPLivesData::getLivesCount() <= 0) {
        OpenPopup<BuyLivesPopup>();
        return;
    }
    OpenPopup<StartGamePopup>([number](StartGamePopup& popup) { popup.LoadLevelData(number); });
}

void LevelScreen::OpenWhenReady() {
    auto open = [] { engine::World::Current().LoadScene(kSceneName); };
    if (ManagersManager::IsInitialized()) {
        open();
        return;
    }
    // Static, because the stored callback reads the token after this function has returned.
    // Removing itself makes the callback run once; otherwise a later Created notice would load the
    // scene again.
    static engine::NoticeToken token = 0;
    token = ManagersManager::Created.Add([open] {
        ManagersManager::Created.Remove(token);
        open();
    });
}

namespace {

void BuildLevelScreenScene() {
    engine::World& world = engine::World::Current();
    engine::GameObject* canvasObject = world.CreateObject("Canvas");
    PopupLayout::Stretch(canvasObject);
    auto* canvas = canvasObject->AddComponent<engine::ui::Canvas>();
    canvasObject->AddComponent<engine::ui::CanvasScaler>();

    engine::GameObject* background = world.CreateObject("Background", canvasObject);
    PopupLayout::Stretch(background);
    auto* image = background->AddComponent<engine::ui::Image>();
    image->SetSprite("white");
    image->SetColor({0.55f, 0.78f, 0.93f, 1});
    image->SetRaycastTarget(false);

    PopupLayout::MakeLabel(canvasObject, "Title", "Chapter 1", 96, {0, 800}, {900, 140}, engine::Color::White());
    engine::GameObject* list = world.CreateObject("Levels", canvasObject);
    list->AddComponent<engine::ui::RectTransform>()->SetSizeDelta({1080, 1600});

    engine::ui::Text* lives =
        PopupLayout::MakeLabel(canvasObject, "Lives", "", 64, {0, 680}, {600, 100}, engine::Color::White());

    auto* screen = world.CreateObject("LevelScreen")->AddComponent<LevelScreen>();
    // The references must be in place before OnStarted runs: it reads the list, the lives text and
    // the timer, and skips subscribing when the timer is null.
    screen->Canvas = canvas;
    screen->levelList = list;
    screen->livesText = lives;
    // Lives come back on the map too; a press reads the refilled count.
    screen->livesTimer = world.CreateObject("LivesTimer")->AddComponent<CheckForFreeLives>();
}

// Ties the builder to the scene name that OpenWhenReady loads.
ENGINE_REGISTER_SCENE(LevelScreen::kSceneName, BuildLevelScreenScene);

}  // namespace

}  // namespace Vorrendal
