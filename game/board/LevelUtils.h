#pragma once
// Graph and geometry queries over the hex grid. Stateless; every list returned is new and holds raw
// pointers that live for the caller's current call only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "engine/core/Math.h"
#include "game/board/Level.h"
#include "game/board/ScreenLayoutInfo.h"

namespace engine {
class GameObject;
}

namespace Vorrendal {

class Bubble;
class ColorBubble;

class LevelUtils {
public:
    // A cell a bubble may settle in, with the world point of its centre as the query saw it.
    struct EmptyTileInfo {
        int Row = 0;
        int Column = 0;
        engine::Vec2 Position{};
    };

    // The six directions of a cell plus the cell itself.
    enum class RelativePostion : int32_t {
        center = 0,
        topLeft = 1,
        topRight = 2,
        left = 3,
        right = 4,
        bottomLeft = 5,
        bottomRight = 6,
    };

    // The six cells around (row, column), always in this order: up-left, up-right, left, right,
    // down-left, down-right. Odd rows sit half a cell to the right.
    struct Cell {
        int row;
        int column;
    };
    static constexpr std::array<Cell, 6> NeighbourCells(int row, int column) {
        const int p = row & 1;
        return {{{row - 1, column - 1 + p},
                 {row - 1, column + p},
                 {row, column - 1},
                 {row, column + 1},
                 {row + 1, column - 1 + p},
                 {row + 1, column + p}}};
    }

    // The occupied neighbours of a cell, read lazily in neighbour order.
    class NeighbourRange {
    public:
        class iterator {
        public:
            using value_type = Bubble*;
            using difference_type = std::ptrdiff_t;
            using iterator_category = std::input_iterator_tag;

            iterator() = default;
            Bubble* operator*() const { return current_; }
            iterator& operator++() {
                Advance();
                return *this;
            }
            void operator++(int) { Advance(); }
            bool operator==(const iterator& o) const { return index_ == o.index_; }

        private:
            friend class NeighbourRange;
            iterator(const NeighbourRange* range, int first) : range_(range), index_(first - 1) { Advance(); }
            void Advance();

            const NeighbourRange* range_ = nullptr;
            int index_ = 6;
            Bubble* current_ = nullptr;
        };

        NeighbourRange(const Level& level, int row, int column)
            : level_(&level), cells_(NeighbourCells(row, column)) {}
        iterator begin() const { return iterator(this, 0); }
        iterator end() const { return iterator(); }

    private:
        const Level* level_;
        std::array<Cell, 6> cells_;
    };

    static std::vector<Bubble*> GetNeighbours(const Level& level, const Bubble* bubble);
    // Same bubbles in the same order, read one at a time; empty for a null bubble.
    static NeighbourRange GetNeighboursEnumerable(const Level& level, const Bubble* bubble);
    static std::vector<Bubble*> GetNeighboursPosition(const Level& level, int row, int column);

    // The bubbles at exactly that hex distance, in the order the ring explosion walks them.
    static std::vector<Bubble*> GetRing(const Level& level, Bubble* bubble, int radius);
    // The same-colour group around the bubble, in depth-first visiting order.
    static std::vector<ColorBubble*> GetMatches(const Level& level, ColorBubble* colorBubble);
    // Connected groups (of any kind of bubble) holding nothing in row 0.
    static std::vector<std::vector<Bubble*>> FindFloatingIslands(const Level& level);

    // sqrt(h^2 - a^2) rounded to 3 decimals, halves to even; (w, w/2) gives the row height.
    static float getHeightOffset(float h, float a);
    // A cell's centre in the grid container's own frame.
    static engine::Vec3 getBubbleGridPosition(int row, int column, const ScreenLayoutInfo& layoutInfo);
    // A cell's centre in the world, hanging from the top line.
    static engine::Vec3 getGamePositionFromGridPosition(int row, int column, const ScreenLayoutInfo& layoutInfo,
                                                        const engine::GameObject* topLine);
    // The row-0 cell under a world point (possibly occupied).
    static EmptyTileInfo getEmptyTileInfoFromGamePosition(engine::Vec3 position, const ScreenLayoutInfo& layoutInfo,
                                                          const engine::GameObject* topLine);
    // Landing candidates around a cell: the cell itself when it is empty, then its empty neighbours.
    static std::vector<EmptyTileInfo> GetEmptyNeighboursRelative(const Level& level, int row, int column,
                                                                 const ScreenLayoutInfo& layoutInfo);
    static engine::Vec2 CalculateRelativePosition(const EmptyTileInfo& emptyTileInfo, RelativePostion relativePostion,
                                                  const ScreenLayoutInfo& layoutInfo,
                                                  const engine::GameObject* topLine);
};

}  // namespace Vorrendal
