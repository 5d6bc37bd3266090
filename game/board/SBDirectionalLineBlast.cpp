/*
 * Clears a straight line of the grid from a special bubble and sends a plane along it. The bubble
 * starts with a random direction and, while registered for turn events, moves on to the next one
 * when a turn completes. Resolve collects the bubbles on the line and stores count and
 * lastLocation; Shoot reads both, along with lastDirection, to time and aim the flight, so Resolve
 * has to run first. When the plane arrives, FlightEnded clears the bubble's grid cell if it still
 * holds this bubble and gives the object back to its pool.
 */
#include "game/board/SBDirectionalLineBlast.h"

#include <algorithm>
#include <array>

#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/platform/Random.h"
#include "game/board/BubbleTemplate.h"
#include "game/board/GameLogic.h"
#include "game/board/Level.h"
#include "game/board/PooledObject.h"
#include "game/board/PooledRef.h"
#include "game/frame/AnimationConstants.h"
#include "game/frame/SoundPlayer.h"

namespace Vorrendal {

namespace {

const engine::LogArea kLog("SBDirectionalLineBlast: ");

using Direction = SBDirectionalLineBlast::Direction;

// Degrees, indexed by the value of Direction, so the two must keep the same order. The enum runs
// clockwise from right, and each step takes 60 off the angle: right 180, bottomRight 120,
// bottomLeft 60, left 0, then topLeft wraps to 300.
constexpr std::array<float, SBDirectionalLineBlast::kDirectionCount> kAngles{180, 120, 60, 0, 300, 240};
// Where the plane ends when the line holds nothing, from the special.
constexpr std::array<engine::Vec2, SBDirectionalLineBlast::kDirectionCount> kEmptyLineEnds{
    {{2, 0}, {1.5f, -1.5f}, {-1.5f, -1.5f}, {-1.5f, 0}, {-1.5f, 1.5f}, {1.5f, 1.5f}}};
// The stand-in art of the arrow and the plane points up; turned, it points left at angle 0.
constexpr float kLookTurn = 90.0f;

size_t IndexOf(Direction d) { return static_cast<size_t>(d); }

// One step of a diagonal walk: the next cell, or false when the walk leaves the grid.
bool Step(const Level& level, Direction d, int& row, int& column) {
    // Odd rows sit half a cell to the right of even ones, so a diagonal changes column on every
    // second step. Going bottomRight from row 2, column 3 leads to (3, 3) and then (4, 4).
    const bool odd = (row & 1) != 0;
    switch (d) {
    case Direction::bottomRight:
        column += odd ? 1 : 0;
        row += 1;
        break;
    case Direction::bottomLeft:
        column -= odd ? 0 : 1;
        row += 1;
        break;
    case Direction::topLeft:
        column -= odd ? 0 : 1;
        row -= 1;
        break;
    case Direction::topRight:
        column += odd ? 1 : 0;
        row -= 1;
        break;
    case Direction::right:
    // Not diagonals: Resolve walks these two along the row itself.
    case Direction::left: return false;
    }
    // The row is checked before it serves as an index, and the column is checked against that
    // row's own length, so rows of different widths work.
    return row >= 0 && column >= 0 && static_cast<size_t>(row) < level.Tiles.size() &&
           static_cast<size_t>(column) < level.Tiles[static_cast<size_t>(row)].size();
}

}  // namespace

float SBDirectionalLineBlast::AngleOf(Direction direction) { return kAngles[IndexOf(direction) % kAngles.size()]; }

void SBDirectionalLineBlast::OnStarted() {
    updateCurrentDirection(static_cast<Direction>(engine::Random::Int(0, kDirectionCount - 1)));
}

void SBDirectionalLineBlast::OnActivated() {
    SpecialBubble::OnActivated();
    if (engine::GameObject* body = GetGameObject()->GetChild(0)) body->SetActive(true);
    if (engine::GameObject* arrow = GOArrow.Get()) {
        arrow->SetActive(true);
        // Set at once, not tweened: a turn killed by the last deactivation may have left the arrow
        // between two directions.
        arrow->SetRotationZ(AngleOf(currentDirection));
    }
    if (engine::GameObject* plane = GOPlane.Get()) {
        plane->SetActive(false);
        // The last flight left the plane at the end of its line; bring it back to the bubble's
        // centre.
        plane->SetLocalPosition({0, 0, 0});
        plane->SetLocalRotationZ(0);
    }
    Register();
}

void SBDirectionalLineBlast::OnDeactivated() {
    SpecialBubble::OnDeactivated();
    Unregister();
    // Children the bubble's own deactivation does not stop: nothing of this use may reach the next.
    arrowTurn_.Kill();
    planeAim_.Kill();
    planeFlight_.Kill();
}

void SBDirectionalLineBlast::OnDestroyed() { Unregister(); }

void SBDirectionalLineBlast::Register() {
    // The flag keeps one registration per use and lets Shoot, OnDeactivated and OnDestroyed all
    // call Unregister without doing it twice.
    if (registered_) return;
    EventManager::RegisterListener<ETurnCompletedEvent>(this);
    registered_ = true;
}

void SBDirectionalLineBlast::Unregister() {
    if (!registered_) return;
    EventManager::UnregisterListener<ETurnCompletedEvent>(this);
    registered_ = false;
}

void SBDirectionalLineBlast::HandleEvent(ETurnCompletedEvent /*evt*/) {
    updateCurrentDirection(static_cast<Direction>((static_cast<int>(currentDirection) + 1) % kDirectionCount));
}

void SBDirectionalLineBlast::updateCurrentDirection(Direction direction) {
    currentDirection = direction;
    const float angle = AngleOf(direction);
    // A turn still running would pull the arrow toward the old direction against the new tween.
    arrowTurn_.Kill();
    if (engine::GameObject* arrow = GOArrow.Get()) arrowTurn_ = engine::Tween::Rotate(arrow, angle, kArrowTurnSeconds);
    // Stored even when there is no arrow, because Shoot aims the plane with its z.
    lastDirection = {0, 0, angle};
}

std::vector<Bubble*> SBDirectionalLineBlast::Resolve(Level& level, Bubble* /*shotBubble*/) {
    isResolved = true;
    std::vector<Bubble*> taken;
    const int row = Row;
    const int column = Column;
    const bool inGrid = row >= 0 && column >= 0 && static_cast<size_t>(row) < level.Tiles.size() &&
                        static_cast<size_t>(column) < level.Tiles[static_cast<size_t>(row)].size();
    if (inGrid) {
        const auto& cells = level.Tiles[static_cast<size_t>(row)];
        if (currentDirection == Direction::right) {
            for (size_t c = static_cast<size_t>(column); c < cells.size(); ++c)
                if (Bubble* b = cells[c].Get()) taken.push_back(b);
        } else if (currentDirection == Direction::left) {
            // The index is signed because the loop ends at -1, which an unsigned counter would
            // never reach.
            for (int c = column; c >= 0; --c)
                if (Bubble* b = cells[static_cast<size_t>(c)].Get()) taken.push_back(b);
        } else {
            // The diagonals take only what the player can see.
            int r = row;
            int c = column;
            // The bubble's own cell is visited first; Step then moves on until it leaves the grid.
            // An empty or unseen cell is skipped but does not stop the walk.
            do {
                Bubble* b = level.Tiles[static_cast<size_t>(r)][static_cast<size_t>(c)].Get();
                if (b && b->isVisible()) taken.push_back(b);
            } while (Step(level, currentDirection, r, c));
        }
    }
    // The walks start on this bubble's own cell, so it may have collected itself; the caller gets
    // only the others.
    taken.erase(std::remove(taken.begin(), taken.end(), static_cast<Bubble*>(this)), taken.end());
    if (!taken.empty()) {
        // Bubbles were added from near to far, so the last one is the end of the flight.
        lastLocation = taken.back()->GetGameObject()->Position();
    } else {
        const engine::Vec3 at = GetGameObject()->Position();
        // With nothing to take, the plane still flies a short way: from (1, 4) facing right it
        // ends at (3, 4).
        const engine::Vec2 by = kEmptyLineEnds[IndexOf(currentDirection) % kEmptyLineEnds.size()];
        lastLocation = {at.x + by.x, at.y + by.y, 0};
    }
    count = static_cast<int32_t>(taken.size());
    return taken;
}

void SBDirectionalLineBlast::Shoot() {
    // From here on a completed turn must not change the direction the plane is aimed by.
    Unregister();
    engine::GameObject* plane = GOPlane.Get();
    // Longer lines take longer to fly, in proportion to the bubbles taken, but a short or empty
    // line still lasts the base duration.
    const float seconds = std::max(AnimationConstants::directionalLineBlastDuration,
                                   static_cast<float>(count) / AnimationConstants::directionalLineBlastSpeed);
    engine::Log::Info("Shooting directional blast");
    if (engine::GameObject* arrow = GOArrow.Get()) arrow->SetActive(false);
    // The body's cell is free from now on; only the plane is seen.
    if (engine::GameObject* body = GetGameObject()->GetChild(0)) body->SetActive(false);
    SoundPlayer::PlaySoundFx("DirectionalBlast", 1);
    if (!plane) {
        kLog.Warning("no plane; the blast ends at once");
        // There will be no tween to report the arrival, so the cell and the pool are dealt with
        // here.
        FlightEnded();
        return;
    }
    plane->SetActive(true);
    planeAim_.Kill();
    planeFlight_.Kill();
    planeAim_ = engine::Tween::Rotate(plane, lastDirection.z, kPlaneAimSeconds);
    // The local copy in the callback matters: FlightEnded returns the object, OnDeactivated then
    // kills planeFlight_, and the captured reference may go with that tween.
    planeFlight_ = engine::Tween::Move(plane, lastLocation, seconds).OnComplete([self = PooledRef<SBDirectionalLineBlast>(this)] {
        const PooledRef<SBDirectionalLineBlast> blast = self;  // returning the blast ends this tween
        if (SBDirectionalLineBlast* b = blast.Get()) b->FlightEnded();
    });
}

void SBDirectionalLineBlast::FlightEnded() {
    // Its cell was freed when it went off; another bubble may hold it by now.
    GameLogic* logic = gameLogic ? gameLogic.Get() : GameLogic::Instance.Get();
    // Clear the cell only while it still points at this bubble; otherwise a newer bubble would be
    // wiped from the grid.
    if (logic && logic->level && logic->level->GetTile(Row, Column) == this) {
        logic->level->Tiles[static_cast<size_t>(Row)][static_cast<size_t>(Column)].Reset();
    }
    engine::GameObject* self = GetGameObject();
    // Without a pool the object is only hidden, so that it does not stay on the board.
    if (!PooledObject::ReturnToPool(self)) {
        kLog.Warning("'" + self->Name() + "' has no pool to go back to");
        self->SetActive(false);
    }
}

namespace {

// An empty object turned by its tweens, holding its look turned to point left.
engine::GameObject* BuildTurnedLook(const char* name, const char* sprite, int order, engine::GameObject* parent) {
    // Tweens write absolute angles to the holder, so the fixed quarter turn lives on the child,
    // where they cannot overwrite it.
    engine::GameObject* holder = engine::World::Current().CreateObject(name, parent);
    engine::GameObject* look = BubbleTemplate::BuildSprite("Look", sprite, order, holder);
    look->SetLocalRotationZ(kLookTurn);
    return holder;
}

engine::GameObject* BuildLineBlast() {
    auto* blast = BuildSpecialTemplate<SBDirectionalLineBlast>(SpecialBubbleType::DirectionalLineBlast);
    engine::GameObject* root = blast->GetGameObject();
    // The arrow is the bubble's look turned to its direction, over the body.
    blast->GOArrow = BuildTurnedLook("Arrow", "special/DirectionalLineBlast", BubbleTemplate::kCoverOrder, root);
    engine::GameObject* plane =
        BuildTurnedLook("Plane", "special/FireCrackers/Rocket", BubbleTemplate::kOverlayOrder, root);
    // Hidden until Shoot shows it.
    plane->SetActive(false);
    blast->GOPlane = plane;
    return root;
}

}  // namespace

ENGINE_REGISTER_TEMPLATE("Board/Bubbles/Special/DirectionalLineBlast", BuildLineBlast);

}  // namespace Vorrendal
