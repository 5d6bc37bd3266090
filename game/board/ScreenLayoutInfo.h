#pragma once

namespace Vorrendal {

// The grid's cell size and extent in world units, passed with every geometric query.
struct ScreenLayoutInfo {
    float TileWidth = 0;
    float TileHeight = 0;
    float TotalWidth = 0;   // TileWidth x Columns
    float TotalHeight = 0;  // TileHeight + row height x (Rows - 1)
};

}  // namespace Vorrendal
