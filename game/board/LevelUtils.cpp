#include "game/board/LevelUtils.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "game/board/Bubble.h"
#include "game/board/ColorBubble.h"

namespace Vorrendal {

namespace {

int RowWidth(const Level& level, int row) { return (row & 1) ? level.oddWidth : level.evenWidth; }

// A cell the grid can hold: no upper bound on the row, so cells below the last row count.
bool Qualifies(const Level& level, int row, int column) {
    return row >= 0 && column >= 0 && column < RowWidth(level, row) && level.GetTile(row, column) == nullptr;
}

float TopLineY(const engine::GameObject* topLine) { return topLine ? topLine->Position().y : 0.0f; }

float RowHeight(const ScreenLayoutInfo& layoutInfo) {
    return LevelUtils::getHeightOffset(layoutInfo.TileWidth, layoutInfo.TileWidth * 0.5f);
}

// x of a cell centre, shared by the grid-local and the world position.
float CellCentreX(int row, int column, const ScreenLayoutInfo& layoutInfo) {
    const float w = layoutInfo.TileWidth;
    return ((row & 1) ? w : w * 0.5f) + static_cast<float>(column) * w - layoutInfo.TotalWidth * 0.5f;
}

// What GetMatches learns about the grid during one call, per cell: the colour bubble a cell holds
// (read once, with the fields the search asks for) and the member claiming the cell. The tables
// are kept between calls, so a small cluster on a large board pays for no big allocation; an
// entry is valid only when its stamp is the current call's. The search calls no outside code, so
// a call never meets another one on the same thread.
class MatchTables {
public:
    // A colour bubble as read in this call.
    struct Read {
        ColorBubble* bubble = nullptr;
        int row = 0;
        int column = 0;
        ColorBubbleType type = ColorBubbleType::Red;
    };

    static MatchTables& ForThisCall(const Level& level) {
        thread_local MatchTables tables;
        tables.Begin(level);
        return tables;
    }

    // The colour bubble at a cell, or null; cells outside the counted grid hold nothing.
    const Read* At(int row, int column) {
        if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return nullptr;
        Slot& slot = slots_[Index(row, column)];
        if (slot.readStamp != stamp_) {
            slot.readStamp = stamp_;
            slot.read = Of(BubbleAs<ColorBubble>(level_->GetTile(row, column)));
        }
        return slot.read.bubble ? &slot.read : nullptr;
    }

    static Read Of(ColorBubble* b) { return b ? Read{b, b->Row, b->Column, b->Type} : Read{}; }

    // Members are claimed in the slot of their own cell; one claiming a cell that another member
    // holds already (or a cell outside the table) is found by a walk of the list.
    bool Contains(const Read& b) const {
        if (const Slot* slot = MemberSlot(b)) {
            if (slot->memberStamp != stamp_) return false;
            if (slot->member == b.bubble) return true;
        }
        return std::find(list.begin(), list.end(), b.bubble) != list.end();
    }
    void Add(const Read& b) {
        if (Slot* slot = const_cast<Slot*>(MemberSlot(b)); slot && slot->memberStamp != stamp_) {
            slot->memberStamp = stamp_;
            slot->member = b.bubble;
        }
        list.push_back(b.bubble);
    }

    // A visit in progress: how far through its colour neighbours it got.
    struct Frame {
        const Read* self;
        std::array<const Read*, 6> neighbours;
        int count;
        int next;
    };

    std::vector<ColorBubble*> list;  // moved out as the answer
    std::vector<Frame> stack;        // kept: a deep search must not map fresh pages every call
    Read start;

private:
    struct Slot {
        uint32_t readStamp = 0;
        uint32_t memberStamp = 0;
        Read read;
        ColorBubble* member = nullptr;
    };

    void Begin(const Level& level) {
        level_ = &level;
        rows_ = std::max(level.Rows, 0);
        columns_ = std::max({level.evenWidth, level.oddWidth, 0});
        const size_t size = static_cast<size_t>(rows_) * static_cast<size_t>(columns_);
        if (slots_.size() < size) slots_.resize(size);
        if (++stamp_ == 0) {  // wrapped: no old stamp may look current
            std::fill(slots_.begin(), slots_.end(), Slot{});
            stamp_ = 1;
        }
        list = {};
        list.reserve(16);
        stack.clear();
    }
    size_t Index(int row, int column) const {
        return static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column);
    }
    const Slot* MemberSlot(const Read& b) const {
        if (b.row < 0 || b.row >= rows_ || b.column < 0 || b.column >= columns_) return nullptr;
        return &slots_[Index(b.row, b.column)];
    }

    const Level* level_ = nullptr;
    int rows_ = 0;
    int columns_ = 0;
    uint32_t stamp_ = 0;
    std::vector<Slot> slots_;
};

}  // namespace

void LevelUtils::NeighbourRange::iterator::Advance() {
    current_ = nullptr;
    while (++index_ < 6) {
        const Cell& cell = range_->cells_[static_cast<size_t>(index_)];
        current_ = range_->level_->GetTile(cell.row, cell.column);
        if (current_) return;
    }
    index_ = 6;
}

std::vector<Bubble*> LevelUtils::GetNeighbours(const Level& level, const Bubble* bubble) {
    if (!bubble) return {};
    return GetNeighboursPosition(level, bubble->Row, bubble->Column);
}

LevelUtils::NeighbourRange LevelUtils::GetNeighboursEnumerable(const Level& level, const Bubble* bubble) {
    // A null bubble asks about the row above the grid's top, where nothing is ever read.
    if (!bubble) return NeighbourRange(level, -3, -3);
    return NeighbourRange(level, bubble->Row, bubble->Column);
}

std::vector<Bubble*> LevelUtils::GetNeighboursPosition(const Level& level, int row, int column) {
    std::vector<Bubble*> out;
    out.reserve(6);
    for (const Cell& cell : NeighbourCells(row, column))
        if (Bubble* b = level.GetTile(cell.row, cell.column)) out.push_back(b);
    return out;
}

std::vector<Bubble*> LevelUtils::GetRing(const Level& level, Bubble* bubble, int radius) {
    std::vector<Bubble*> out;
    if (!bubble || radius < 0) return out;
    if (radius == 0) {
        out.push_back(bubble);
        return out;
    }
    const int r = bubble->Row;
    const int c0 = bubble->Column;
    const bool odd = (r & 1) != 0;
    auto add = [&](int row, int column) {
        if (Bubble* b = level.GetTile(row, column)) out.push_back(b);
    };
    for (int i = 1; i <= radius; ++i) {
        const int s = odd ? (i + 1) / 2 : i / 2;
        const int left = c0 - radius + s;
        const int right = c0 + radius - i + s;
        add(r - i, left);
        add(r - i, right);
        add(r + i, left);
        add(r + i, right);
        if (i == radius) {
            for (int x = left + 1; x <= right - 1; ++x) {
                add(r + i, x);
                add(r - i, x);
            }
        }
    }
    add(r, c0 - radius);
    add(r, c0 + radius);
    return out;
}

std::vector<ColorBubble*> LevelUtils::GetMatches(const Level& level, ColorBubble* colorBubble) {
    if (!colorBubble) return {};
    MatchTables& tables = MatchTables::ForThisCall(level);
    using Read = MatchTables::Read;
    // The depth-first visit runs on an explicit stack, so a large one-colour board cannot run out
    // of call stack.
    auto& stack = tables.stack;

    // Starts the visit of b: nothing at all when no colour neighbour shares its colour.
    auto visit = [&](const Read& b) {
        MatchTables::Frame frame{&b, {}, 0, 0};
        bool anySame = false;
        for (const Cell& cell : NeighbourCells(b.row, b.column)) {
            const Read* n = tables.At(cell.row, cell.column);
            if (!n) continue;
            frame.neighbours[static_cast<size_t>(frame.count++)] = n;
            anySame = anySame || n->type == b.type;
        }
        if (!anySame) return;
        if (!tables.Contains(b)) tables.Add(b);
        stack.push_back(frame);
    };

    tables.start = MatchTables::Of(colorBubble);
    visit(tables.start);
    while (!stack.empty()) {
        MatchTables::Frame& top = stack.back();
        if (top.next == top.count) {
            stack.pop_back();
            continue;
        }
        const Read& n = *top.neighbours[static_cast<size_t>(top.next++)];
        if (n.type == top.self->type && !tables.Contains(n)) visit(n);  // may grow the stack: `top` is stale
    }
    if (!tables.Contains(tables.start)) tables.Add(tables.start);
    return std::move(tables.list);
}

std::vector<std::vector<Bubble*>> LevelUtils::FindFloatingIslands(const Level& level) {
    std::vector<std::vector<Bubble*>> islands;
    const size_t rows = level.Tiles.size();
    size_t width = 0;
    for (const auto& row : level.Tiles) width = std::max(width, row.size());
    // The grids and the stack are kept between searches: a turn's search reuses the last one's room.
    thread_local std::vector<Bubble*> bubbles, processed, stack;
    // Every cell's bubble read once up front (each is reached from up to six neighbours), as
    // GetTile answers it: null outside the grid's rows and row widths.
    bubbles.assign(rows * width, nullptr);
    for (size_t r = 0; r < rows; ++r) {
        const auto& tiles = level.Tiles[r];
        for (size_t c = 0; c < tiles.size(); ++c)
            bubbles[r * width + c] = level.GetTile(static_cast<int>(r), static_cast<int>(c));
    }
    auto at = [&](int row, int column) -> Bubble* {
        if (row < 0 || column < 0 || static_cast<size_t>(row) >= rows || static_cast<size_t>(column) >= width)
            return nullptr;
        return bubbles[static_cast<size_t>(row) * width + static_cast<size_t>(column)];
    };
    // The bubble that claimed each cell; a cell is taken when pushed, its bubble listed when popped.
    processed.assign(rows * width, nullptr);
    auto slot = [&](int row, int column) -> Bubble*& {
        return processed[static_cast<size_t>(row) * width + static_cast<size_t>(column)];
    };

    stack.clear();
    for (size_t r = 0; r < rows; ++r) {
        const auto& tiles = level.Tiles[r];
        for (size_t c = 0; c < tiles.size(); ++c) {
            Bubble* first = tiles[c].Get();
            if (!first || slot(static_cast<int>(r), static_cast<int>(c)) == first) continue;

            std::vector<Bubble*> island;
            bool anchored = false;
            stack.push_back(first);
            slot(static_cast<int>(r), static_cast<int>(c)) = first;
            while (!stack.empty()) {
                Bubble* b = stack.back();
                stack.pop_back();
                island.push_back(b);
                anchored = anchored || b->Row == 0;
                for (const Cell& cell : NeighbourCells(b->Row, b->Column)) {
                    Bubble* n = at(cell.row, cell.column);
                    if (!n) continue;
                    Bubble*& claimed = slot(cell.row, cell.column);
                    if (claimed == n) continue;
                    claimed = n;
                    stack.push_back(n);
                }
            }
            if (!anchored) islands.push_back(std::move(island));
        }
    }
    return islands;
}

float LevelUtils::getHeightOffset(float h, float a) {
    const double hd = h;
    const double ad = a;
    const double exact = std::sqrt(hd * hd - ad * ad);
    // nearbyint follows the rounding mode, which is to-nearest-even; std::round would send halves up.
    return static_cast<float>(std::nearbyint(exact * 1000.0) / 1000.0);
}

engine::Vec3 LevelUtils::getBubbleGridPosition(int row, int column, const ScreenLayoutInfo& layoutInfo) {
    const float rowHeight = RowHeight(layoutInfo);
    const float y = rowHeight * static_cast<float>(-row) - layoutInfo.TileHeight * 0.5f;
    return {CellCentreX(row, column, layoutInfo), y, 0.0f};
}

engine::Vec3 LevelUtils::getGamePositionFromGridPosition(int row, int column, const ScreenLayoutInfo& layoutInfo,
                                                         const engine::GameObject* topLine) {
    const float rowHeight = RowHeight(layoutInfo);
    const float y =
        (TopLineY(topLine) + (-0.11f)) - rowHeight * static_cast<float>(row) + layoutInfo.TileHeight * (-0.5f);
    return {CellCentreX(row, column, layoutInfo), y, 0.0f};
}

LevelUtils::EmptyTileInfo LevelUtils::getEmptyTileInfoFromGamePosition(engine::Vec3 position,
                                                                       const ScreenLayoutInfo& layoutInfo,
                                                                       const engine::GameObject* topLine) {
    const float w = layoutInfo.TileWidth;
    int column = 0;
    if (w > 0.0f) {
        const float last = std::nearbyint(layoutInfo.TotalWidth / w) - 1.0f;
        const float picked = std::nearbyint((position.x + layoutInfo.TotalWidth * 0.5f - w * 0.5f) / w);
        // Clamped before the conversion, so a point far outside (or NaN) cannot overflow the int.
        if (picked > 0.0f && last > 0.0f) column = static_cast<int>(std::min(picked, last));
    }
    const engine::Vec3 centre = getGamePositionFromGridPosition(0, column, layoutInfo, topLine);
    return {0, column, centre.XY()};
}

std::vector<LevelUtils::EmptyTileInfo> LevelUtils::GetEmptyNeighboursRelative(const Level& level, int row, int column,
                                                                            const ScreenLayoutInfo& layoutInfo) {
    const engine::GameObject* topLine = level.topLine.Get();
    std::vector<EmptyTileInfo> out;
    out.reserve(7);
    engine::Vec2 base;
    if (const Bubble* b = level.GetTile(row, column)) {
        base = b->GetGameObject()->Position().XY();
    } else {
        // Not a cell at all still measures from where that cell would hang: offsets from the world
        // origin could win the widening landing search.
        base = getGamePositionFromGridPosition(row, column, layoutInfo, topLine).XY();
        if (Qualifies(level, row, column)) out.push_back({row, column, base});
    }
    const EmptyTileInfo from{row, column, base};
    const auto cells = NeighbourCells(row, column);
    for (size_t k = 0; k < cells.size(); ++k) {
        if (!Qualifies(level, cells[k].row, cells[k].column)) continue;
        const auto direction = static_cast<RelativePostion>(static_cast<int32_t>(k) + 1);
        out.push_back({cells[k].row, cells[k].column, CalculateRelativePosition(from, direction, layoutInfo, topLine)});
    }
    return out;
}

engine::Vec2 LevelUtils::CalculateRelativePosition(const EmptyTileInfo& emptyTileInfo,
                                                   RelativePostion relativePostion,
                                                   const ScreenLayoutInfo& layoutInfo,
                                                   const engine::GameObject* topLine) {
    const float w = layoutInfo.TileWidth;
    const float rowHeight = RowHeight(layoutInfo);
    const engine::Vec2 p = emptyTileInfo.Position;
    switch (relativePostion) {
    case RelativePostion::center:
        return getGamePositionFromGridPosition(emptyTileInfo.Row, emptyTileInfo.Column, layoutInfo, topLine).XY();
    case RelativePostion::topLeft: return {p.x - w / 2, p.y + rowHeight};
    case RelativePostion::topRight: return {p.x + w / 2, p.y + rowHeight};
    case RelativePostion::left: return {p.x - w, p.y};
    case RelativePostion::right: return {p.x + w, p.y};
    case RelativePostion::bottomLeft: return {p.x - w / 2, p.y - rowHeight};
    case RelativePostion::bottomRight: return {p.x + w / 2, p.y - rowHeight};
    }
    return {0, 0};
}

}  // namespace Vorrendal
