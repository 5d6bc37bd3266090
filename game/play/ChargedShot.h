#pragma once
// The charged shot fired from the full orb: where it lands it blasts every bubble within two hex
// steps, 18 cells, taken in a fixed order, after pushing each outward and back.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "game/board/LevelUtils.h"

namespace Vorrendal {

class Bubble;
class GameLogic;
class Level;

class ChargedShot : public engine::Component {
public:
    // The 18 cells around the landing cell, in the order they are taken.
    enum class RelativePosition : int32_t {
        left = 0,
        leftLeft = 1,
        topLeft = 2,
        topLeftLeft = 3,
        topTopLeft = 4,
        topTop = 5,
        topRight = 6,
        topRightRight = 7,
        topTopRight = 8,
        right = 9,
        rightRight = 10,
        bottomRight = 11,
        bottomRightRight = 12,
        bottomBottomRight = 13,
        bottomBottom = 14,
        bottomLeft = 15,
        bottomLeftLeft = 16,
        bottomBottomLeft = 17,
    };
    static constexpr int kPatternSize = 18;

    struct Cell {
        int row = 0;
        int column = 0;
    };
    // The cell at `position` around (row, column); rows next to it are shifted half a cell.
    static Cell CellAt(int row, int column, RelativePosition position);
    // A cell the pattern may name: inside the 11-wide rows (10 on odd rows), never above row 0.
    static bool IsPatternCell(Cell cell);

    // The bubbles of the pattern round the landed shot, in the pattern's order, then the shot;
    // each starts its push outward.
    static std::vector<Bubble*> getBubblesToExplode(Bubble* shot, Level& level);
    // The bubble's push outward and back for its place in the pattern.
    static void playDislocationAnimation(Bubble* bubble, RelativePosition position);

    // One push: its offset, whether it moves x alone, and its wait, push, hold and return in units
    // of the blast's duration / 61.
    struct Dislocation {
        float dx = 0, dy = 0;
        bool xOnly = false;
        int wait = 0, push = 0, hold = 0, back = 0;
    };
    static Dislocation DislocationFor(RelativePosition position);
    static constexpr float kUnitSeconds = 2.0f / 61.0f;
    // The cells the aim marks for a charged shot landing at (row, column), with their centres.
    static std::vector<LevelUtils::EmptyTileInfo> getAOEPositions(const GameLogic& gameLogic, int row, int column);
};

}  // namespace Vorrendal
