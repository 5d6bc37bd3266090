#pragma once
// The grid of one level attempt: offset hexagonal rows hanging from the top line. Even rows hold
// `Columns` cells, odd rows one fewer, shifted right by half a cell. One spare empty row sits below
// the counted ones. The grid holds handles; the bubbles belong to their pools.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Vorrendal {

class Bubble;
class GameLogic;

class Level {
public:
    Level(int rows, int columns);

    std::vector<std::vector<engine::Ref<Bubble>>> Tiles;
    engine::Ref<engine::GameObject> topLine;
    int Rows = 0;
    int Columns = 0;
    int evenWidth = 0;
    int oddWidth = 0;
    bool containsFlyingBubbles = false;

    // Null outside the counted rows or past the row's width; never fails.
    Bubble* GetTile(int row, int column) const;
    // Any row from 0 down, with a column inside the row's width.
    bool IsValidTile(int row, int column) const;
    void AddBottomRow();
    Bubble* GetGroundBubble() const;
    int GetGround() const;
    int getVisibleRowCount() const;
    std::string ToString() const;
    // Clears the whole board at a win.
    void destroyGridBubblesGameEnd(GameLogic* gameLogic);
};

}  // namespace Vorrendal
