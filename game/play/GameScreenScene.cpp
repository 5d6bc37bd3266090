// The level scene "GameScreen": its objects, built part by part in the order they are created and
// started in (the frame order and the tests' frame counts depend on it), then wired to the screen.

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/art/SpriteAnchors.h"
#include "game/board/BubbleFactory.h"
#include "game/board/BubbleFallHelper.h"
#include "game/board/BubblePool.h"
#include "game/board/FxPool.h"
#include "game/board/GameLogic.h"
#include "game/board/ObjectPool.h"
#include "game/board/Sidewalls.h"
#include "game/board/TopBound.h"
#include "game/economy/CheckForFreeLives.h"
#include "game/frame/GameConfiguration.h"
#include "game/frame/PopupLayout.h"
#include "game/frame/ScreenTransition.h"
#include "game/play/AlmostThere.h"
#include "game/play/Bird.h"
#include "game/play/Chef.h"
#include "game/play/FixedAspectRatio.h"
#include "game/play/GameScreen.h"
#include "game/play/GameScroll.h"
#include "game/play/GameUi.h"
#include "game/play/HUDGoals.h"
#include "game/play/IdleStateAnimation.h"
#include "game/play/InGameBoostersWidget.h"
#include "game/play/InputDetector.h"
#include "game/play/LevelWiring.h"
#include "game/play/Orb.h"
#include "game/play/PlayerBubbles.h"
#include "game/play/PredictionBubble.h"
#include "game/play/ScoreText.h"
#include "game/play/ScoreWidget.h"
#include "game/play/Shooter.h"
#include "game/play/StartGamePopup.h"
#include "game/tutorials/TutorialManager.h"

namespace Vorrendal {

namespace {

using Kit = PopupLayout;
using engine::GameObject;

// The star markers on the score bar, and the flying star at the end of its fly-in. A lit star
// sits on the bar's gold fill, so it is the one with a darker rim.
constexpr float kStarMarkerSize = 56;
// The flying stars in BuildTopBar wear this picture at kStarMarkerSize as well, so a star at the
// end of its flight looks the same as the lit marker. Changing the picture or the size for one use
// alone would make it jump on arrival.
constexpr const char* kLitStar = "ui/star/golden";

// Builds the grid's upper edge as a template, not as part of the scene: the registration at the
// end of the file ties it to kTopLineTemplate, and WireScreen loads it from there into the
// screen's TopLinePrefab.
GameObject* BuildTopLine() {
    GameObject* line = Kit::MakeObject("TopLine");
    line->SetLayer("Wall");
    auto* sprite = line->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite("board/TopLine");
    sprite->SetDrawMode(engine::SpriteDrawMode::Sliced);
    // The same 6 units of width as the collider below, which is a little thinner (0.1 against
    // 0.12). A new width has to go into both, or the drawn line and the line that is hit part
    // ways.
    sprite->SetSize({6, 0.12f});
    line->AddComponent<TopBound>()->refSpriteBranch = "board/TopLineBranch";
    line->AddComponent<engine::BoxCollider2D>()->SetSize({6, 0.1f});
    return line;
}

// Gives a wall its layer and components but neither size nor place, since those depend on the
// level's width. The screen's layout sets them later through the handles WireScreen passes on.
GameObject* MakeWall(const char* name) {
    GameObject* wall = Kit::MakeObject(name);
    wall->SetLayer("Wall");
    wall->AddComponent<Sidewalls>();
    wall->AddComponent<engine::BoxCollider2D>();
    return wall;
}

// Camera at the origin.
engine::Camera* BuildCamera() {
    GameObject* cameraObject = Kit::MakeObject("Main Camera");
    cameraObject->SetTag(engine::Camera::kMainCameraTag);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // A starting value, giving a view 2 x 5.343792 = 10.687584 world units high. The camera is
    // fitted to the level once its record is loaded.
    camera->SetOrthographicSize(5.343792f);
    return camera;
}

// Plain pointers that own nothing. `bubbles` and `fx` can be null, when the pools template gives
// no object or lacks that component; the other two are made directly in BuildPools.
struct PoolParts {
    BubblePool* bubbles = nullptr;
    FxPool* fx = nullptr;
    ObjectPool* scoreTexts = nullptr;
    ObjectPool* rings = nullptr;
};

// The pools: board objects, effects, score labels, preview rings.
PoolParts BuildPools() {
    PoolParts p;
    // One template holds both the bubble pool and the effects pool, so a single instance serves
    // both lookups. If it yields nothing, the build goes on and the null pointers travel into the
    // camera fit, the screen and the level's parts.
    GameObject* pools = engine::Templates::Load(BubblePool::kPoolsTemplate).Instantiate();
    p.bubbles = pools ? pools->GetComponentInChildren<BubblePool>(true) : nullptr;
    p.fx = pools ? pools->GetComponentInChildren<FxPool>(true) : nullptr;
    p.scoreTexts = Kit::MakeObject("ScoreTextPool")->AddComponent<ObjectPool>();
    p.scoreTexts->Prefab = engine::Templates::Load(ScoreText::kTemplatePath);
    p.scoreTexts->InitialSize = 10;
    p.rings = Kit::MakeObject("AOEAnimationPool")->AddComponent<ObjectPool>();
    // InitialSize stays at ObjectPool's own default here, unlike the 10 asked for score labels.
    p.rings->Prefab = engine::Templates::Load(Shooter::kRingTemplate);
    return p;
}

// What BuildScreen hands on to the wiring. The screen component and its scene change share one
// object, with the tutorial manager as a child of it; the logic, the factory and the chef stand on
// objects of their own.
struct ScreenParts {
    GameScreen* screen = nullptr;
    GameLogic* logic = nullptr;
    BubbleFactory* factory = nullptr;
    TutorialManager* tutorials = nullptr;
    Chef* chef = nullptr;
    ScreenTransition* leave = nullptr;
};

// The screen and the objects it talks to.
ScreenParts BuildScreen() {
    ScreenParts s;
    GameObject* screenObject = Kit::MakeObject("GameScreen");
    // The component exists from here on, but its handles stay empty until WireScreen fills them at
    // the end of the build. Code that uses them belongs in OnStarted or later, not in
    // construction.
    s.screen = screenObject->AddComponent<GameScreen>();
    s.logic = Kit::MakeObject("GameLogic")->AddComponent<GameLogic>();
    s.factory = Kit::MakeObject("BubbleFactory")->AddComponent<BubbleFactory>();
    s.tutorials = Kit::MakeObject("TutorialManager", screenObject)->AddComponent<TutorialManager>();
    GameObject* chefObject = Kit::MakeObject("Chef");
    auto* chefSkeleton = chefObject->AddComponent<engine::SkeletonAnimation>();
    chefSkeleton->SetSprite("chef/Chef");
    s.chef = chefObject->AddComponent<Chef>();
    // The chef is given its skeleton by hand, so the skeleton has to be added to the object first.
    s.chef->animator = chefSkeleton;
    s.leave = screenObject->AddComponent<ScreenTransition>();
    // The target is fixed at build time: leaving the level through this component leads to the
    // map. The screen gets it as `screenTransition`.
    s.leave->Scene = ScreenTransition::kMapSceneName;
    return s;
}

// The walls are needed twice after this: by the fall helper, which is created from them, and by
// the screen, which lays them out. The other objects go to the level's wiring and the scroller.
struct BoardParts {
    GameObject* grid = nullptr;
    GameObject* leftWall = nullptr;
    GameObject* rightWall = nullptr;
    GameObject* bottomLine = nullptr;
    GameObject* scrollLevelPosition = nullptr;
};

// The grid, the walls and the scroller's world objects.
BoardParts BuildBoard() {
    BoardParts b;
    b.grid = Kit::MakeObject("BubbleGrid");
    b.leftWall = MakeWall("LeftWall");
    b.rightWall = MakeWall("RightWall");
    b.bottomLine = Kit::MakeObject("BottomLine");
    b.bottomLine->AddComponent<engine::SpriteRenderer>()->SetSprite("board/BottomLine");
    // Starts hidden. The scroller receives it as GOBottomLine, along with the HUD's bottom line
    // pivot.
    b.bottomLine->SetActive(false);
    b.scrollLevelPosition = Kit::MakeObject("ScrollLevelPosition");
    b.scrollLevelPosition->SetPosition({0, 0, 0});
    return b;
}

// The pivots and the orb have several users: the primary pivot goes to the screen, the shooter and
// the queue, and the orb to the screen and the input detector. Replacing one of these objects
// means updating every handle WireScreen and BuildPlayHelpers set on it.
struct LauncherParts {
    GameObject* primaryPivot = nullptr;
    GameObject* secondaryPivot = nullptr;
    GameObject* tertiaryPivot = nullptr;
    GameObject* chargedPivot = nullptr;
    GameObject* base = nullptr;
    Shooter* shooter = nullptr;
    engine::LineRenderer* line = nullptr;
    GameObject* ghost = nullptr;
    PlayerBubbles* queue = nullptr;
    GameObject* orb = nullptr;
};

// The launcher: pivots, the shooter with its line and ghost, the queue.
LauncherParts BuildLauncher() {
    LauncherParts l;
    GameObject* launcher = Kit::MakeObject("Launcher");
    // The four pivots are empty marks under the launcher, so they move with it. No position is
    // given here because the layout places them once the level's size is known.
    l.primaryPivot = Kit::MakeObject("PrimaryBubblePivot", launcher);
    l.secondaryPivot = Kit::MakeObject("SecondaryBubblePivot", launcher);
    l.tertiaryPivot = Kit::MakeObject("TertiaryBubblePivot", launcher);
    l.chargedPivot = Kit::MakeObject("ChargedShotPivot", launcher);
    // Behind the bubbles and the aim line; the layout sizes it by the tile.
    l.base = Kit::MakeObject("LauncherBase", launcher);
    auto* baseSprite = l.base->AddComponent<engine::SpriteRenderer>();
    baseSprite->SetSprite("board/Launcher");
    // With the pivot on the ring, the object's position says where the ring goes, not where the
    // middle of the picture goes. The base can then be put under the primary slot without an
    // offset for the artwork.
    baseSprite->SetPivot(Art::LauncherBase::RingPivot());
    baseSprite->SetSortingOrder(-1);
    l.base->SetActive(false);
    // A separate root object, not a child of the launcher: moving the launcher does not carry the
    // shooter or its aim line along. The shooter finds the slot through the primary pivot it is
    // handed in WireScreen.
    GameObject* shooterObject = Kit::MakeObject("Shooter");
    l.shooter = shooterObject->AddComponent<Shooter>();
    l.line = Kit::MakeObject("AimLine", shooterObject)->AddComponent<engine::LineRenderer>();
    l.line->SetWidths(0.4f, 0.4f);
    // White at both ends, with the opacity falling from 0.9 at the start of the line to 0.3 at its
    // end, so the aim fades with distance.
    l.line->SetColors({1, 1, 1, 0.9f}, {1, 1, 1, 0.3f});
    l.line->SetEnabled(false);
    l.ghost = Kit::MakeObject("PredictionBubble");
    auto* ghostSprite = l.ghost->AddComponent<engine::SpriteRenderer>();
    ghostSprite->SetSprite("bubble/Ghost");
    ghostSprite->SetSize({0.5f, 0.5f});
    l.ghost->AddComponent<PredictionBubble>()->sprite = ghostSprite;
    // The ghost and the aim line both start out of sight, the ghost as an inactive object and the
    // line as a disabled renderer. Showing them takes a different call for each.
    l.ghost->SetActive(false);
    // The queue sits on the launcher object itself, beside the pivots it is given later, and is
    // added after the shooter. Moving this line changes the order in which the two are created.
    l.queue = launcher->AddComponent<PlayerBubbles>();
    l.orb = Kit::MakeObject("ChargedShotOrb", launcher);
    l.orb->AddComponent<Orb>();
    l.orb->SetActive(false);
    return l;
}

// Holds objects, not their rect transforms; BuildScroll fetches those when it wires the scroller.
struct BackgroundParts {
    GameObject* canvas = nullptr;
    GameObject* view = nullptr;
    GameObject* sky = nullptr;
    GameObject* main = nullptr;
    GameObject* elementsView = nullptr;
    GameObject* elements = nullptr;
};

// The background canvas with the scroll views.
BackgroundParts BuildBackground(engine::Camera* camera) {
    BackgroundParts b;
    b.canvas = Kit::MakeObject("BackgroundCanvas");
    // Drawn by the camera behind the board, not over it as an overlay would be.
    auto* bg = Kit::MakeCanvas(b.canvas, -1000);
    bg->SetRenderMode(engine::ui::CanvasRenderMode::ScreenSpaceCamera);
    // This render mode draws through a camera, so the camera has to be built before the background
    // and passed in.
    bg->SetWorldCamera(camera);
    b.view = Kit::MakeObject("BgScrollView", b.canvas);
    Kit::Stretch(b.view);
    b.sky = Kit::MakeObject("Sky", b.view);
    // Anchored along the view's top edge with its own bottom edge as pivot, so it sits wholly
    // above the view: full width (0 added to the parent's), from the top edge to 1920 units over
    // it. Main fills the view below, and the two meet without a gap when the view scrolls.
    Kit::Place(b.sky, {0, 1}, {1, 1}, {0, 1920}, {0, 0}, {0.5f, 0});
    Kit::AddPicture(b.sky, "bg/Sky");
    b.main = Kit::MakeObject("Main", b.view);
    Kit::Stretch(b.main);
    Kit::AddPicture(b.main, "bg/Main");
    // A second scroll view beside the first, so the scroller can move the game elements apart from
    // the background. Being the later child of the canvas, it is drawn over the sky and the main
    // picture.
    b.elementsView = Kit::MakeObject("GameElementsScrollView", b.canvas);
    Kit::Stretch(b.elementsView);
    b.elements = Kit::MakeObject("GameElements", b.elementsView);
    Kit::Stretch(b.elements);
    return b;
}

// Filled in stages: BuildHud makes the canvas and the wrapper, then passes this by reference to
// the part builders, which add their own fields. BuildTopBar, BuildPlayControls and BuildIdleHand
// read `wrapper` or `hud`, so those two must be set first.
struct HudParts {
    GameObject* hud = nullptr;
    GameObject* wrapper = nullptr;
    engine::ui::CanvasGroup* topBarGroup = nullptr;
    engine::ui::Button* pause = nullptr;
    GameUi* ui = nullptr;
    HUDGoals* goals = nullptr;
    engine::ui::Button* swap = nullptr;
    engine::ui::Text* shotsLeft = nullptr;
    engine::ui::RectTransform* bottomPivot = nullptr;
    InGameBoostersWidget* boosters = nullptr;
    GameObject* hand = nullptr;
    GameObject* handPlaceholder = nullptr;
    GameObject* handImage = nullptr;
    engine::ui::Image* touchRing = nullptr;
    engine::ui::CanvasGroup* handGroup = nullptr;
};

// The score on the top bar: its digits, its progress bar and the three star markers on it.
ScoreWidget* BuildScore(GameObject* topBar, HudParts& h) {
    GameObject* score = Kit::MakeObject("Score", topBar);
    Kit::Place(score, {0, 0.5f}, {0, 0.5f}, {360, 120}, {220, 0});
    // The HUD's GameUi lives on the score object next to the score widget, and is stored in `h.ui`
    // here. WireScreen later gives it to both the screen and the level's parts.
    h.ui = score->AddComponent<GameUi>();
    auto* widget = score->AddComponent<ScoreWidget>();
    h.ui->scoreWidget = widget;
    GameObject* digits = Kit::MakeObject("ScoreText", score);
    // The anchors cover the upper half of the score box and the size adds nothing, so a box of 360
    // by 120 gives the digits 360 by 60. The lower half is left to the progress bar and its
    // markers.
    Kit::Place(digits, {0, 0.5f}, {1, 1}, {0, 0}, {0, 0});
    auto* digitsText = digits->AddComponent<engine::ui::Text>();
    digitsText->SetFontSize(48);
    digitsText->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    widget->scoreText = digitsText;
    GameObject* bar = Kit::MakeObject("ProgressBar", score);
    Kit::Place(bar, {0.5f, 0}, {0.5f, 0}, {330, 30}, {0, 25});
    auto* barImage = Kit::AddPicture(bar, "ui/ProgressBar");
    // A filled image shows a part of its picture according to its fill amount, which lets the
    // widget show progress without resizing the bar.
    barImage->SetType(engine::ui::ImageType::Filled);
    widget->progressBarImage = barImage;
    // Pointers to the widget's three handles, so that one loop can build the markers and store
    // each in its own field. The order matters: the first marker built becomes star1Image.
    engine::Ref<ScoreStarWidget>* markers[] = {&widget->star1Image, &widget->star2Image, &widget->star3Image};
    for (engine::Ref<ScoreStarWidget>* marker : markers) {
        GameObject* object = Kit::MakeObject("StarMarker", score);
        // Uses the bar's own anchor and offset, which leaves the three markers on the same spot.
        // Their places along the bar are not decided here.
        Kit::Place(object, {0.5f, 0}, {0.5f, 0}, {kStarMarkerSize, kStarMarkerSize}, {0, 25});
        auto* markerWidget = object->AddComponent<ScoreStarWidget>();
        markerWidget->OnSprite = kLitStar;
        markerWidget->OffSprite = "ui/star/empty";
        // The image is created from this sprite, so a marker begins unlit; OnSprite is only stored
        // for later.
        markerWidget->Image = Kit::AddPicture(object, markerWidget->OffSprite.c_str());
        *marker = markerWidget;
    }
    return widget;
}

// Right of the score: the mode's icon and what is left, large and white on the dark bar.
HUDGoals* BuildGoals(GameObject* topBar) {
    GameObject* goals = Kit::MakeObject("Goals", topBar);
    Kit::Place(goals, {0.5f, 0.5f}, {0.5f, 0.5f}, {260, 120}, {10, 0});
    auto* hudGoals = goals->AddComponent<HUDGoals>();
    // The start and objective popups show the same icons.
    hudGoals->imgClearBubbles = "ui/GoalClear";
    hudGoals->imgCollectible = "collectable/Recipe";
    hudGoals->imgBird = "ui/GoalBird";
    GameObject* goalIcon = Kit::MakeObject("GoalIcon", goals);
    Kit::Place(goalIcon, {0, 0.5f}, {0, 0.5f}, {100, 100}, {0, 0}, {0, 0.5f});
    // Begins with the clear-bubbles icon, so the image has a picture before the level's mode is
    // known to it. The three names above have to be set before this line reads one.
    hudGoals->imgObjective = Kit::AddPicture(goalIcon, hudGoals->imgClearBubbles.c_str());
    GameObject* goalCount = Kit::MakeObject("GoalCount", goals);
    // Measured from the left edge of the 260-wide goals box: the icon takes 0 to 100, then a gap
    // of 10, and the count runs from 110 to 260. A larger icon needs the count moved and narrowed,
    // or it leaves the box.
    Kit::Place(goalCount, {0, 0.5f}, {0, 0.5f}, {150, 100}, {110, 0}, {0, 0.5f});
    auto* goalCountText = goalCount->AddComponent<engine::ui::Text>();
    goalCountText->SetFontSize(64);
    goalCountText->SetAlignment(engine::ui::TextAnchor::MiddleLeft);
    hudGoals->txtObjectiveCount = goalCountText;
    return hudGoals;
}

// The top bar: pause, score, goals and the flying stars.
void BuildTopBar(HudParts& h) {
    GameObject* topBar = Kit::MakeObject("TopBar", h.wrapper);
    // Hangs from the top edge: the anchors span the full width and the pivot is the bar's own top,
    // so the 180 units of height extend downwards.
    Kit::Place(topBar, {0, 1}, {1, 1}, {0, 180}, {0, 0}, {0.5f, 1});
    Kit::AddPicture(topBar, "ui/TopBar")->SetType(engine::ui::ImageType::Sliced);
    // One group over the whole bar, so its contents can be faded together. The shooter gets it as
    // HUDtopBar.
    h.topBarGroup = topBar->AddComponent<engine::ui::CanvasGroup>();
    GameObject* pause = Kit::MakeObject("PauseButton", topBar);
    Kit::Place(pause, {1, 0.5f}, {1, 0.5f}, {130, 130}, {-90, 0});
    Kit::AddPicture(pause, "ui/Pause", true);
    h.pause = pause->AddComponent<engine::ui::Button>();
    // The widget returned here owns the handles the loop below fills, so the score is built before
    // the flying stars.
    ScoreWidget* widget = BuildScore(topBar, h);
    h.goals = BuildGoals(topBar);
    // The flying stars, last in the bar so that they pass over everything in it. Each is a holder
    // the fly-in moves, turns and scales in the HUD's world terms, with the star's image on it.
    engine::Ref<GameObject>* flyers[] = {&widget->animSprite1, &widget->animSprite2, &widget->animSprite3};
    for (engine::Ref<GameObject>* flyer : flyers) {
        GameObject* holder = Kit::MakeObject("FlyingStar", topBar);
        GameObject* star = Kit::MakeObject("Star", holder);
        // The star has the marker's size inside its holder, so a holder at scale 1 shows it
        // exactly as large as a marker.
        Kit::PlaceCentred(star, {0, 0}, {kStarMarkerSize, kStarMarkerSize});
        Kit::AddPicture(star, kLitStar);
        holder->SetActive(false);
        *flyer = holder;
    }
}

// Below the board: the swap button, the shots counter, the bottom line's pivot and the boosters.
void BuildPlayControls(HudParts& h) {
    GameObject* swap = Kit::MakeObject("SwapButton", h.wrapper);
    // Left of the next bubble, so the bubble it swaps stays in sight; new bubbles come out from
    // behind it (the tertiary slot).
    Kit::Place(swap, {0.5f, 0}, {0.5f, 0}, {170, 145}, {-380, 140});
    Kit::AddPicture(swap, "ui/Swap", true);
    h.swap = swap->AddComponent<engine::ui::Button>();
    // Right of the launcher: a bubble and the shots left, white on a dark plate so they read on
    // the light floor.
    GameObject* plate = Kit::MakeObject("ShotsPlate", h.wrapper);
    Kit::Place(plate, {0.5f, 0}, {0.5f, 0}, {180, 96}, {175, 115});
    Kit::AddPicture(plate, "ui/plate")->SetType(engine::ui::ImageType::Sliced);
    GameObject* shotsIcon = Kit::MakeObject("ShotsIcon", plate);
    Kit::Place(shotsIcon, {0, 0.5f}, {0, 0.5f}, {64, 64}, {46, 0});
    Kit::AddPicture(shotsIcon, "ui/ShotsBubble");
    GameObject* counter = Kit::MakeObject("ShotsLeft", plate);
    Kit::Place(counter, {1, 0.5f}, {1, 0.5f}, {108, 90}, {-58, 0});
    h.shotsLeft = counter->AddComponent<engine::ui::Text>();
    h.shotsLeft->SetFontSize(56);
    h.shotsLeft->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    GameObject* bottomPivot = Kit::MakeObject("BottomLinePivot", h.wrapper);
    // An empty mark 640 units above the bottom of the wrapper. The scroller reads it as
    // bottomLinePivot, which ties the world's bottom line to a height in the HUD; moving it moves
    // that limit.
    h.bottomPivot = Kit::Place(bottomPivot, {0.5f, 0}, {0.5f, 0}, {10, 10}, {0, 640});
    GameObject* boosters = Kit::MakeObject("InGameBoosters", h.wrapper);
    Kit::Place(boosters, {1, 0}, {1, 0}, {160, 900}, {-100, 500});
    h.boosters = boosters->AddComponent<InGameBoostersWidget>();
    // Called after the widget is added, because the buttons are built under its object and handed
    // to the widget.
    InGameBoostersWidget::BuildButtons(boosters, h.boosters);
}

// The idle hint's hand over the launcher.
void BuildIdleHand(HudParts& h) {
    // A child of the canvas, not of the wrapper, so it stands outside the part of the HUD given to
    // the camera fit. Created after the wrapper, it is also drawn over the bar and the controls.
    h.hand = Kit::MakeObject("IdleHand", h.hud);
    Kit::Place(h.hand, {0.5f, 0}, {0.5f, 0}, {160, 160}, {0, 600});
    h.handGroup = h.hand->AddComponent<engine::ui::CanvasGroup>();
    h.handGroup->SetAlpha(0);
    // The hand lies over the play area, so it must let touches through; otherwise the hint would
    // catch the very touch it asks for.
    h.handGroup->SetBlocksRaycasts(false);
    // The ring under the hand that presses it.
    GameObject* ring = Kit::MakeObject("TouchRing", h.hand);
    Kit::PlaceCentred(ring, {0, 0}, {140, 140});
    h.touchRing = Kit::AddPicture(ring, "ui/TouchRing");
    h.handPlaceholder = Kit::MakeObject("RotationPlaceholder", h.hand);
    // A point without size, used as the joint the hand turns about. It shares its centre with the
    // touch ring.
    Kit::PlaceCentred(h.handPlaceholder, {0, 0}, {0, 0});
    // The fingertip on the touch ring: the press and the drag turn the hand about it.
    h.handImage = Kit::MakeObject("Hand", h.handPlaceholder);
    constexpr auto kHandSize = static_cast<float>(Art::PointingHand::kSize);
    // Zero offset with the fingertip as pivot puts the tip on the placeholder's centre, and so on
    // the ring's. With the default pivot a turn would swing the tip off the ring.
    Kit::Place(h.handImage, {0.5f, 0.5f}, {0.5f, 0.5f}, {kHandSize, kHandSize}, {0, 0}, Art::PointingHand::TipPivot());
    Kit::AddPicture(h.handImage, "ui/Hand");
}

// The HUD: top bar, pause, score, goals, the swap button and the shots counter.
HudParts BuildHud() {
    HudParts h;
    h.hud = Kit::MakeObject("HUDCanvas");
    // The canvases stack by this number: background -1000, letter boxes 5, HUD 10, popups 50, top
    // canvas 60. A new canvas needs a number that keeps popups over the HUD and the top canvas
    // over popups.
    Kit::MakeCanvas(h.hud, 10);
    h.hud->AddComponent<engine::ui::CanvasGroup>()->SetAlpha(0);
    h.wrapper = Kit::MakeObject("HUDCanvasWrapper", h.hud);
    Kit::Stretch(h.wrapper);
    BuildTopBar(h);
    BuildPlayControls(h);
    BuildIdleHand(h);
    // The HUD is hidden twice over, inactive here and with its group at alpha 0 above. Showing it
    // means activating the object and raising the alpha; one without the other leaves it unseen.
    h.hud->SetActive(false);
    return h;
}

struct OverlayParts {
    engine::ui::RectTransform* letterU = nullptr;
    engine::ui::RectTransform* letterU2 = nullptr;
    engine::ui::Canvas* popups = nullptr;
    GameObject* topCanvas = nullptr;
};

// The fit's letter boxes, the popup canvas, the top canvas.
OverlayParts BuildOverlays() {
    OverlayParts o;
    GameObject* fitCanvas = Kit::MakeObject("LetterBoxCanvas");
    Kit::MakeCanvas(fitCanvas, 5);
    GameObject* letterU = Kit::MakeObject("LetterU", fitCanvas);
    // Both strips begin with no height and have their pivot on the screen edge, this one at the
    // top and LetterU2 at the bottom. Given a height of 100, each would grow 100 units inwards
    // from its edge.
    o.letterU = Kit::Place(letterU, {0, 1}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 1});
    Kit::AddPicture(letterU, "ui/LetterBox");
    GameObject* letterU2 = Kit::MakeObject("LetterU2", fitCanvas);
    o.letterU2 = Kit::Place(letterU2, {0, 0}, {1, 0}, {0, 0}, {0, 0}, {0.5f, 0});
    Kit::AddPicture(letterU2, "ui/LetterBox");
    o.popups = Kit::MakeCanvas(Kit::MakeObject("PopupCanvas"), 50);
    o.topCanvas = Kit::MakeObject("TopCanvas");
    Kit::MakeCanvas(o.topCanvas, 60);
    // Starts closed. It lies over the popups, so the booster shop can raise it while its popup is
    // open.
    o.topCanvas->SetActive(false);
    return o;
}

// Camera fit, idle hint, the almost-there banner, the bystander input detector.
void BuildPlayHelpers(engine::Camera* camera, const PoolParts& pools, GameScreen* screen, const LauncherParts& l,
                      const HudParts& h, const OverlayParts& o) {
    // Each helper here needs parts from several builders, so this runs after the HUD and the
    // overlays exist. The fit receives the wrapper, the cameras and both strips, and a bubble pool
    // that may be null.
    auto* fit = Kit::MakeObject("FixedAspectRatio")->AddComponent<FixedAspectRatio>();
    fit->HUDCanvasWrapper = h.wrapper;
    fit->Cameras = {camera};
    fit->LetterU = o.letterU;
    fit->LetterU2 = o.letterU2;
    fit->bubblePool = pools.bubbles;
    auto* idle = h.hand->AddComponent<IdleStateAnimation>();
    idle->GORotationPlaceholder = h.handPlaceholder;
    idle->GOHand = h.handImage;
    idle->touchRing = h.touchRing;
    idle->shooter = l.shooter;
    idle->gameScreen = screen;
    idle->canvasGroup = h.handGroup;
    // The banner gets the HUD canvas as its canvas, so it appears within the HUD and shares its
    // visibility.
    Kit::MakeObject("AlmostThere")->AddComponent<AlmostThere>()->canvas = h.hud;
    auto* detector = Kit::MakeObject("InputDetector")->AddComponent<InputDetector>();
    detector->gameScreen = screen;
    detector->playerBubbles = l.queue;
    detector->shooter = l.shooter;
    detector->energyOrb = l.orb;
}

// The scroller.
GameScroll* BuildScroll(engine::Camera* camera, const BoardParts& b, const BackgroundParts& bg, const HudParts& h) {
    auto* scroll = Kit::MakeObject("GameScroll")->AddComponent<GameScroll>();
    scroll->cameraMain = camera;
    scroll->bottomLinePivot = h.bottomPivot;
    scroll->GOBottomLine = b.bottomLine;
    // The background parts were given rect transforms when they were laid out, so these lookups
    // depend on BuildBackground having placed them.
    scroll->bgScrollView = bg.view->GetComponent<engine::ui::RectTransform>();
    scroll->gameElementsScrollView = bg.elementsView->GetComponent<engine::ui::RectTransform>();
    scroll->GOHudCanvas = h.hud;
    scroll->RTBgCanvas = bg.canvas->GetComponent<engine::ui::RectTransform>();
    scroll->RTBgSky = bg.sky->GetComponent<engine::ui::RectTransform>();
    scroll->RTBgMain = bg.main->GetComponent<engine::ui::RectTransform>();
    scroll->RTScrollGameElements = bg.elements->GetComponent<engine::ui::RectTransform>();
    scroll->ScrollLevelPosition = b.scrollLevelPosition;
    return scroll;
}

// Gathers the builders' results for WireScreen. It is a local of the scene builder and owns
// nothing: the objects stay in the scene after it is gone.
struct SceneParts {
    const GameConfiguration* config = nullptr;
    PoolParts pools;
    ScreenParts core;
    BoardParts board;
    LauncherParts launcher;
    GameObject* fallHelper = nullptr;
    HudParts hud;
    OverlayParts overlays;
    GameScroll* scroll = nullptr;
};

// The screen's handles on its parts, the turn's links, and what the launcher and the buttons
// need besides.
void WireScreen(const SceneParts& p) {
    // Runs last and creates no scene objects of its own; it copies pointers into the screen, the
    // level's parts, the shooter and the queue, then connects the two buttons. A part not built by
    // then would be passed on as null.
    GameScreen* screen = p.core.screen;
    const LauncherParts& l = p.launcher;
    screen->Canvas = p.overlays.popups;
    screen->GameConfig = p.config;
    screen->GameLogic = p.core.logic;
    screen->GameScroll = p.scroll;
    screen->Shooter = l.shooter;
    screen->tutorialManager = p.core.tutorials;
    screen->BubbleFactory = p.core.factory;
    screen->BubblePool = p.pools.bubbles;
    screen->FxPool = p.pools.fx;
    screen->ScoreTextPool = p.pools.scoreTexts;
    // A template, not an object in the scene. The screen makes the line from it when the level is
    // built.
    screen->TopLinePrefab = engine::Templates::Load(GameScreen::kTopLineTemplate);
    screen->GameUi = p.hud.ui;
    screen->PlayerBubbles = l.queue;
    screen->TopCanvas = p.overlays.topCanvas;
    screen->inGameBoostersWidget = p.hud.boosters;
    screen->GOHUDCanvas = p.hud.hud;
    screen->GOChargedShot = l.orb;
    screen->chef = p.core.chef;
    screen->screenTransition = p.core.leave;
    screen->leftWall = p.board.leftWall;
    screen->rightWall = p.board.rightWall;
    screen->primaryPivot = l.primaryPivot;
    screen->secondaryPivot = l.secondaryPivot;
    screen->tertiaryPivot = l.tertiaryPivot;
    screen->chargedShotPivot = l.chargedPivot;
    screen->launcherBase = l.base;
    screen->fallHelper = p.fallHelper;

    // A second, separate set of links for the turn. The screen's own handles above do not feed it,
    // so a part used by both has to be entered in both places.
    LevelParts turn;
    turn.config = p.config;
    turn.logic = p.core.logic;
    turn.screen = screen;
    turn.scroll = p.scroll;
    turn.queue = l.queue;
    turn.shooter = l.shooter;
    turn.factory = p.core.factory;
    turn.bubblePool = p.pools.bubbles;
    turn.fxPool = p.pools.fx;
    turn.scoreTextPool = p.pools.scoreTexts;
    turn.ui = p.hud.ui;
    turn.chef = p.core.chef;
    turn.hudGoals = p.hud.goals;
    turn.grid = p.board.grid;
    WireLevel(turn);
    p.core.logic->birdTemplate = Bird::kTemplatePath;
    p.core.tutorials->gameConfig = p.config;

    l.shooter->GOPredictionBubble = l.ghost;
    // The shooter and the queue share this pivot, so the shot leaves from the place where the
    // queue shows the loaded bubble.
    l.shooter->primaryBubblePivot = l.primaryPivot;
    l.shooter->lineRenderer = l.line;
    l.shooter->AOEAnimationPool = p.pools.rings;
    l.shooter->HUDtopBar = p.hud.topBarGroup;
    l.queue->buttonSwitch = p.hud.swap;
    l.queue->primaryBubblePivot = l.primaryPivot;
    l.queue->secondaryBubblePivot = l.secondaryPivot;
    l.queue->tertiaryBubblePivot = l.tertiaryPivot;
    l.queue->chargedShotPivot = l.chargedPivot;
    l.queue->numBubblesText = p.hud.shotsLeft;

    // The callback holds a Ref and asks it for the screen at each click, so a click after the
    // screen is gone does nothing. A captured raw pointer would dangle then.
    p.hud.pause->OnClick().Add([screenRef = engine::Ref<GameScreen>(screen)] {
        if (GameScreen* s = screenRef.Get()) s->OnPauseButtonPressed();
    });
    p.hud.swap->OnClick().Add([queueRef = engine::Ref<PlayerBubbles>(l.queue)] {
        if (PlayerBubbles* q = queueRef.Get()) q->btnSwapBubblesPressed();
    });
}

// The order follows what each part needs: the camera before the background, the walls before the
// fall helper, the HUD before the helpers and the scroller, and the wiring after them all.
// Swapping two steps that look independent still changes the creation order.
void BuildGameScreenScene() {
    SceneParts p;
    // Kept as a pointer by the screen, the level's parts and the tutorials, so the configuration
    // must outlive the scene.
    p.config = &GameConfiguration::Shipped();
    engine::Camera* camera = BuildCamera();
    p.pools = BuildPools();
    p.core = BuildScreen();
    p.board = BuildBoard();
    p.launcher = BuildLauncher();
    // The fall helper below the grid; PlaceLayout places its pivots.
    p.fallHelper = BubbleFallHelper::Create(p.board.leftWall, p.board.rightWall)->GetGameObject();
    const BackgroundParts background = BuildBackground(camera);
    p.hud = BuildHud();
    p.overlays = BuildOverlays();
    BuildPlayHelpers(camera, p.pools, p.core.screen, p.launcher, p.hud, p.overlays);
    p.scroll = BuildScroll(camera, p.board, background, p.hud);
    // Lives come back while the level is played, and a give-up's life is taken through it.
    Kit::MakeObject("LivesTimer")->AddComponent<CheckForFreeLives>();
    WireScreen(p);
}

}  // namespace

// The path is the link to WireScreen, which loads the top line by the same constant. The scene
// below is registered under the name that a scene change asks for.
ENGINE_REGISTER_TEMPLATE(GameScreen::kTopLineTemplate, BuildTopLine);
ENGINE_REGISTER_SCENE(GameScreen::kSceneName, BuildGameScreenScene);

}  // namespace Vorrendal
