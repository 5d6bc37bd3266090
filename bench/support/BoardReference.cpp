/*
 * Builds seeded test boards, copies a live level into flat cell codes and works out colour groups,
 * unattached groups and distance rings from that copy. Searches run on the copy alone, so
 * FlatBoard::Of has to be called again once the level changes. Bubble lists returned by the game
 * pass through CellsOf into the same sorted cell indices, and ExpectSameSets then compares the two
 * sides and aborts on a difference.
 */
#include "bench/support/BoardReference.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <random>

#include "engine/core/GameObject.h"
#include "game/board/Bubble.h"
#include "game/board/ColorBubble.h"
#include "game/board/Level.h"

namespace bench_support {

namespace {

// Written out on its own rather than shared with the game, so a fault in one shows against the other.
std::array<std::array<int, 2>, 6> Around(int row, int column) {
    // Odd rows sit half a cell to the right: (2,3) touches columns 2 and 3 of rows 1 and 3, while
    // (3,3) touches columns 3 and 4 of rows 2 and 4. Results may lie off the board, so callers
    // filter them.
    if (row % 2 == 0)
        return {{{row - 1, column - 1}, {row - 1, column}, {row, column - 1}, {row, column + 1}, {row + 1, column - 1},
                 {row + 1, column}}};
    return {{{row - 1, column}, {row - 1, column + 1}, {row, column - 1}, {row, column + 1}, {row + 1, column},
             {row + 1, column + 1}}};
}

bool IsColour(int8_t code) { return code >= 0 && code < kOther; }

// Reads the Row and Column stored in each bubble, so the list must hold no nulls. A bubble listed
// twice gives its index twice and so fails to match a reference set.
template <class B> CellSet CellsOfList(const FlatBoard& board, const std::vector<B*>& bubbles) {
    CellSet out;
    out.reserve(bubbles.size());
    for (const B* b : bubbles) out.push_back(board.Index(b->Row, b->Column));
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

FlatBoard FlatBoard::Of(const Vorrendal::Level& level) {
    FlatBoard board;
    board.rows = level.Rows;
    board.columns = level.Columns;
    // The spare last slot of an odd row stays kEmpty: with 11 columns, row 1 fills indices 11 to
    // 20 and leaves 21.
    board.cells.assign(static_cast<size_t>(board.rows) * static_cast<size_t>(board.columns), kEmpty);
    for (int r = 0; r < board.rows; ++r) {
        for (int c = 0; c < board.Width(r); ++c) {
            Vorrendal::Bubble* b = level.GetTile(r, c);
            if (!b) continue;
            const auto* colour = dynamic_cast<const Vorrendal::ColorBubble*>(b);
            board.cells[static_cast<size_t>(board.Index(r, c))] =
                colour ? static_cast<int8_t>(colour->Type) : kOther;
        }
    }
    return board;
}

CellSet ReferenceCluster(const FlatBoard& board, int row, int column) {
    const int8_t colour = board.At(row, column);
    CellSet out{board.Index(row, column)};
    // A start cell that is empty or kOther comes back alone, so kOther bubbles never group with
    // each other.
    if (!IsColour(colour)) return out;
    std::vector<char> seen(board.cells.size(), 0);
    std::deque<std::array<int, 2>> queue{{row, column}};
    seen[static_cast<size_t>(board.Index(row, column))] = 1;
    while (!queue.empty()) {
        const auto [r, c] = queue.front();
        queue.pop_front();
        for (const auto& [nr, nc] : Around(r, c)) {
            // At comes first because it gives kEmpty off the board, which ends the test before
            // Index can produce a bad subscript such as -1 for (0,-1).
            if (board.At(nr, nc) != colour || seen[static_cast<size_t>(board.Index(nr, nc))]) continue;
            // Marked when queued, not when taken out, so a cell reached from two neighbours is
            // listed once.
            seen[static_cast<size_t>(board.Index(nr, nc))] = 1;
            out.push_back(board.Index(nr, nc));
            queue.push_back({nr, nc});
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Any occupied cell links to any other, whatever the colours. The row-major scan meets each group
// at its smallest index, which gives the promised order without a final sort.
std::vector<CellSet> ReferenceIslands(const FlatBoard& board) {
    std::vector<CellSet> islands;
    std::vector<char> seen(board.cells.size(), 0);
    for (int r = 0; r < board.rows; ++r) {
        for (int c = 0; c < board.Width(r); ++c) {
            if (board.At(r, c) == kEmpty || seen[static_cast<size_t>(board.Index(r, c))]) continue;
            CellSet group{board.Index(r, c)};
            bool anchored = r == 0;
            seen[static_cast<size_t>(board.Index(r, c))] = 1;
            std::deque<std::array<int, 2>> queue{{r, c}};
            while (!queue.empty()) {
                const auto [qr, qc] = queue.front();
                queue.pop_front();
                for (const auto& [nr, nc] : Around(qr, qc)) {
                    if (board.At(nr, nc) == kEmpty || seen[static_cast<size_t>(board.Index(nr, nc))]) continue;
                    seen[static_cast<size_t>(board.Index(nr, nc))] = 1;
                    anchored = anchored || nr == 0;
                    group.push_back(board.Index(nr, nc));
                    queue.push_back({nr, nc});
                }
            }
            // Dropped only after the whole group is walked; stopping at the first row 0 cell would
            // leave the rest unseen, to be reported later as a false island.
            if (anchored) continue;
            std::sort(group.begin(), group.end());
            islands.push_back(std::move(group));
        }
    }
    return islands;
}

// The start must be on the board and maxRadius not negative, since both are used unchecked for
// sizes and subscripts.
std::vector<CellSet> ReferenceRings(const FlatBoard& board, int row, int column, int maxRadius) {
    // Distances are walked over every cell, empty or not, but only occupied ones are reported.
    std::vector<CellSet> rings(static_cast<size_t>(maxRadius) + 1);
    std::vector<int> distance(board.cells.size(), -1);
    std::deque<std::array<int, 2>> queue{{row, column}};
    distance[static_cast<size_t>(board.Index(row, column))] = 0;
    while (!queue.empty()) {
        const auto [r, c] = queue.front();
        queue.pop_front();
        const int d = distance[static_cast<size_t>(board.Index(r, c))];
        if (board.At(r, c) != kEmpty) rings[static_cast<size_t>(d)].push_back(board.Index(r, c));
        // Cells at the last distance are reported but not expanded, which keeps d within rings.
        if (d == maxRadius) continue;
        for (const auto& [nr, nc] : Around(r, c)) {
            // The queue runs in order of distance, so the first value a cell gets is its shortest
            // and is never overwritten.
            if (!board.Inside(nr, nc) || distance[static_cast<size_t>(board.Index(nr, nc))] >= 0) continue;
            distance[static_cast<size_t>(board.Index(nr, nc))] = d + 1;
            queue.push_back({nr, nc});
        }
    }
    for (CellSet& ring : rings) std::sort(ring.begin(), ring.end());
    return rings;
}

CellSet CellsOf(const FlatBoard& board, const std::vector<Vorrendal::Bubble*>& bubbles) {
    return CellsOfList(board, bubbles);
}

CellSet CellsOf(const FlatBoard& board, const std::vector<Vorrendal::ColorBubble*>& bubbles) {
    return CellsOfList(board, bubbles);
}

std::vector<CellSet> CellsOf(const FlatBoard& board, const std::vector<std::vector<Vorrendal::Bubble*>>& islands) {
    std::vector<CellSet> out;
    out.reserve(islands.size());
    for (const auto& island : islands) out.push_back(CellsOfList(board, island));
    // Puts islands in order of their smallest cell, as ReferenceIslands does: {25,26},{12} becomes
    // {12},{25,26}.
    std::sort(out.begin(), out.end());
    return out;
}

// Needs colours of at least 1 and Tiles already sized. Skipped cells are left untouched, so the
// level should start empty.
void FillBoard(engine::World& world, Vorrendal::Level& level, uint64_t seed, int colours, double fill) {
    std::mt19937_64 rng(seed);  // its sequence is fixed by the standard, so the boards are too
    for (int r = 0; r < level.Rows; ++r) {
        const int width = (r & 1) ? level.oddWidth : level.evenWidth;
        for (int c = 0; c < width; ++c) {
            // Keeps 53 random bits, which a double holds exactly, giving a value from 0 up to but
            // not including 1; a fill of 1.0 therefore fills every cell.
            const double draw = static_cast<double>(rng() >> 11) * 0x1p-53;
            // Drawn before the skip so that every cell uses two numbers: with the same seed,
            // raising fill adds bubbles without recolouring the others.
            const auto colour = static_cast<int32_t>(rng() % static_cast<uint64_t>(colours));
            if (draw >= fill) continue;
            auto* bubble = world.CreateObject("bubble")->AddComponent<Vorrendal::ColorBubble>();
            bubble->Type = static_cast<Vorrendal::ColorBubbleType>(colour);
            bubble->Row = r;
            bubble->Column = c;
            level.Tiles[static_cast<size_t>(r)][static_cast<size_t>(c)] = bubble;
        }
    }
}

// Sorts copies, so the order of the sets is ignored, but the cells inside each set must already be
// sorted.
void ExpectSameSets(const std::string& what, const std::vector<CellSet>& game, const std::vector<CellSet>& reference) {
    std::vector<CellSet> a = game;
    std::vector<CellSet> b = reference;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    if (a == b) return;
    // The two counts can be equal here, as sets may differ in their cells alone.
    std::fprintf(stderr, "%s: the game and the reference disagree (%zu and %zu sets)\n", what.c_str(), a.size(),
                 b.size());
    std::abort();
}

}  // namespace bench_support
