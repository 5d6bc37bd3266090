#pragma once
// The plain reference for board benchmarks: the grid as a flat array of cell codes, searched
// breadth first with its own neighbour rule. Its answers are sets; the game's queries are checked
// against it as sets (their orders are the game's own business), and timed against it.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace Vorrendal {
class Bubble;
class ColorBubble;
class Level;
}  // namespace Vorrendal

namespace bench_support {

// Cell codes: colours are their ColorBubbleType value.
constexpr int8_t kEmpty = -1;
constexpr int8_t kOther = 100;  // a bubble that matches nothing

struct FlatBoard {
    int rows = 0;
    int columns = 0;  // cells of an even row; odd rows use one fewer
    std::vector<int8_t> cells;  // row-major, stride `columns`

    int Index(int row, int column) const { return row * columns + column; }
    int Width(int row) const { return columns - (row & 1); }
    bool Inside(int row, int column) const {
        return row >= 0 && row < rows && column >= 0 && column < Width(row);
    }
    int8_t At(int row, int column) const {
        return Inside(row, column) ? cells[static_cast<size_t>(Index(row, column))] : kEmpty;
    }

    // The counted rows of a live grid.
    static FlatBoard Of(const Vorrendal::Level& level);
};

// Sets of cells, each as sorted cell indices.
using CellSet = std::vector<int>;

// The same-colour group around a cell (the cell alone when it has no same-colour neighbour).
CellSet ReferenceCluster(const FlatBoard& board, int row, int column);
// Groups of bubbles that reach no cell of row 0, ordered by their smallest cell.
std::vector<CellSet> ReferenceIslands(const FlatBoard& board);
// Occupied cells by hex distance from a cell, for distances 0 .. maxRadius.
std::vector<CellSet> ReferenceRings(const FlatBoard& board, int row, int column, int maxRadius);

// The cells the game's answers name, as the reference writes them.
CellSet CellsOf(const FlatBoard& board, const std::vector<Vorrendal::Bubble*>& bubbles);
CellSet CellsOf(const FlatBoard& board, const std::vector<Vorrendal::ColorBubble*>& bubbles);
std::vector<CellSet> CellsOf(const FlatBoard& board, const std::vector<std::vector<Vorrendal::Bubble*>>& islands);

// A board of hand-made colour bubbles: every cell filled with probability `fill`, colours drawn
// from the first `colours` values; fixed by the seed. Bubbles live in `world`.
void FillBoard(engine::World& world, Vorrendal::Level& level, uint64_t seed, int colours, double fill);

// Dies with a message naming `what` when the two sets differ; benchmarks must not time wrong answers.
void ExpectSameSets(const std::string& what, const std::vector<CellSet>& game, const std::vector<CellSet>& reference);

}  // namespace bench_support
