/*
 * Keeps the launcher's queue of two or three bubbles, picks their colours from the board and moves
 * them up after each shot. ShootBubble empties the primary slot and lowers the count; the turn
 * completed event then slides the others forward and makes a new bubble if enough are left.
 * currentBubble is what gets shot: normally the primary, but the booster while IsIGBActive is set.
 * Slots are mostly rearranged in callbacks at the end of a move, and swappingBubbles and
 * spawningNextBubbles hold off swaps until then.
 */
#include "game/play/PlayerBubbles.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/PrefsStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/BlockerBubble.h"
#include "game/board/Bubble.h"
#include "game/board/BubbleFactory.h"
#include "game/board/BubblePool.h"
#include "game/board/CollectableBubble.h"
#include "game/board/ColorBubble.h"
#include "game/board/GameLogic.h"
#include "game/board/Level.h"
#include "game/board/LevelInfo.h"
#include "game/board/ListShuffle.h"
#include "game/board/ObjectPool.h"
#include "game/board/PooledObject.h"
#include "game/board/PooledRef.h"
#include "game/board/ScoreManager.h"
#include "game/board/SpecialBubble.h"
#include "game/data/PPConstants.h"
#include "game/frame/AnimationConstants.h"
#include "game/frame/GameConfiguration.h"
#include "game/frame/SoundPlayer.h"
#include "game/play/ChargedShot.h"
#include "game/play/Chef.h"
#include "game/play/EndGameBubbleSequence.h"
#include "game/play/GameScreen.h"
#include "game/play/LevelGoal.h"
#include "game/play/Orb.h"
#include "game/play/Shooter.h"
#include "game/play/StartGamePopup.h"
#include "game/tutorials/TutorialManager.h"

namespace Vorrendal {

namespace {

bool Contains(const std::vector<ColorBubbleType>& list, ColorBubbleType c) {
    return std::find(list.begin(), list.end(), c) != list.end();
}

// Keeps a list free of duplicates in order of first appearance, so Pick gives each colour the same
// chance however many bubbles have it.
void AddOnce(std::vector<ColorBubbleType>& list, ColorBubbleType c) {
    if (!Contains(list, c)) list.push_back(c);
}

// The result is empty when every colour is dropped, so callers test it before handing it to Pick.
std::vector<ColorBubbleType> Without(const std::vector<ColorBubbleType>& from, const std::vector<ColorBubbleType>& drop) {
    std::vector<ColorBubbleType> out;
    for (ColorBubbleType c : from)
        if (!Contains(drop, c)) out.push_back(c);
    return out;
}

// Uniform over the list, from the project's random source; the list is never empty here.
ColorBubbleType Pick(const std::vector<ColorBubbleType>& list) {
    // The last index is the upper bound: a list of 3 asks for a number up to 2.
    return list[static_cast<size_t>(ListShuffle::Rng.UpTo(static_cast<int>(list.size()) - 1))];
}

// Null stands for both an empty slot and a bubble that has no colour, such as a booster.
const ColorBubble* ColourOf(const Bubble* b) { return b ? b->colorBubble() : nullptr; }

}  // namespace

void PlayerBubbles::OnCreated() {
    EventManager::RegisterListener<EIGBStatusEvent>(this);
    EventManager::RegisterListener<ETurnCompletedEvent>(this);
}

void PlayerBubbles::OnDestroyed() {
    engine::Log::Info("Destroying player bubbles");
    // Must mirror the registrations in OnCreated, or events would still be sent to a destroyed
    // queue.
    EventManager::UnregisterListener<EIGBStatusEvent>(this);
    EventManager::UnregisterListener<ETurnCompletedEvent>(this);
}

// Judged by the component on the bubble about to be shot, not by the equip flags, so it follows
// the bubble through swaps.
bool PlayerBubbles::chargedShotActive() const {
    const Bubble* b = currentBubble.Get();
    return b && b->GetGameObject()->GetComponent<ChargedShot>() != nullptr;
}

// Only the first goal counts. When it is a timer, shots cost nothing and the label shows the
// infinity sign instead of a number.
bool PlayerBubbles::FirstGoalIsTimer() const {
    return currentLevelInfo && !currentLevelInfo->Goals.empty() && currentLevelInfo->Goals[0] &&
           currentLevelInfo->Goals[0]->GetLevelType() == LevelObjectiveType::Timer;
}

void PlayerBubbles::ReturnToPool(Bubble* bubble) const {
    if (bubble) PooledObject::ReturnToPool(bubble->GetGameObject());
}

// Without a pivot the queue's own position is used. The depth is set to 0 so that all slots lie in
// one plane.
engine::Vec3 PlayerBubbles::PivotPoint(const engine::Ref<engine::GameObject>& pivot) const {
    const engine::GameObject* p = pivot.Get();
    const engine::Vec3 v = p ? p->Position() : GetGameObject()->Position();
    return {v.x, v.y, 0};
}

// ---------------------------------------------------------------------------------------------
// Set-up

void PlayerBubbles::Initialize(std::shared_ptr<LevelInfo> levelInfo, std::shared_ptr<Vorrendal::Level> lvl,
                               GameLogic* logic) {
    currentLevelInfo = std::move(levelInfo);
    level = std::move(lvl);
    gameLogic = logic;
    // A move cut short in the attempt before could have left these set, and SwapBubbles and
    // SpawnNextBubbles would then refuse to run.
    swappingBubbles = false;
    spawningNextBubbles = false;
    IsIGBActive = false;
    // A restart in place reuses this queue: the boosters and the charged shot of the attempt
    // before served that one only. The armed keys below decide this attempt's.
    isSuperSwapActive = false;
    isChargeShotPGBEnabled = false;
    shouldEquipChargedShot = false;
    isChargedShotEquipped = false;
    energyOrbFillLevel = 0;
    energyOrbFillLevelTemp = 0;
    if (engine::ui::Image* fill = EnergyOrbFill.Get()) fill->SetFillAmount(0);
    primaryBubble = {};
    currentBubble = {};
    secondaryBubble = {};
    tertiaryBubble = {};
    if (engine::ParticleSystem* particles = EnergyOrbParticles.Get()) particles->Stop();
    NumBubblesLeft = currentLevelInfo ? currentLevelInfo->NumBubbles : 0;
    updateBubblesLeftText();
    // The plain count of slots and the level's bubble number must be set before the boosters are
    // applied, because those add to them: 20 bubbles become 25, and 2 slots become 3.
    shooterBubbleCount = 2;
    ApplyPreGameBoosters();
    Vorrendal::GameScreen* screen = GameScreen.Get();
    engine::GameObject* orb = screen ? screen->GOChargedShot.Get() : nullptr;
    chargedOrb = orb ? orb->GetComponent<Orb>() : nullptr;
    SetScreenEffect(false);
}

void PlayerBubbles::ApplyPreGameBoosters() {
    engine::PrefsStore& store = engine::PrefsStore::Current();
    // Each armed booster serves one attempt.
    if (store.GetInt(PPConstants::PGBExtraBubblesStateInt, 0) == 1) {
        NumBubblesLeft += 5;
        updateBubblesLeftText();
    }
    // Written back to 0 whether or not it was armed, so a restart does not apply the booster a
    // second time.
    store.SetInt(PPConstants::PGBExtraBubblesStateInt, 0);
    if (store.GetInt(PPConstants::PGBSuperSwapStateInt, 0) == 1) {
        shooterBubbleCount = 3;
        isSuperSwapActive = true;
    }
    store.SetInt(PPConstants::PGBSuperSwapStateInt, 0);
    if (store.GetInt(PPConstants::PGBChargeFillStateInt, 0) == 1) isChargeShotPGBEnabled = true;
    store.SetInt(PPConstants::PGBChargeFillStateInt, 0);
}

void PlayerBubbles::updateBubblesLeftText() {
    bubblesLeftText_ = std::to_string(NumBubblesLeft);
    // Replaces the number only in the text; NumBubblesLeft keeps its value and still steers the
    // advance.
    if (FirstGoalIsTimer()) bubblesLeftText_ = "\xE2\x88\x9E";  // ∞
    if (engine::ui::Text* text = numBubblesText.Get()) text->SetText(bubblesLeftText_);
}

// Gives null when there is no factory or it makes nothing. Callers check for that and leave the
// slot empty.
engine::GameObject* PlayerBubbles::ColourBubble(ColorBubbleType colour) {
    Vorrendal::BubbleFactory* factory = BubbleFactory.Get();
    engine::GameObject* object = factory ? factory->CreateBubbleWithColor(colour) : nullptr;
    if (!object) {
        engine::Log::Warning("Created null bubble");
        return nullptr;
    }
    // A reused bubble still names its last cell; that cell must not keep pointing at it.
    if (Bubble* b = object->GetComponent<Bubble>(); b && level && level->IsValidTile(b->Row, b->Column))
        if (level->GetTile(b->Row, b->Column) == b)
            level->Tiles[static_cast<size_t>(b->Row)][static_cast<size_t>(b->Column)] = {};
    return object;
}

engine::GameObject* PlayerBubbles::CreateRandomBubbleFromGrid() { return ColourBubble(NextColor()); }

void PlayerBubbles::SpawnInitialBubbles() {
    if (Vorrendal::Shooter* shooter = Shooter.Get()) shooter->GetGameObject()->SetPosition(PivotPoint(primaryBubblePivot));
    // A level can fix the first two colours only; a third bubble is drawn from the board in either
    // case.
    const bool fixed = currentLevelInfo && currentLevelInfo->areStartingBubbleSet;
    auto place = [](engine::GameObject* object, engine::Vec3 at, engine::Vec3 scale) -> Bubble* {
        if (!object) return nullptr;
        object->SetPosition(at);
        object->SetLocalScale(scale);
        return object->GetComponent<Bubble>();
    };
    // The slots are filled one after the other on purpose: NextColor looks at the slots already
    // filled, so the second and third bubbles tend to differ from those before them.
    primaryBubble = place(fixed ? ColourBubble(currentLevelInfo->startingBubbleFirst) : CreateRandomBubbleFromGrid(),
                          PivotPoint(primaryBubblePivot), AnimationConstants::swapPrimaryBubbleScale);
    secondaryBubble =
        place(fixed ? ColourBubble(currentLevelInfo->startingBubbleSecond) : CreateRandomBubbleFromGrid(),
              PivotPoint(secondaryBubblePivot), AnimationConstants::swapSecondaryBubbleScale);
    if (shooterBubbleCount == 3)
        tertiaryBubble = place(CreateRandomBubbleFromGrid(), PivotPoint(tertiaryBubblePivot),
                               AnimationConstants::swapTertirayBubbleScale);
    // Shooting reads currentBubble, so it has to follow the primary slot whenever no booster is
    // loaded.
    currentBubble = primaryBubble;
    if (isChargeShotPGBEnabled) {
        shouldEquipChargedShot = true;
        const Vorrendal::GameScreen* screen = GameScreen.Get();
        const TutorialManager* tutorials = screen ? screen->tutorialManager.Get() : nullptr;
        // During this tutorial the orb is only shown as full and the equip flag stays set for
        // later; otherwise the equip step runs at once.
        if (tutorials && tutorials->shouldShowTutorial && tutorials->inGameTutorialType() == EnTutIngameType::IGB) {
            if (engine::ui::Image* fill = EnergyOrbFill.Get()) fill->SetFillAmount(1);
        } else {
            equipChargedShot();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Colours

std::vector<ColorBubbleType> PlayerBubbles::getGridVisibleColors() const {
    // Counts only bubbles that are visible now, because new bubbles should match something the
    // player can see.
    std::vector<ColorBubbleType> out;
    if (!level) return out;
    for (const auto& row : level->Tiles)
        for (const auto& cell : row) {
            Bubble* b = cell.Get();
            if (const ColorBubble* colour = ColourOf(b); colour && b->isVisible()) AddOnce(out, colour->Type);
        }
    return out;
}

// Also counts hidden bubbles, unlike getGridVisibleColors. A loaded bubble is therefore replaced
// only when its colour is gone from the whole board, not when it is just out of view.
std::vector<ColorBubbleType> PlayerBubbles::getGridAvailableColors() const {
    std::vector<ColorBubbleType> out;
    if (!level) return out;
    for (const auto& row : level->Tiles)
        for (const auto& cell : row)
            if (const ColorBubble* colour = ColourOf(cell.Get())) AddOnce(out, colour->Type);
    return out;
}

// Collects colours from the last row upwards until it has read a row with more than half of its
// columns coloured. With 10 columns, 3 coloured bubbles in row 9 and 6 in row 8, both rows are
// read and the loop stops at row 7, since 6 is more than 5.
std::vector<ColorBubbleType> PlayerBubbles::getBottomRowBubble() const {
    std::vector<ColorBubbleType> result;
    if (!level) return result;
    const int half = level->Columns / 2;
    int lastRowCount = 0;
    int firstColourRow = -1;
    std::vector<ColorBubbleType> rowColours;
    for (int row = static_cast<int>(level->Tiles.size()) - 1; row >= 0; --row) {
        // Set on the pass after the first coloured row, so it holds the row above that one:
        // colours first found in row 9 make it 8.
        if (lastRowCount >= 1 && firstColourRow == -1) firstColourRow = row;
        if (lastRowCount > half && !rowColours.empty()) break;
        rowColours.clear();
        lastRowCount = 0;
        for (const auto& cell : level->Tiles[static_cast<size_t>(row)]) {
            Bubble* b = cell.Get();
            if (!b || !b->isVisible()) continue;
            // A special bubble ends the reading of its row as long as no coloured row has been
            // finished, and also in the row directly above the first coloured one. Further up it
            // is merely skipped.
            if (BubbleAs<SpecialBubble>(b)) {
                if (firstColourRow == -1 || firstColourRow == row) break;
                continue;
            }
            if (const ColorBubble* colour = ColourOf(b)) {
                lastRowCount += 1;
                AddOnce(rowColours, colour->Type);
                AddOnce(result, colour->Type);
            }
        }
    }
    return result;
}

// Draws from the visible colours, preferring those not yet in the queue and, among them, those
// near the bottom of the board. Say A, B and C are visible, A is queued and the bottom has only B:
// the draw is between B and C, and a C is drawn again from B alone.
ColorBubbleType PlayerBubbles::NextColor() {
    std::vector<ColorBubbleType> visible = getGridVisibleColors();
    const std::vector<ColorBubbleType> bottom = getBottomRowBubble();
    std::vector<ColorBubbleType> queued;
    for (const auto* slot : {&primaryBubble, &secondaryBubble, &tertiaryBubble})
        if (const ColorBubble* colour = ColourOf(slot->Get())) AddOnce(queued, colour->Type);
    // With nothing coloured in view there is nothing to match, so a fixed colour is returned and
    // the repetition count is left as it was.
    if (visible.empty()) return ColorBubbleType::Red;
    // A colour given twice or more in a row is left out, provided another one is visible. After A,
    // A with A and B visible, only B remains.
    if (countBubbleRepetition >= 2 && Contains(visible, previousBubbleColor) && visible.size() >= 2)
        visible.erase(std::find(visible.begin(), visible.end(), previousBubbleColor));
    ColorBubbleType colour = Pick(visible);
    if (!queued.empty()) {
        // If every visible colour is already queued, the first pick stands.
        if (const auto candidates = Without(visible, queued); !candidates.empty()) colour = Pick(candidates);
        // Runs only if the pick is not among the bottom colours. It draws from the bottom list and
        // not from the shortened visible list, so a colour left out for repetition can come back
        // here.
        if (!bottom.empty() && !Contains(bottom, colour))
            if (const auto candidates2 = Without(bottom, queued); !candidates2.empty()) colour = Pick(candidates2);
    }
    // Counts the run including this pick: A, A, B gives 1, 2, 1 when the run of A starts fresh.
    countBubbleRepetition = colour == previousBubbleColor ? countBubbleRepetition + 1 : 1;
    previousBubbleColor = colour;
    return colour;
}

// Swaps out loaded bubbles whose colour no longer exists on the board, since they could match
// nothing. Each replacement takes over the place and scale of the old bubble.
void PlayerBubbles::updateShooterBubbles() {
    const std::vector<ColorBubbleType> available = getGridAvailableColors();
    for (engine::Ref<Bubble>* slot : {&primaryBubble, &secondaryBubble, &tertiaryBubble}) {
        Bubble* b = slot->Get();
        const ColorBubble* colour = ColourOf(b);
        // Empty slots and bubbles without a colour are left alone.
        if (!colour || Contains(available, colour->Type)) continue;
        const engine::Vec3 at = b->GetGameObject()->Position();
        const engine::Vec3 scale = b->GetGameObject()->LocalScale();
        // Has to be read before the slot is emptied, because afterwards nothing ties currentBubble
        // to this slot.
        const bool wasCurrent = currentBubble.Get() == b;
        ReturnToPool(b);
        *slot = {};
        // The slot is already empty at this point, so NextColor does not take the outgoing colour
        // for a queued one.
        engine::GameObject* object = CreateRandomBubbleFromGrid();
        if (object) {
            object->SetPosition(at);
            object->SetLocalScale(scale);
            *slot = object->GetComponent<Bubble>();
        }
        // Also right when no bubble could be made: both the slot and currentBubble are then empty.
        if (wasCurrent) currentBubble = *slot;
    }
    // While a booster is loaded it is the current bubble and must not be replaced by the primary.
    if (!IsIGBActive) currentBubble = primaryBubble;
    SetScreenEffect(chargedShotActive());
}

// ---------------------------------------------------------------------------------------------
// Slot moves

engine::Sequence PlayerBubbles::Move(Bubble* bubble, engine::Vec3 from, engine::Vec3 bend, engine::Vec3 to,
                                     engine::Vec3 scale, std::function<void()> then) {
    // The callbacks hold a Ref to the queue rather than this, and check it, because a sequence may
    // run on after the queue is gone.
    const engine::Ref<PlayerBubbles> self(this);
    engine::Sequence seq = engine::Sequence::Create();
    // The flag is raised when the sequence starts to play, not when Move is called, so SwapBubbles
    // sets it itself beforehand.
    seq.AppendCallback([self] {
        if (PlayerBubbles* q = self.Get()) q->swappingBubbles = true;
    });
    const float seconds = AnimationConstants::swapBubbleDuration;
    if (engine::GameObject* object = bubble ? bubble->GetGameObject() : nullptr) {
        engine::PathOptions options;
        options.type = engine::PathType::CatmullRom;
        seq.Append(engine::Tween::Path(object, {from, bend, to}, seconds, options));
        // The scaling is a separate tween beside the path, with the same duration and its own link
        // to the object.
        engine::Tween::Scale(object, scale, seconds).SetLink(object);
        seq.SetLink(object);
    } else {
        // An empty slot still takes the same time, so its callbacks come when those of a real move
        // would.
        seq.AppendInterval(seconds);
    }
    // The slots are not rearranged round a bubble that went back to its pool meanwhile.
    if (then)
        seq.AppendCallback([moved = PooledRef<Bubble>(bubble), hadBubble = bubble != nullptr, then = std::move(then)] {
            // Moving an empty slot still runs the follow-up; only a bubble that was there and has
            // since left stops it.
            if (moved || !hadBubble) then();
        });
    // Comes after the follow-up, so a follow-up that needs the flag down has to clear it itself.
    seq.AppendCallback([self] {
        if (PlayerBubbles* q = self.Get()) q->swappingBubbles = false;
    });
    return seq;
}

engine::Sequence PlayerBubbles::Slide(const engine::Ref<Bubble>& fromSlot, const engine::Ref<engine::GameObject>& fromPivot,
                                      const engine::Ref<Bubble>& toSlot, const engine::Ref<engine::GameObject>& toPivot,
                                      engine::Vec3 bend, engine::Vec3 forwardScale, engine::Vec3 reverseScale,
                                      bool reverse, std::function<void()> then) {
    // The bend is measured from the source pivot in both directions, so the way back follows the
    // same curve. A source at (0, 0) with a bend of (0.05, 0.5) passes through (0.05, 0.5) either
    // way.
    const engine::Vec3 a = PivotPoint(fromPivot), b = PivotPoint(toPivot), via = a + bend;
    // Backwards, the destination's bubble travels to the source slot.
    if (reverse) return Move(toSlot.Get(), b, via, a, reverseScale, std::move(then));
    return Move(fromSlot.Get(), a, via, b, forwardScale, std::move(then));
}

// Like the three moves below, this changes only position and scale; the slots themselves change in
// the callback passed in. In reverse it is the primary bubble that travels to the secondary place,
// taking the secondary scale.
engine::Sequence PlayerBubbles::animateSecondaryToPrimary(bool reverse, std::function<void()> then) {
    return Slide(secondaryBubble, secondaryBubblePivot, primaryBubble, primaryBubblePivot, {0.05f, 0.5f, 0},
                 AnimationConstants::swapPrimaryBubbleScale, AnimationConstants::swapSecondaryBubbleScale, reverse,
                 std::move(then));
}

engine::Sequence PlayerBubbles::animatePrimaryToSecondaryStraight(bool reverse, std::function<void()> then) {
    return Slide(primaryBubble, primaryBubblePivot, secondaryBubble, secondaryBubblePivot, {0, -0.5f, 0},
                 AnimationConstants::swapSecondaryBubbleScale, AnimationConstants::swapPrimaryBubbleScale, reverse,
                 std::move(then));
}

engine::Sequence PlayerBubbles::animateTertiaryToSecondary(bool reverse, std::function<void()> then) {
    return Slide(tertiaryBubble, tertiaryBubblePivot, secondaryBubble, secondaryBubblePivot, {0.5f, -0.2f, 0},
                 AnimationConstants::swapSecondaryBubbleScale, AnimationConstants::swapTertirayBubbleScale, reverse,
                 std::move(then));
}

engine::Sequence PlayerBubbles::animatePrimaryToTertiary(bool reverse, std::function<void()> then) {
    return Slide(primaryBubble, primaryBubblePivot, tertiaryBubble, tertiaryBubblePivot, {-0.5f, -0.4f, 0},
                 AnimationConstants::swapTertirayBubbleScale, AnimationConstants::swapPrimaryBubbleScale, reverse,
                 std::move(then));
}

// ---------------------------------------------------------------------------------------------
// Swaps

void PlayerBubbles::btnSwapBubblesPressed() {
    // Ignores the button while the player is pressing to aim, so the bubble does not change under
    // the aim. SwapBubbles itself does not check this.
    if (const Vorrendal::Shooter* shooter = Shooter.Get(); shooter && shooter->isUserPressing) return;
    SwapBubbles();
}

void PlayerBubbles::SwapBubbles() {
    // Needs two filled slots and nothing in motion. While a booster is loaded the slots are
    // hidden, so they stay as they are.
    if (swappingBubbles || spawningNextBubbles || !primaryBubble || !secondaryBubble || IsIGBActive ||
        isPlayingEndGameSequence)
        return;
    const engine::Ref<PlayerBubbles> self(this);
    // Turning all three slots needs three bubbles left to shoot. With only two left, even a three
    // slot queue does the plain swap below.
    if ((shooterBubbleCount == 3 || isChargedShotEquipped) && NumBubblesLeft >= 3) {
        swappingBubbles = true;
        // Copied now, so the callback places the bubbles that were moved, whatever the slots hold
        // by then.
        const engine::Ref<Bubble> oldPrimary = primaryBubble, oldSecondary = secondaryBubble,
                                  oldTertiary = tertiaryBubble;
        animateSecondaryToPrimary(false, nullptr);
        animateTertiaryToSecondary(false, nullptr);
        // The three moves run side by side and only this one carries the rearranging: primary,
        // secondary, tertiary P, S, T becomes S, T, P.
        animatePrimaryToTertiary(false, [self, oldPrimary, oldSecondary, oldTertiary] {
            PlayerBubbles* q = self.Get();
            if (!q) return;
            q->primaryBubble = oldSecondary;
            q->currentBubble = oldSecondary;
            q->secondaryBubble = oldTertiary;
            q->tertiaryBubble = oldPrimary;
            q->SetScreenEffect(q->chargedShotActive());
        });
        return;
    }
    swappingBubbles = true;
    // Changed at once, while the slots wait for the end of the move. No shot can fall in between,
    // because ShootBubble refuses while swappingBubbles is set.
    currentBubble = secondaryBubble;
    animateSecondaryToPrimary(false, nullptr);
    animatePrimaryToSecondaryStraight(false, [self] {
        PlayerBubbles* q = self.Get();
        if (!q) return;
        std::swap(q->primaryBubble, q->secondaryBubble);
        q->SetScreenEffect(q->chargedShotActive());
    });
}

// ---------------------------------------------------------------------------------------------
// The shot

void PlayerBubbles::ShootBubble(engine::Vec2 shootDir, engine::Vec2 hitPoint, const std::vector<engine::Vec3>& path,
                                const std::vector<Bubble*>& collidedBubbles, bool isShootingTopRow) {
    Bubble* bubble = currentBubble.Get();
    Vorrendal::GameScreen* screen = GameScreen.Get();
    // Nothing has been changed before this check, so a refused shot costs no turn and no bubble.
    if (!bubble || swappingBubbles || (screen && screen->IsInputLocked)) return;
    GameLogic* logic = gameLogic.Get();
    if (logic) {
        logic->currentTurnActive = true;
        logic->turnNumber += 1;
        logic->bubbleFallCount = 0;
    }
    // Must run while currentBubble still holds the booster, since that is where the animation is
    // looked up.
    animateIfIGBEquipped(AnimationType::takeoff);
    if (Vorrendal::Shooter* shooter = Shooter.Get()) shooter->isInputEnabled = false;
    SoundPlayer::PlaySoundFx("Shoot", 1.0f);
    if (screen) screen->LockInput();
    if (Chef* cook = chef.Get()) cook->PlayShootingAnimation();

    LastShotDir = {shootDir.x, shootDir.y, 0};
    engine::GameObject* object = bubble->GetGameObject();
    const engine::Vec3 at = object->Position();
    // The bubble takes the height of the hit point before its flight; its sideways position and
    // depth are kept.
    object->SetPosition({at.x, hitPoint.y, at.z});
    if (logic && logic->scoreManager) logic->scoreManager->startnewTurn();

    const IGBBubble* booster = object->GetComponent<IGBBubble>();
    // Empty for an ordinary bubble, so the booster branches below are passed over.
    const std::optional<IGBBubbleType> loaded = IsIGBActive ? inGameBoosterType : std::nullopt;
    // Checked first, so a shot at the top row takes this way even with a beam or hook loaded.
    if (isShootingTopRow) {
        bubble->ShootTopRow(path, collidedBubbles);
    } else if (loaded == IGBBubbleType::Beam) {
        // The angle is measured from straight up and turned into degrees: direction (0, 1) gives 0
        // and (1, 1) gives -45.
        object->SetLocalRotationZ(-std::atan2(shootDir.x, shootDir.y) * 57.29578f);
        bubble->Shoot(path, collidedBubbles);
    } else if (loaded == IGBBubbleType::Hook) {
        bubble->Shoot(path, collidedBubbles);
        // The first bubble hit is the one pulled back. It must be set before the routine starts,
        // because the routine reads it.
        hookedBubble = collidedBubbles.empty() ? nullptr : collidedBubbles.front();
        StartRoutine(CompleteHookShot());
    } else {
        bubble->Shoot(path, collidedBubbles);
    }
    (void)booster;

    bubble->CollidingWithAnotherBubble = false;
    LastShotBubble = bubble;
    // An empty primary slot is how the turn completed handler knows that the queue has to move up.
    // A booster shot leaves the primary in place, so the queue then stays as it is.
    if (primaryBubble.Get() == bubble) primaryBubble = {};
    // For these two kinds the booster stays the current bubble after the shot; the used event
    // later puts the primary back.
    if (loaded != IGBBubbleType::TapAndBlast && loaded != IGBBubbleType::Beam) currentBubble = {};

    // Booster shots do not use up the level's bubbles.
    if (IsIGBActive) return;
    if (!FirstGoalIsTimer()) NumBubblesLeft -= 1;
    if (NumBubblesLeft <= 0) {
        NumBubblesLeft = 0;
        primaryBubble = {};
    }
    updateBubblesLeftText();
}

// ---------------------------------------------------------------------------------------------
// The advance

void PlayerBubbles::HandleEvent(ETurnCompletedEvent /*evt*/) {
    // Brings the queue forward after a turn. NumBubblesLeft was already lowered by the shot, so it
    // counts the bubbles still to be shot, including those waiting in the slots.
    ++counts.turnsCompleted;
    const GameLogic* logic = gameLogic.Get();
    if (logic && logic->gameHasEnded) {
        SetScreenEffect(false);
        return;
    }
    if (shouldEquipChargedShot) {
        equipChargedShot();
        return;
    }
    // The primary is still loaded, as after a booster, so nothing moves up; only colours that
    // vanished from the board are replaced.
    if (primaryBubble) {
        updateShooterBubbles();
        return;
    }
    // True when the queue is back to two slots but a third bubble is still waiting; it is used up
    // before a new one is made.
    const bool leftover = shooterBubbleCount == 2 && tertiaryBubble && !isChargedShotEquipped;
    const bool threeSlots = shooterBubbleCount == 3 || isChargedShotEquipped;
    const int n = NumBubblesLeft;
    const engine::Ref<PlayerBubbles> self(this);
    if (n >= 2 && (threeSlots || leftover)) {
        // With three slots and more than 2 left, a new bubble is needed. With exactly 2 left, the
        // secondary and tertiary are those two, so they only move up.
        if (!leftover && n > 2) {
            SpawnNextBubbles();
            return;
        }
        // Both are copied before the moves, because the first callback changes slots before the
        // second one runs its own part.
        const engine::Ref<Bubble> oldSecondary = secondaryBubble, oldTertiary = tertiaryBubble;
        animateSecondaryToPrimary(false, [self, oldSecondary] {
            PlayerBubbles* q = self.Get();
            if (!q) return;
            q->swappingBubbles = false;
            q->primaryBubble = oldSecondary;
            q->currentBubble = oldSecondary;
        });
        animateTertiaryToSecondary(false, [self, oldTertiary] {
            PlayerBubbles* q = self.Get();
            if (!q) return;
            q->swappingBubbles = false;
            q->secondaryBubble = oldTertiary;
            q->tertiaryBubble = {};
            q->updateShooterBubbles();
        });
        return;
    }
    // Two slots: with 2 left, the waiting bubble moves up and one new bubble makes the second.
    if (n >= 2) {
        SpawnNextBubbles();
        return;
    }
    // The waiting bubble is the last one, so it moves up and its slot stays empty. With 0 left no
    // branch applies and the queue stays empty.
    if (n == 1) {
        const engine::Ref<Bubble> oldSecondary = secondaryBubble;
        animateSecondaryToPrimary(false, [self, oldSecondary] {
            PlayerBubbles* q = self.Get();
            if (!q) return;
            q->swappingBubbles = false;
            q->primaryBubble = oldSecondary;
            q->currentBubble = oldSecondary;
            q->secondaryBubble = {};
            q->updateShooterBubbles();
        });
    }
}

void PlayerBubbles::SpawnNextBubbles() {
    // Keeps a second advance from starting before the new bubble is in its slot. CompleteHookShot
    // raises the same flag while it waits.
    if (spawningNextBubbles) return;
    spawningNextBubbles = true;
    const engine::Ref<PlayerBubbles> self(this);
    const engine::Ref<Bubble> oldSecondary = secondaryBubble;
    animateSecondaryToPrimary(false, [self, oldSecondary] {
        PlayerBubbles* q = self.Get();
        if (!q) return;
        q->primaryBubble = oldSecondary;
        q->currentBubble = oldSecondary;
        // Sets the exact pivot position, so small errors at the end of the path do not add up.
        if (Bubble* b = oldSecondary.Get()) b->GetGameObject()->SetPosition(q->PivotPoint(q->primaryBubblePivot));
        // The flag passed on picks the slot for the new bubble: secondary in a two slot queue,
        // tertiary otherwise.
        if (q->NumBubblesLeft >= 2)
            q->CreateNextBubbleAtSecondaryPosition(q->shooterBubbleCount == 2 && !q->isChargedShotEquipped);
    });
}

void PlayerBubbles::CreateNextBubbleAtSecondaryPosition(bool atSecondaryPosition) {
    engine::GameObject* object = CreateRandomBubbleFromGrid();
    // Remembers this use of the pooled bubble, so the callback can tell whether it went back to
    // its pool while growing.
    const PooledRef<Bubble> fresh = object ? object->GetComponent<Bubble>() : nullptr;
    if (object) {
        object->SetPosition(PivotPoint(atSecondaryPosition ? secondaryBubblePivot : tertiaryBubblePivot));
        // Starts at zero so that the bubble grows into its slot.
        object->SetLocalScale({0, 0, 0});
    }
    const engine::Ref<Bubble> oldTertiary = atSecondaryPosition ? engine::Ref<Bubble>{} : tertiaryBubble;
    // With three slots the waiting third bubble moves up while the new one grows behind it. The
    // slots follow in the callback below.
    if (!atSecondaryPosition && oldTertiary) animateTertiaryToSecondary(false, nullptr);
    const engine::Vec3 scale =
        atSecondaryPosition ? AnimationConstants::swapSecondaryBubbleScale : AnimationConstants::swapTertirayBubbleScale;
    const engine::Ref<PlayerBubbles> self(this);
    engine::Sequence seq = engine::Sequence::Create();
    if (object)
        seq.Append(engine::Tween::Scale(object, scale, AnimationConstants::spawnNextBubbleDuration));
    else
        seq.AppendInterval(AnimationConstants::spawnNextBubbleDuration);
    seq.AppendCallback([self, fresh, spawned = static_cast<bool>(fresh), oldTertiary, atSecondaryPosition] {
        PlayerBubbles* q = self.Get();
        // A new bubble that went back to its pool meanwhile belongs to no slot of this queue.
        if (!q || (spawned && !fresh)) return;
        // The closing sequence has begun meanwhile, so the new bubble is kept invisible.
        if (q->isPlayingEndGameSequence)
            if (Bubble* b = fresh.Get()) b->GetGameObject()->SetLocalScale({0, 0, 0});
        q->spawningNextBubbles = false;
        if (atSecondaryPosition) {
            q->secondaryBubble = fresh.Get();
        } else {
            if (oldTertiary) q->secondaryBubble = oldTertiary;
            q->tertiaryBubble = fresh.Get();
        }
        // The board may have lost colours while the bubble was growing, so the loaded bubbles are
        // checked once more.
        q->updateShooterBubbles();
    });
    // Linked to the queue's object and not to the bubble, since there may be no bubble.
    seq.SetLink(GetGameObject());
}

// Puts a bubble pulled off the board in front of the queue and pushes the others back by one. The
// last bubble goes to its pool to make room, so N arriving at P, S, T gives N, P, S.
void PlayerBubbles::replaceLastBubble(Bubble* bubble) {
    if (!bubble) return;
    const engine::Ref<PlayerBubbles> self(this);
    const engine::Ref<Bubble> incoming(bubble);
    // A free primary slot takes the bubble directly: nothing is pushed back, no animation runs and
    // the count stays the same.
    if (!primaryBubble) {
        primaryBubble = incoming;
        currentBubble = incoming;
        return;
    }
    const Bubble* tertiary = tertiaryBubble.Get();
    const bool tertiaryCharged = tertiary && tertiary->GetGameObject()->GetComponent<ChargedShot>();
    // Chooses between pushing back one bubble or two. Fewer than 2 bubbles left also counts as two
    // slots, whatever the slot count says.
    const bool twoSlots = (shooterBubbleCount != 3 && !shouldEquipChargedShot && !isChargedShotEquipped) ||
                          (tertiaryCharged && isChargedShotEquipped) || NumBubblesLeft < 2;
    auto finish = [self, incoming] {
        PlayerBubbles* q = self.Get();
        if (!q) return;
        q->primaryBubble = incoming;
        q->currentBubble = incoming;
        q->SetScreenEffect(q->chargedShotActive());
        if (Vorrendal::GameScreen* screen = q->GameScreen.Get()) screen->UnlockInput();
    };
    if (twoSlots) {
        ReturnToPool(secondaryBubble.Get());
        // The secondary slot changes at once, but the primary keeps the old bubble until the move
        // ends, because the reversed move takes its bubble from the primary slot.
        secondaryBubble = primaryBubble;
        animateSecondaryToPrimary(true, finish);
    } else {
        ReturnToPool(tertiaryBubble.Get());
        const engine::Ref<Bubble> oldPrimary = primaryBubble, oldSecondary = secondaryBubble;
        animateTertiaryToSecondary(true, nullptr);
        // The first of the two moves carries no callback; this one fills all three slots at its
        // end, from the copies taken above.
        animateSecondaryToPrimary(true, [self, oldPrimary, oldSecondary, finish] {
            if (PlayerBubbles* q = self.Get()) {
                q->tertiaryBubble = oldSecondary;
                q->secondaryBubble = oldPrimary;
            }
            finish();
        });
    }
    // The pulled bubble is one more to shoot: 7 left becomes 8.
    NumBubblesLeft += 1;
    updateBubblesLeftText();
}

void PlayerBubbles::removeExtraBubble() {
    hookedBubble = {};
    // The super swap booster keeps its third slot for the whole attempt. Otherwise a bubble still
    // in the third slot is used up by the next advances.
    if (!isSuperSwapActive) shooterBubbleCount = 2;
}

// ---------------------------------------------------------------------------------------------
// In-game boosters

void PlayerBubbles::CreateInGameBoosterBubble(IGBBubbleType bubbleType) {
    // A booster already loaded is sent back first, so two never share the launcher.
    if (IsIGBActive) CancelBooster(false);
    IsIGBActive = true;
    // The booster sits in the same place as the primary, whose collider would get in its way.
    if (Bubble* primary = primaryBubble.Get()) primary->SetColliderEnabled(false);
    const Vorrendal::BubblePool* pools = BubblePool.Get();
    ObjectPool* pool = pools ? pools->GetPurchasableBoosterBubblePool(bubbleType) : nullptr;
    engine::GameObject* object = pool ? pool->GetObject() : nullptr;
    if (!object) {
        engine::Log::Warning("No booster bubble for " + std::string(ToString(bubbleType)));
        return;
    }
    Bubble* booster = object->GetComponent<Bubble>();
    if (booster) booster->gameLogic = gameLogic;
    object->SetPosition(primaryBubble ? primaryBubble->GetGameObject()->Position() : PivotPoint(primaryBubblePivot));
    // The primary slot is not touched, so cancelling only has to point currentBubble back at it.
    currentBubble = booster;
    animateIfIGBEquipped(AnimationType::idle);
}

void PlayerBubbles::CancelBooster(bool /*raise*/) {
    IsIGBActive = false;
    if (engine::ui::Button* button = buttonSwitch.Get()) button->SetInteractable(true);
    // Must come before currentBubble is set to the primary below, or the booster could no longer
    // be found. The comparison keeps the primary itself out of the pool.
    if (currentBubble && currentBubble.Get() != primaryBubble.Get()) ReturnToPool(currentBubble.Get());
    for (const auto* slot : {&tertiaryBubble, &secondaryBubble, &primaryBubble})
        if (Bubble* b = slot->Get()) b->GetGameObject()->SetActive(true);
    currentBubble = primaryBubble;
    if (Bubble* primary = primaryBubble.Get()) primary->SetColliderEnabled(true);
    inGameBoosterType.reset();
    if (shouldEquipChargedShot && isChargeShotPGBEnabled) equipChargedShot();
    SetScreenEffect(chargedShotActive());
}

void PlayerBubbles::HandleEvent(EIGBStatusEvent evt) {
    switch (evt.currentIGBEvent) {
    case EnumIGBEventType::activated:
        for (const auto* slot : {&tertiaryBubble, &secondaryBubble, &primaryBubble})
            if (Bubble* b = slot->Get()) b->GetGameObject()->SetActive(false);
        if (engine::ui::Button* button = buttonSwitch.Get()) button->SetInteractable(false);
        // ShootBubble chooses the way of shooting by this type. Without it, an active booster
        // would be shot like an ordinary bubble.
        inGameBoosterType = evt.boosterType;
        break;
    case EnumIGBEventType::shot: break;
    case EnumIGBEventType::used: {
        IsIGBActive = false;
        // The hook's own bubble goes back to its pool here. The type is cleared further down, so
        // this test has to come first.
        if (inGameBoosterType == IGBBubbleType::Hook) ReturnToPool(LastShotBubble.Get());
        if (Bubble* primary = primaryBubble.Get()) {
            primary->GetGameObject()->SetActive(true);
            primary->SetColliderEnabled(true);
        }
        // From here on shots use the waiting bubble again and count against the level.
        currentBubble = primaryBubble;
        for (const auto* slot : {&secondaryBubble, &tertiaryBubble})
            if (Bubble* b = slot->Get()) b->GetGameObject()->SetActive(true);
        if (engine::ui::Button* button = buttonSwitch.Get()) button->SetInteractable(true);
        inGameBoosterType.reset();
        break;
    }
    case EnumIGBEventType::cancelled: CancelBooster(true); break;
    }
}

void PlayerBubbles::OnIGBBubbleShot() {
    // With no type set, the event names ColorBomb as a fallback. The same holds for the used event
    // below.
    EventManager::RaiseEvent(
        EIGBStatusEvent(EnumIGBEventType::shot, inGameBoosterType.value_or(IGBBubbleType::ColorBomb)));
}

void PlayerBubbles::OnIGBBubbleUsed() {
    EventManager::RaiseEvent(
        EIGBStatusEvent(EnumIGBEventType::used, inGameBoosterType.value_or(IGBBubbleType::ColorBomb)));
}

// Does nothing for an ordinary bubble, so ShootBubble can call it for every shot. A booster also
// turns the screen effect off.
void PlayerBubbles::animateIfIGBEquipped(AnimationType animation) {
    Bubble* b = currentBubble.Get();
    IGBBubble* booster = b ? b->GetGameObject()->GetComponent<IGBBubble>() : nullptr;
    if (!booster) return;
    booster->playAnimation(animation);
    SetScreenEffect(false);
}

engine::Routine PlayerBubbles::CompleteHookShot() {
    // Blocks swaps and new bubbles until the pulled bubble has been dealt with.
    spawningNextBubbles = true;
    OnIGBBubbleShot();
    if (Bubble* hooked = hookedBubble.Get())
        if (auto* pooled = hooked->GetGameObject()->GetComponent<PooledObject>(); pooled && pooled->Pool)
            pooled->Pool->resetParent(hooked->GetGameObject());
    const PooledRef<Bubble> pulled = hookedBubble.Get();
    co_await engine::Seconds(AnimationConstants::hookDuration * 2);
    // During the wait the bubble may have gone back to its pool, or removeExtraBubble may have
    // cleared hookedBubble. In both cases nothing is pulled in.
    Bubble* hooked = hookedBubble.Get() == pulled.Get() ? pulled.Get() : nullptr;
    const auto* blocker = BubbleAs<BlockerBubble>(hooked);
    // Collectables and iron bubbles cannot be loaded into the launcher.
    const bool refused = BubbleAs<CollectableBubble>(hooked) ||
                         (blocker && blocker->Type == BlockerBubbleType::IronBubble);
    if (hooked && !refused) replaceLastBubble(hooked);
    // Raised even if nothing was pulled in, because the booster is spent either way and the queue
    // has to return to normal.
    OnIGBBubbleUsed();
    spawningNextBubbles = false;
}

// ---------------------------------------------------------------------------------------------
// End of the level, continue, the charge orb

void PlayerBubbles::OnGameEnded() {
    ++counts.gameEndedCalls;
    if (engine::ParticleSystem* particles = EnergyOrbParticles.Get()) particles->Stop();
}

void PlayerBubbles::OnGameContinued() {
    // Replaces the count instead of adding to it; without a configuration it is 0.
    NumBubblesLeft = GameConfig ? GameConfig->ContinueGameAmount : 0;
    updateBubblesLeftText();
    // Moves interrupted by the end of the game may have left these set, and the refilled queue
    // could then neither swap nor advance.
    swappingBubbles = false;
    spawningNextBubbles = false;
    SpawnInitialBubbles();
}

void PlayerBubbles::PlayEndGameSequence() {
    ++counts.endGameSequences;
    EndGameBubbleSequence::Start(*this);
}

std::vector<engine::Vec2> PlayerBubbles::generateEndPositionsForRemainingBubbles() const {
    return EndGameBubbleSequence::Positions(NumBubblesLeft);
}

Bubble* PlayerBubbles::winCelebrationBubbleValidity(Bubble* bubble) {
    return EndGameBubbleSequence::ValidBubble(*this, bubble);
}

void PlayerBubbles::FillChargedShot(float amount) {
    // The level stays between 0 and 1: 0.9 plus 0.3 gives 1, so any excess is lost.
    energyOrbFillLevel = std::clamp(energyOrbFillLevel + amount, 0.0f, 1.0f);
    energyOrbFillLevelTemp = energyOrbFillLevel;
    if (engine::ui::Image* fill = EnergyOrbFill.Get()) fill->SetFillAmount(energyOrbFillLevel);
}

void PlayerBubbles::equipChargedShot() {
    // No charged shot exists yet: the flag must not stay set, or the advance and the loss wait for it.
    shouldEquipChargedShot = false;
    // Initialize does not reset this flag, so the message appears once per queue object and not
    // once per attempt.
    if (!chargedShotLogged_) {
        chargedShotLogged_ = true;
        engine::Log::Info("Charged shot not available yet");
    }
}

}  // namespace Vorrendal
