/*
 * Stores the board as rows of bubble handles and answers questions about it: what a cell holds,
 * which bubble hangs lowest, how many rows show something. Lookups by cell go through GetTile,
 * which stops at the counted rows, while the ground search, the text dump and the final clearing
 * walk all stored rows, the spare one included.
 */
#include "game/board/Level.h"

#include <algorithm>

#include "game/board/BlockerFlyingBubble.h"
#include "game/board/Bubble.h"
#include "game/board/FxPool.h"
#include "game/board/GameLogic.h"
#include "game/board/PooledObject.h"
#include "game/board/ScoreManager.h"

namespace Vorrendal {

namespace {

// A winged bubble already on its way to a new cell is not where its row says.
bool IsFlyingToNewCell(const Bubble& bubble) {
    // The flag is tested first, so ordinary bubbles skip the child search.
    if (!bubble.isFlyingBubble) return false;
    const auto* wings = bubble.GetGameObject()->GetComponentInChildren<BlockerFlyingBubble>(true);
    return wings && wings->isFlyingToNewLocation;
}

}  // namespace

// Negative sizes become 0. With 3 rows and 8 columns the stored rows are 8, 7 and 8 cells wide,
// then a spare of 8. The widths read Columns, which the class declares before them and so
// initialises first.
Level::Level(int rows, int columns)
    : Rows(std::max(rows, 0)), Columns(std::max(columns, 0)), evenWidth(Columns), oddWidth(std::max(Columns - 1, 0)) {
    Tiles.reserve(static_cast<size_t>(Rows) + 1);
    for (int r = 0; r < Rows; ++r) Tiles.emplace_back(static_cast<size_t>((r & 1) ? oddWidth : evenWidth));
    Tiles.emplace_back(static_cast<size_t>(Columns));  // the spare row
}

Bubble* Level::GetTile(int row, int column) const {
    if (row < 0 || column < 0 || row >= Rows) return nullptr;
    if (column >= ((row & 1) ? oddWidth : evenWidth)) return nullptr;
    // Rows is public; never read past the storage even if someone raised it by hand.
    if (static_cast<size_t>(row) >= Tiles.size()) return nullptr;
    const auto& tiles = Tiles[static_cast<size_t>(row)];
    if (static_cast<size_t>(column) >= tiles.size()) return nullptr;
    return tiles[static_cast<size_t>(column)].Get();
}

bool Level::IsValidTile(int row, int column) const {
    return row >= 0 && column >= 0 && column < ((row & 1) ? oddWidth : evenWidth);
}

void Level::AddBottomRow() {
    Tiles.emplace_back(static_cast<size_t>(Columns));
    Rows = static_cast<int>(Tiles.size());
}

// Compares each bubble's own Row, not its place in Tiles. The strict comparison keeps the first
// one found on the lowest row; null when nothing qualifies, which GetGround turns into -1.
Bubble* Level::GetGroundBubble() const {
    Bubble* ground = nullptr;
    int best = -1;
    for (const auto& row : Tiles) {
        for (const auto& tile : row) {
            Bubble* b = tile.Get();
            if (!b || b->Row <= best || IsFlyingToNewCell(*b)) continue;
            best = b->Row;
            ground = b;
        }
    }
    return ground;
}

int Level::GetGround() const {
    const Bubble* ground = GetGroundBubble();
    return ground ? ground->Row : -1;
}

// Counts rows with at least one visible bubble; gaps between them add nothing.
int Level::getVisibleRowCount() const {
    int count = 0;
    for (int r = Rows - 1; r >= 0; --r) {
        if (static_cast<size_t>(r) >= Tiles.size()) continue;
        const auto& row = Tiles[static_cast<size_t>(r)];
        if (std::any_of(row.begin(), row.end(), [](const engine::Ref<Bubble>& tile) {
                Bubble* b = tile.Get();
                return b && b->isVisible();
            }))
            ++count;
    }
    return count;
}

std::string Level::ToString() const {
    std::string out;
    for (const auto& row : Tiles) {
        for (const auto& tile : row) out += tile ? "X" : "O";
        out += "\n";
    }
    return out;
}

void Level::destroyGridBubblesGameEnd(GameLogic* gameLogic) {
    if (!gameLogic) return;
    for (auto& row : Tiles)
        for (auto& cell : row) {
            Bubble* bubble = cell.Get();
            if (!bubble) continue;
            // Only destructible bubbles show the effect, but all are scored and removed. The cell
            // is emptied before OnBubbleExploded, which must not add rows to Tiles while this loop
            // walks it.
            if (bubble->CanBeDestroyed()) bubble->ShowExplosionFx(gameLogic->fxPool.Get());
            if (gameLogic->scoreManager) gameLogic->scoreManager->setBubbleDroppedScore(bubble);
            PooledObject::ReturnToPool(bubble->GetGameObject());
            cell.Reset();
            gameLogic->OnBubbleExploded(bubble, false);
        }
}

}  // namespace Vorrendal
