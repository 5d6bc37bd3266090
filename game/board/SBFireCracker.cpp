/*
 * Sends up to three rockets from a special bubble to randomly picked visible bubbles. Resolve
 * hides the bubble's look, draws the targets and passes them to AnimateFireCrackers, which pairs
 * rocket i with target i and flies it over a bent path. The bend comes from ControlPoint: circles
 * of one shared radius around start and target cross on either side of the straight line, and one
 * crossing becomes the middle of the curve. isResolved makes a use fire once, and OnActivated
 * clears it and puts the rockets back for the next use.
 */
#include "game/board/SBFireCracker.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/platform/Random.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "game/board/BubbleTemplate.h"
#include "game/board/Level.h"
#include "game/frame/AnimationConstants.h"
#include "game/frame/SoundPlayer.h"
#include "game/play/GameScreen.h"

namespace Vorrendal {

namespace {

const engine::LogArea kLog("SBFireCracker: ");

// The rocket art points up; the path turns its object's +x along the flight.
constexpr float kRocketLookTurn = -90.0f;

// The world point of the screen's top-right corner.
engine::Vec2 ScreenCorner() {
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    if (const engine::Camera* camera = engine::Camera::Main())
        return camera->ScreenToWorldPoint({width, height, camera->GetGameObject()->Position().z}).XY();
    // Without a camera, the level screen's view centred on the origin.
    if (engine::Log::FirstTime("fire crackers without camera"))
        kLog.Warning("no main camera; rockets aim inside the level screen's view");
    // The size is half the view's height, and the width follows from the screen's shape: size 5 on
    // a 1080 by 1920 screen gives the corner (2.8125, 5). A height of zero skips the division.
    const float size = GameScreen::baseOrthographicSize > 0 ? GameScreen::baseOrthographicSize : 5.0f;
    return {height > 0 ? size * width / height : size, size};
}

// The curve's middle point for a rocket from `from` to `to` on circles of `radius`.
engine::Vec3 ControlPoint(engine::Vec3 from, engine::Vec3 to, float radius, engine::Vec2 corner, float localZ) {
    const float sx = corner.x;
    const float sy = corner.y;
    const float xLow = 0.5f - sx;
    const float xHigh = sx - 0.5f;
    // Keeps the curve half a unit inside the side edges. On a view narrower than one unit xLow
    // exceeds xHigh, and std::clamp needs its bounds in order, hence the min and max.
    const auto clampX = [&](float x) { return std::clamp(x, std::min(xLow, xHigh), std::max(xLow, xHigh)); };
    engine::Vec2 p1;
    engine::Vec2 p2;
    // With equal radii the two crossings mirror each other across the line from start to target,
    // so the choice between them decides which way the rocket bends.
    const int found = SBFireCracker::FindCircleCircleIntersections(from.x, from.y, radius, to.x, to.y, radius, p1, p2);
    if (found == 2) {
        const bool first = engine::Random::Int(1, 9) % 2 == 1;
        engine::Vec2 chosen = first ? p1 : p2;
        const engine::Vec2 other = first ? p2 : p1;
        // Low on the screen and no higher than the other: the other point flies a nicer arc.
        if (chosen.y <= -0.5f && chosen.y <= other.y) chosen = other;
        return {clampX(chosen.x), chosen.y, 0};
    }
    if (found == 1) {
        // With the corner at y = 5 the point is held between -0.5 and 3.5. The max keeps the upper
        // bound from dropping below the lower one on a very low view.
        const float yHigh = std::max(-0.5f, sy - 1.5f);
        return {clampX(p1.x), std::clamp(p1.y, -0.5f, yHigh), 0};
    }
    // The circles do not cross, for instance when the target is farther away than twice the
    // radius, and p1 and p2 are not numbers. Any point in the upper part of the view serves
    // instead.
    const float x = engine::Random::Float(xLow, xHigh);
    const float y = engine::Random::Float(-0.5f, sy);
    return {x, y, localZ};
}

}  // namespace

void SBFireCracker::OnActivated() {
    SpecialBubble::OnActivated();
    // A pooled bubble comes back with the flag of its last use, and Resolve would then take
    // nothing.
    isResolved = false;
    if (engine::GameObject* look = GOSpriteRenderer.Get()) look->SetActive(true);
    const engine::Vec3 at = GetGameObject()->Position();
    for (const auto& ref : rockets) {
        if (engine::GameObject* rocket = ref.Get()) {
            rocket->SetActive(false);
            rocket->SetPosition(at);
        }
    }
}

void SBFireCracker::OnDeactivated() {
    SpecialBubble::OnDeactivated();
    // A path left running would keep moving a rocket that the next activation has put back at the
    // special.
    for (const auto& ref : rockets)
        if (engine::GameObject* rocket = ref.Get()) engine::Tween::KillTweensOf(rocket);
}

// A second resolution takes nothing.
std::vector<Bubble*> SBFireCracker::Resolve(Level& level, Bubble* /*shotBubble*/) {
    if (isResolved) return {};
    // Only the look is hidden: the object itself has to stay active for its child rockets to be
    // seen.
    if (engine::GameObject* look = GOSpriteRenderer.Get()) look->SetActive(false);
    isResolved = true;
    std::vector<Bubble*> candidates;
    for (const auto& row : level.Tiles)
        for (const auto& cell : row)
            if (Bubble* b = cell.Get(); b && b != this && !b->IsBeingDestroyed && b->isVisible())
                candidates.push_back(b);
    // A rocket for each target, up to the three rockets.
    const size_t count = std::min<size_t>(kRocketCount, candidates.size());
    std::vector<Bubble*> taken;
    taken.reserve(count + 1);
    // Each pick is removed from the candidates, so no bubble is targeted twice, and since count is
    // at most the number of candidates the draw cannot run dry.
    while (taken.size() < count) {
        const size_t pick = engine::Random::Index(candidates.size());
        taken.push_back(candidates[pick]);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    // Launched before this bubble joins the list, or it would count as a target and use up a
    // rocket.
    AnimateFireCrackers(taken);
    taken.push_back(this);
    return taken;
}

void SBFireCracker::AnimateFireCrackers(const std::vector<Bubble*>& targets) {
    engine::GameObject* self = GetGameObject();
    const engine::Vec3 from = self->Position();
    // The farthest target sets one radius for all rockets.
    float farthest = 0;
    for (const Bubble* target : targets)
        farthest = std::max(farthest, engine::Distance(from, target->GetGameObject()->Position()));
    const engine::Vec2 corner = ScreenCorner();
    const float f = engine::Random::Float(1.5f, 2.0f);
    // These bounds are diameters, which is why the result is halved. With the corner at (3, 4)
    // they are about 7.21 and 7.68; a farthest target at 4 with f = 1.5 gives 6, which is raised
    // to 7.21, so the radius is about 3.6.
    const float shortest = std::sqrt(4 * corner.x * corner.x + corner.y * corner.y);
    const float longest = std::sqrt(4 * corner.x * corner.x + 1.44f * corner.y * corner.y);
    const float radius = std::clamp(farthest * f, shortest, longest) / 2;

    engine::PathOptions options;
    options.type = engine::PathType::CatmullRom;
    options.mode = engine::PathMode::XY;
    options.orientToPath = true;
    options.lookAhead = 0.01f;
    for (size_t i = 0; i < targets.size(); ++i) {
        engine::GameObject* rocket = i < rockets.size() ? rockets[i].Get() : nullptr;
        // The target stays in Resolve's list even when no rocket flies to it.
        if (!rocket) {
            kLog.Warning("no rocket " + std::to_string(i + 1) + " to launch");
            continue;
        }
        rocket->SetActive(true);
        SoundPlayer::PlaySoundFx("FireCrackerLaunch", 1);
        // Read once at launch: the rocket flies to this point and does not follow a target that
        // moves.
        const engine::Vec3 to = targets[i]->GetGameObject()->Position();
        const engine::Vec3 control = ControlPoint(from, to, radius, corner, self->LocalPosition().z);
        engine::Tween::KillTweensOf(rocket);
        // The path names only the control point and the target, so the rocket must stand at the
        // start before it is created.
        rocket->SetPosition(from);
        engine::Tween::Path(rocket, {control, to}, AnimationConstants::fireCrackerFlyDuration, options)
            .SetEase(engine::Ease::Linear)
            .OnComplete([] { SoundPlayer::PlaySoundFx("FireCrackerBlast", 1); });
    }
}

int SBFireCracker::FindCircleCircleIntersections(double cx0, double cy0, double radius0, double cx1, double cy1,
                                                 double radius1, engine::Vec2& p1, engine::Vec2& p2) {
    const double dx = cx1 - cx0;
    const double dy = cy1 - cy0;
    const double d = std::sqrt(dx * dx + dy * dy);
    // No usable crossing: the circles are too far apart, one lies inside the other, or they are
    // the same circle. Equal centres always end here, so the divisions by d below never see zero.
    if (d > radius0 + radius1 || d < std::abs(radius0 - radius1) || (radius0 == radius1 && d == 0)) {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        p1 = {nan, nan};
        p2 = {nan, nan};
        return 0;
    }
    // a is the distance from the first centre to the line through both crossings, and h is how far
    // each crossing lies from the centre line. Centres (0, 0) and (6, 0) with radii 5 give d = 6,
    // a = 3, h = 4 and the points (3, -4) and (3, 4).
    const double a = (radius0 * radius0 - radius1 * radius1 + d * d) / (2 * d);
    // Rounding can push the difference slightly below zero when the circles barely touch; the max
    // keeps the root a number.
    const double h = std::sqrt(std::max(0.0, radius0 * radius0 - a * a));
    const double bx = cx0 + a * dx / d;
    const double by = cy0 + a * dy / d;
    p1 = {static_cast<float>(bx + h * dy / d), static_cast<float>(by - h * dx / d)};
    p2 = {static_cast<float>(bx - h * dy / d), static_cast<float>(by + h * dx / d)};
    // When d equals the sum of the radii the circles touch from outside and both points are the
    // same spot.
    return d == radius0 + radius1 ? 1 : 2;
}

namespace {
engine::GameObject* BuildFireCracker() {
    auto* cracker = BuildSpecialTemplate<SBFireCracker>(SpecialBubbleType::FireCrackers);
    engine::GameObject* root = cracker->GetGameObject();
    // Child 0 is the bubble's own look; the rockets are added after it.
    cracker->GOSpriteRenderer = root->GetChild(0);
    for (int i = 0; i < SBFireCracker::kRocketCount; ++i) {
        engine::GameObject* rocket = engine::World::Current().CreateObject("Rocket" + std::to_string(i + 1), root);
        engine::GameObject* look = BubbleTemplate::BuildSprite("Look", "special/FireCrackers/Rocket",
                                                               BubbleTemplate::kOverlayOrder, rocket);
        // The turn sits on the child because the path rotates the rocket object itself.
        look->SetLocalRotationZ(kRocketLookTurn);
        rocket->SetActive(false);
        cracker->rockets.emplace_back(rocket);
    }
    return root;
}
}  // namespace

ENGINE_REGISTER_TEMPLATE("Board/Bubbles/Special/FireCrackers", BuildFireCracker);

}  // namespace Vorrendal
