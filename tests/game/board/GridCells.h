#pragma once
// Grid answers as (row, column) lists, so expectations read like the pictures they come from.

#include <utility>
#include <vector>

namespace grid_tests {

using Cell = std::pair<int, int>;
using Cells = std::vector<Cell>;

// Any range of bubble pointers: a list of any bubble kind or the lazy neighbour range.
template <class Range> Cells CellsOf(const Range& bubbles) {
    Cells out;
    for (const auto* b : bubbles) out.emplace_back(b->Row, b->Column);
    return out;
}

template <class B> std::vector<Cells> CellsOf(const std::vector<std::vector<B*>>& groups) {
    std::vector<Cells> out;
    for (const auto& group : groups) out.push_back(CellsOf(group));
    return out;
}

}  // namespace grid_tests
