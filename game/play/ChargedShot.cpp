/*
 * Works out the cells within two hex steps of a landing cell, both for the blast and for the aim's
 * preview. CellAt turns a pattern position into a row and column, and IsPatternCell drops cells
 * beyond the sides or the top. The blast collects the bubbles it finds there and starts their
 * push, while getAOEPositions returns the cells themselves, empty or not. The methods are static
 * and share no state; the numeric order of RelativePosition sets the order of both results.
 */
#include "game/play/ChargedShot.h"

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/board/Bubble.h"
#include "game/board/GameLogic.h"
#include "game/board/Level.h"

namespace Vorrendal {

// The shift depends on the row's parity. Around row 4, column 5, cc is 4 and the upper neighbours
// are columns 4 and 5 of row 3; around row 5, column 5, cc is 5 and they are columns 5 and 6 of
// row 4.
ChargedShot::Cell ChargedShot::CellAt(int r, int c, RelativePosition position) {
    // The neighbouring rows' cells cc and cc + 1 are the up and down neighbours.
    const int cc = (r & 1) ? c : c - 1;
    switch (position) {
    case RelativePosition::left: return {r, c - 1};
    case RelativePosition::leftLeft: return {r, c - 2};
    case RelativePosition::topLeft: return {r - 1, cc};
    case RelativePosition::topLeftLeft: return {r - 1, cc - 1};
    // Two rows away the parity, and so the shift, is the same again, so these cells count from c
    // and not from cc.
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
    // Even rows allow columns 0 to 10, odd rows 0 to 9. Rows have no upper limit here;
    // getBubblesToExplode adds that test from the level.
    return cell.row >= 0 && cell.column >= 0 && cell.column < ((cell.row & 1) ? 10 : 11);
}

std::vector<Bubble*> ChargedShot::getBubblesToExplode(Bubble* shot, Level& level) {
    if (!shot) return {};
    std::vector<Bubble*> out;
    for (int i = 0; i < kPatternSize; ++i) {
        // Relies on the enum running from 0 to 17 without gaps. A new position needs a larger
        // kPatternSize and a case in both CellAt and DislocationFor.
        const auto position = static_cast<RelativePosition>(i);
        const Cell cell = CellAt(shot->Row, shot->Column, position);
        if (!IsPatternCell(cell) || cell.row >= level.Rows) continue;
        // Read through the level's own bounds too: a narrower level has fewer cells than 11.
        if (Bubble* b = level.GetTile(cell.row, cell.column)) {
            out.push_back(b);
            playDislocationAnimation(b, position);
        }
    }
    // The shot goes last and gets no push of its own.
    out.push_back(shot);
    return out;
}

ChargedShot::Dislocation ChargedShot::DislocationFor(RelativePosition p) {
    using P = RelativePosition;
    switch (p) {
    case P::left: return {-0.166f, 0, true, 7, 7, 11, 9};
    case P::right: return {0.166f, 0, true, 7, 7, 11, 9};
    case P::leftLeft: return {-0.166f, 0, true, 10, 13, 0, 7};
    case P::rightRight: return {0.166f, 0, true, 10, 13, 0, 7};
    case P::topLeft: return {-0.14f, 0.1f, false, 7, 7, 11, 9};
    case P::topRight: return {0.14f, 0.1f, false, 7, 7, 11, 9};
    case P::bottomRight: return {0.14f, -0.1f, false, 7, 7, 11, 9};
    case P::bottomLeft: return {-0.14f, -0.1f, false, 7, 7, 11, 9};
    case P::topTop: return {0, 0.16f, false, 7, 13, 0, 7};
    case P::bottomBottom: return {0, -0.16f, false, 7, 13, 0, 7};
    case P::topLeftLeft: return {-0.14f, 0.04f, false, 7, 13, 0, 7};
    case P::topRightRight: return {0.14f, 0.04f, false, 7, 13, 0, 7};
    case P::bottomRightRight: return {0.14f, -0.04f, false, 7, 13, 0, 7};
    case P::bottomLeftLeft: return {-0.14f, -0.04f, false, 7, 13, 0, 7};
    case P::topTopLeft: return {-0.1f, 0.05f, false, 7, 13, 0, 7};
    case P::topTopRight: return {0.1f, 0.05f, false, 7, 13, 0, 7};
    case P::bottomBottomRight: return {0.1f, -0.05f, false, 7, 13, 0, 7};
    case P::bottomBottomLeft: return {-0.1f, -0.05f, false, 7, 13, 0, 7};
    }
    return {};
}

void ChargedShot::playDislocationAnimation(Bubble* bubble, RelativePosition position) {
    if (!bubble) return;
    engine::GameObject* object = bubble->GetGameObject();
    const Dislocation d = DislocationFor(position);
    // Read once, before anything moves: the push and the return both aim at fixed points worked
    // out from it, so the bubble ends where it stood when the blast began.
    const engine::Vec3 home = object->Position();
    const float u = kUnitSeconds;
    engine::Sequence seq = engine::Sequence::Create();
    seq.SetLink(object);
    seq.AppendInterval(static_cast<float>(d.wait) * u);
    // A move that changes the height also puts the bubble back on the board's plane.
    if (d.xOnly)
        seq.Append(engine::Tween::MoveX(object, home.x + d.dx, static_cast<float>(d.push) * u));
    else
        seq.Append(engine::Tween::Move(object, {home.x + d.dx, home.y + d.dy, 0}, static_cast<float>(d.push) * u));
    // An outer bubble has no hold and turns back as soon as its push ends.
    if (d.hold > 0) seq.AppendInterval(static_cast<float>(d.hold) * u);
    if (d.xOnly)
        seq.Append(engine::Tween::MoveX(object, home.x, static_cast<float>(d.back) * u));
    else
        seq.Append(engine::Tween::Move(object, {home.x, home.y, 0}, static_cast<float>(d.back) * u));
}

std::vector<LevelUtils::EmptyTileInfo> ChargedShot::getAOEPositions(const GameLogic& gameLogic, int row, int column) {
    std::vector<LevelUtils::EmptyTileInfo> out;
    for (int i = 0; i < kPatternSize; ++i) {
        const Cell cell = CellAt(row, column, static_cast<RelativePosition>(i));
        // Empty cells stay in the list, since no level is consulted here, unlike in
        // getBubblesToExplode.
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
