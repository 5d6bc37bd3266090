/*
 * Plays a loaded level through scripted touches. Candidates asks the shooter where each aim of a
 * fan would settle and sizes the colour group there, Choose keeps the best of them, and Shoot
 * scripts the press, move and release that fire it. Play repeats this until the game ends, the
 * frames run out or no aim leads to a cell, then reads the result from the game's own state. The
 * level scene has to be loaded first, as LoadLevel does; without a screen, Candidates and Play
 * give back empty results.
 */
#include "tests/support/GreedyPlayer.h"

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "game/board/Bubble.h"
#include "game/board/BubbleFactory.h"
#include "game/board/ColorBubble.h"
#include "game/board/GameLogic.h"
#include "game/board/GameState.h"
#include "game/board/Level.h"
#include "game/board/LevelInfo.h"
#include "game/board/LevelUtils.h"
#include "game/board/ListShuffle.h"
#include "game/data/PPLevelData.h"
#include "game/map/ChapterAssetsManager.h"
#include "game/play/GameScreen.h"
#include "game/play/LevelGoal.h"
#include "game/play/PlayerBubbles.h"
#include "game/play/Shooter.h"

namespace testing_support {

namespace {

using Vorrendal::Bubble;
using Vorrendal::ColorBubble;
using Vorrendal::ColorBubbleType;
using Vorrendal::LevelUtils;

// Fan of aim directions, strictly inside the shooter's band, in degrees.
constexpr float kFirstAngle = 31;
constexpr float kLastAngle = 149;
// From 31 in steps of 1.5 the fan has 79 aims and ends at 148, as the next step would pass the
// last angle.
constexpr float kAngleStep = 1.5f;
constexpr float kAimReach = 6;  // world units from the launcher

// A colour bubble whose colour shows (a cloud hides it).
const ColorBubble* Showing(const Bubble* bubble) {
    const auto* colour = dynamic_cast<const ColorBubble*>(bubble);
    return colour && colour->CoverType != Vorrendal::CoverType::Cloud ? colour : nullptr;
}

// The group the shot would join at (row, column): itself and every same-coloured bubble linked to it.
int GroupAt(const Vorrendal::Level& level, int row, int column, ColorBubbleType colour) {
    // The start cell counts although no bubble is there yet, so the smallest answer is 1; with two
    // linked bubbles of the shot's colour beside it the answer is 3.
    std::set<std::pair<int, int>> seen{{row, column}};
    std::vector<std::pair<int, int>> open{{row, column}};
    while (!open.empty()) {
        const auto [r, c] = open.back();
        open.pop_back();
        for (const auto& n : LevelUtils::NeighbourCells(r, c)) {
            const ColorBubble* b = Showing(level.GetTile(n.row, n.column));
            // The insert comes last, so only cells of the right colour are marked, and a cell
            // reached from two sides is counted once.
            if (!b || b->Type != colour || !seen.insert({n.row, n.column}).second) continue;
            open.emplace_back(n.row, n.column);
        }
    }
    return static_cast<int>(seen.size());
}

}  // namespace

Vorrendal::GameScreen* GreedyPlayer::Screen() {
    engine::World* world = engine::World::TryCurrent();
    return world ? world->FindObjectOfType<Vorrendal::GameScreen>() : nullptr;
}

std::vector<GreedyPlayer::Choice> GreedyPlayer::Candidates() const {
    std::vector<Choice> out;
    Vorrendal::GameScreen* screen = Screen();
    if (!screen || !screen->Shooter || !screen->PlayerBubbles || !screen->level) return out;
    const Vorrendal::Shooter& shooter = *screen->Shooter;
    // The cast gives null when the launcher holds no colour bubble; there is then no colour to
    // match, so there are no candidates.
    const auto* shot = dynamic_cast<const ColorBubble*>(screen->PlayerBubbles->primaryBubble.Get());
    const engine::Camera* camera = engine::Camera::Main();
    if (!shot || !camera) return out;
    const engine::Vec3 launcher = shooter.LauncherPoint();
    for (float angle = kFirstAngle; angle <= kLastAngle; angle += kAngleStep) {
        const float radians = angle * 3.14159265f / 180;
        const engine::Vec3 aim{launcher.x + std::cos(radians) * kAimReach, launcher.y + std::sin(radians) * kAimReach,
                               0};
        // PredictAim takes a screen point, so the aim is set out in world units round the launcher
        // and projected through the camera.
        const engine::Vec3 onScreen = camera->WorldToScreenPoint(aim);
        const engine::Vec2 point{onScreen.x, onScreen.y};
        const auto prediction = shooter.PredictAim(point);
        if (!prediction || !prediction->cell) continue;
        out.push_back({point, prediction->cell->Row, prediction->cell->Column,
                       GroupAt(*screen->level, prediction->cell->Row, prediction->cell->Column, shot->Type),
                       static_cast<int>(prediction->path.size()) - 2});
    }
    return out;
}

std::optional<GreedyPlayer::Choice> GreedyPlayer::Choose() const {
    std::optional<Choice> best;
    // Both comparisons are strict, so among aims with equal group and row the first in fan order
    // stays. A group of 4 in row 5 replaces a group of 4 in row 6, but a group of 3 in row 2 does
    // not.
    for (const Choice& choice : Candidates())
        // The largest group; among equals the higher cell, whose pop can drop more below it.
        if (!best || choice.group > best->group || (choice.group == best->group && choice.row < best->row))
            best = choice;
    return best;
}

void GreedyPlayer::Shoot(engine::Vec2 point) {
    // The touches fall on three successive frames, and the 3 steps run them all before this
    // returns.
    const uint64_t f = rig_.NextFrame();
    rig_.Script().Press(f, point).Move(f + 1, point).Release(f + 2, point);
    rig_.Step(3);
}

GreedyPlayer::Outcome GreedyPlayer::Play(double maxSeconds) {
    Outcome outcome;
    // The time allowed is counted at 60 frames a second, so the default 900 seconds are 54000
    // frames.
    const int maxFrames = static_cast<int>(maxSeconds * 60);
    Vorrendal::GameScreen* screen = Screen();
    if (!screen || !screen->GameLogic) return outcome;
    // The screen may go away while frames run, so it is held by a Ref and the logic is looked up
    // anew at each use.
    const engine::Ref<Vorrendal::GameScreen> screenRef(screen);
    auto logic = [&]() -> Vorrendal::GameLogic* { return screenRef ? screenRef->GameLogic.Get() : nullptr; };
    outcome.started = rig_.StepUntil([&] { return logic() && logic()->GameStarted; }, 60 * 30);
    if (!outcome.started) return outcome;
    int frames = 0;
    while (frames < maxFrames) {
        const bool ready = rig_.StepUntil(
            [&] {
                // A vanished screen or a finished game also ends the wait, which would otherwise
                // run through the remaining frames for a shot that cannot come.
                return !screenRef || !logic() || logic()->gameHasEnded ||
                       (screenRef->CanPlayerShoot() && screenRef->PlayerBubbles->primaryBubble);
            },
            maxFrames - frames);
        if (!ready || !screenRef || !logic() || logic()->gameHasEnded) break;
        const std::optional<Choice> choice = Choose();
        if (!choice) break;
        const int before = screenRef->PlayerBubbles->NumBubblesLeft;
        Shoot(choice->screenPoint);
        frames += 3;
        // A shot counts only when the number of bubbles left has gone down, so a touch that fired
        // nothing is not counted.
        if (screenRef && screenRef->PlayerBubbles->NumBubblesLeft < before) ++outcome.shots;
        frames += 1;
    }
    if (!screenRef || !logic()) return outcome;
    Vorrendal::GameLogic& game = *logic();
    outcome.ended = game.gameHasEnded;
    const std::shared_ptr<Vorrendal::LevelInfo> info = screenRef->levelInfo;
    // A win is judged by the record's first goal, and a game still running is not a win even with
    // that goal met.
    outcome.won = game.gameHasEnded && game.gameState && info && !info->Goals.empty() &&
                  info->Goals.front()->IsComplete(*game.gameState);
    outcome.shotsLeft = outcome.won && game.bubblesLeftOnWin >= 0 ? game.bubblesLeftOnWin
                                                                  : screenRef->PlayerBubbles->NumBubblesLeft;
    outcome.score = game.gameState ? game.gameState->Score : 0;
    // Thresholds are tried from the highest down: with stars at 1, 2 and 3 points, a score of 2
    // gives 2 stars. Without a win the stars stay 0, whatever the score.
    if (outcome.won && info)
        outcome.stars = outcome.score >= info->Star3Score ? 3 : outcome.score >= info->Star2Score ? 2
                        : outcome.score >= info->Star1Score                                        ? 1
                                                                                                    : 0;
    return outcome;
}

bool GreedyPlayer::LoadLevel(TestRig& rig, int levelNumber, uint64_t seed) {
    // The seed has to be set before the colours are shuffled, or the same seed would not give the
    // same order.
    Vorrendal::ListShuffle::Rng.Seed(seed);
    const std::shared_ptr<Vorrendal::LevelInfo> info = Vorrendal::ChapterAssetsManager::Instance()->getLevelInfo(levelNumber);
    if (!info) return false;
    Vorrendal::PPLevelData::setLastPlayedLevel(levelNumber);
    Vorrendal::BubbleFactory::StoreShuffledColors(*info);
    rig.World().LoadScene(Vorrendal::GameScreen::kSceneName);
    // The scene gets one frame to come up before Screen looks for it.
    rig.Step();
    return Screen() != nullptr;
}

}  // namespace testing_support
