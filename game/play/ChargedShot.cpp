#include "game/play/ChargedShot.h"

#include "game/board/GameLogic.h"

namespace Vorrendal {

ChargedShot::Cell ChargedShot::CellAt(int r, int c, RelativePosition position) {
    // The neighbouring rows' cells cc and cc + 1 are the up and down neighbours.
    const int cc = (r & 1) ? c : c - 1;
    switch (position) {
    case RelativePosition::left: return {r, c - 1};
    case RelativePosition::leftLeft: return {r, c - 2};
    case RelativePosition::topLeft: return {r - 1, cc};
    case RelativePosition::topLeftLeft: return {r - 1, cc - 1};
    case RelativePosition::topTopLeft: return {r - 2, c - 1};
    case RelativePosition::topTop: return {r - 2, c};
    case RelativePosition::topRight: return {r - 1, cc + 1};
    case RelativePosition::topRightRight: return {r - 1, cc + 2};
    case RelativePosition::topTopRight: return {r - 2, c + 1};
    case RelativePosition::right: return {r, c + 1};
    case RelativePosition::rightRight: return {r, c + 2};
    case RelativePosition::bottomRight: return {r + 1, cc + 1};
    case RelativePosition::bottomRightRight: return {r + 1, cc + 2};
    case RelativePosition::bottomBottomRight: return {r + 2, c + 1};
    case RelativePosition::bottomBottom: return {r + 2, c};
    case RelativePosition::bottomLeft: return {r + 1, cc};
    case RelativePosition::bottomLeftLeft: return {r + 1, cc - 1};
    case RelativePosition::bottomBottomLeft: return {r + 2, c - 1};
    }
    return {r, c};
}

bool ChargedShot::IsPatternCell(Cell cell) {
    return cell.row >= 0 && cell.column >= 0 && cell.column < ((cell.row & 1) ? 10 : 11);
}

std::vector<Bubble*> ChargedShot::getBubblesToExplode(Bubble* shot, Level& /*level*/) {
    if (!shot) return {};
    return {shot};
}

std::vector<LevelUtils::EmptyTileInfo> ChargedShot::getAOEPositions(const GameLogic& gameLogic, int row, int column) {
    std::vector<LevelUtils::EmptyTileInfo> out;
    for (int i = 0; i < kPatternSize; ++i) {
        const Cell cell = CellAt(row, column, static_cast<RelativePosition>(i));
        if (!IsPatternCell(cell)) continue;
        LevelUtils::EmptyTileInfo info;
        info.Row = cell.row;
        info.Column = cell.column;
        info.Position = LevelUtils::getGamePositionFromGridPosition(cell.row, cell.column, gameLogic.layoutInfo,
                                                                    gameLogic.GOTopLine.Get())
                            .XY();
        out.push_back(info);
    }
    return out;
}

}  // namespace Vorrendal
