#pragma once
// Boards as ASCII pictures: one line per row from row 0, tokens separated by spaces, odd rows
// optionally indented by one space.
//
//   R  G  B  .          .        empty          R G B P Y   colour bubble
//    Ri Bcw ?2          ?1..?10  random tile    C           chameleon
//   I  W  K  Sb         I iron   W web cell     K recipe    Sb Sh Sd Sf St Sc  specials
//
// Suffixes: i ice, c cloud (colour kinds), w web, f wings (colour kinds and specials), in that
// order when printed. A line blast may carry its direction as a digit right after its letters
// (Sd3 points left, as SBDirectionalLineBlast::Direction counts); the record carries none, the
// rig turns the blast after the build, and a live board prints without it. A picture becomes a
// LevelInfo, a LevelInfo a board built through the factory, and a live Level prints back as a
// picture.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/board/BoardEnums.h"
#include "game/board/ColorBubbleType.h"
#include "engine/core/Object.h"
#include "game/board/ScreenLayoutInfo.h"

namespace engine {
class GameObject;
}

namespace Vorrendal {
class BlockerFlyingBubble;
class Bubble;
class BubbleFactory;
class BubbleFallHelper;
class BubblePool;
class FxPool;
class GameLogic;
class Level;
class SBDirectionalLineBlast;
class SpecialBubble;
struct LevelInfo;
}  // namespace Vorrendal

namespace testing_support {

enum class PictureKind { Colour, Random, Chameleon, Iron, Web, Recipe, Special, Unknown };

// One occupied cell of a picture.
struct PictureCell {
    PictureKind kind = PictureKind::Colour;
    Vorrendal::ColorBubbleType colour = Vorrendal::ColorBubbleType::Red;  // Colour
    int random = 0;                                                       // Random: ?1 is 0
    Vorrendal::SpecialBubbleType special = Vorrendal::SpecialBubbleType::Bomb;
    Vorrendal::CoverType cover = Vorrendal::CoverType::None;
    bool web = false;
    bool wings = false;
    int direction = -1;  // a line blast's, 0 to 5; -1 when the picture gives none

    bool operator==(const PictureCell&) const = default;

    // Throws std::invalid_argument naming the token.
    static PictureCell Parse(std::string_view token);
    std::string ToString() const;
};

struct BoardPicture {
    int Columns = 0;
    // Row r holds Columns cells when r is even and Columns - 1 when odd; nullopt is an empty cell.
    std::vector<std::vector<std::optional<PictureCell>>> rows;

    int Rows() const { return static_cast<int>(rows.size()); }
    const std::optional<PictureCell>& At(int row, int column) const {
        return rows.at(static_cast<size_t>(row)).at(static_cast<size_t>(column));
    }

    // Blank lines before and after are ignored, so raw string literals read naturally. Throws
    // std::invalid_argument naming the line and what is wrong.
    static BoardPicture Parse(std::string_view text);
    // Every cell holding the same kind.
    static BoardPicture Filled(int rows, int columns, const PictureCell& cell);
    // Canonical form: single spaces, odd rows indented by one, every line ended by "\n".
    std::string ToString() const;

    // A level record of this grid (no goals; 30 shots; stars at 1, 2 and 3 points). Its colours are
    // `colours`, or when none are given those of the picture in reading order (Red if it has none).
    std::shared_ptr<Vorrendal::LevelInfo> ToLevelInfo(std::vector<Vorrendal::ColorBubbleType> colours = {}) const;
    // The record's counted rows; tiles a picture cannot show read as `*`.
    static BoardPicture FromLevelInfo(const Vorrendal::LevelInfo& info);

    // The counted rows of a live grid; bubbles of kinds a picture has no token for read as `*`.
    static BoardPicture FromLevel(const Vorrendal::Level& level);
    static std::string Print(const Vorrendal::Level& level);
    // The cell a live bubble would be drawn as; Unknown for kinds without a token.
    static PictureCell CellOf(const Vorrendal::Bubble& bubble);
};

// What a special shows of its state: resolved, and a line blast's direction (-1 for other kinds).
struct SpecialState {
    bool resolved = false;
    int direction = -1;
    bool operator==(const SpecialState&) const = default;
};
SpecialState StateOf(const Vorrendal::SpecialBubble& special);

// What a wings overlay shows of its state: waiting to fly, flying, and the cell it flies to.
struct WingsState {
    bool waiting = false;  // shouldFlyToNewLocation
    bool flying = false;   // isFlyingToNewLocation
    int row = -1;          // the target cell while flying
    int column = -1;
    bool operator==(const WingsState&) const = default;
};
WingsState StateOf(const Vorrendal::BlockerFlyingBubble& wings);
// The wings overlay a bubble carries, or null.
Vorrendal::BlockerFlyingBubble* WingsOf(const Vorrendal::Bubble& bubble);

// The tile size the game measures from its bubble template (radius 0.285 x 2 x 0.94).
Vorrendal::ScreenLayoutInfo LayoutFor(int rows, int columns, float tile = 0.536f);

// A board whose bubbles are made straight from their classes: no pools, factory or templates, so
// the grid's own queries can be tested alone. Bubbles sit at their world cell centres under a grid
// object at the origin; the top line hangs row 0 as the level screen does. Wings get their overlay
// (in flight or not, as the test sets it), webs only the flag. Random tiles need the factory's
// colour order and are refused.
struct HandBoard {
    std::shared_ptr<Vorrendal::Level> level;
    Vorrendal::ScreenLayoutInfo layout;
    engine::GameObject* grid = nullptr;
    engine::GameObject* topLine = nullptr;

    Vorrendal::Bubble* At(int row, int column) const;
    template <class T> T* As(int row, int column) const { return dynamic_cast<T*>(At(row, column)); }

    // Needs a live world (the test rig's); throws std::invalid_argument for random tiles.
    static HandBoard Build(const BoardPicture& picture);
    static HandBoard Build(std::string_view picture) { return Build(BoardPicture::Parse(picture)); }
    // One bubble of a picture's kind, not placed.
    static Vorrendal::Bubble* MakeBubble(const PictureCell& cell);
};

// A board as the level screen builds it: the scene's pools, a turn resolver and a factory; every
// tile made through the factory and placed at its cell centre under the grid object, with its
// web and wings overlays; the top line (TopBound, a box reaching past both walls) as the grid's
// first child; two side walls (Sidewalls on "Wall") outside the grid, as they stay put while it
// scrolls; the fall helper below the grid (its walls are the side walls, its collection clip
// "Spawn"); and the resolver given the geometry. The record's colours are stored as the attempt's
// colour order, so `?1` takes the first of them.
// The fall anchors under a grid whose lowest cell is `bottom`, as the level screen lays them out.
Vorrendal::BubbleFallHelper* MakeFallHelper(float bottom, engine::GameObject* leftWall, engine::GameObject* rightWall);

struct PictureBoard {
    static constexpr float kWallThickness = 0.5f;
    static constexpr float kWallHeight = 200.0f;

    std::shared_ptr<Vorrendal::LevelInfo> levelInfo;
    std::shared_ptr<Vorrendal::Level> level;
    Vorrendal::ScreenLayoutInfo layout;
    engine::GameObject* pools = nullptr;
    engine::GameObject* screen = nullptr;  // carries the turn resolver and the factory
    engine::GameObject* grid = nullptr;
    engine::GameObject* topLine = nullptr;
    engine::GameObject* leftWall = nullptr;
    engine::GameObject* rightWall = nullptr;
    Vorrendal::GameLogic* logic = nullptr;
    Vorrendal::BubbleFactory* factory = nullptr;
    Vorrendal::BubblePool* bubblePool = nullptr;
    Vorrendal::FxPool* fxPool = nullptr;
    Vorrendal::BubbleFallHelper* fallHelper = nullptr;
    // Line blasts whose picture token gave a direction, with it.
    struct Direction {
        engine::Ref<Vorrendal::SBDirectionalLineBlast> blast;
        int direction = 0;
    };
    std::vector<Direction> directions;

    Vorrendal::Bubble* At(int row, int column) const;
    template <class T> T* As(int row, int column) const { return dynamic_cast<T*>(At(row, column)); }
    std::string Print() const { return BoardPicture::Print(*level); }
    // Turns the line blasts to their picture directions, the arrow at once. A blast draws its
    // first direction when it starts, so the rig calls this after the frame that started it.
    void ApplyDirections() const;

    // Needs a live world and store (the test rig's).
    // `picture`, when given, is the one the record was made from: its line blast directions are
    // kept for ApplyDirections.
    static PictureBoard Build(std::shared_ptr<Vorrendal::LevelInfo> info, const BoardPicture* picture = nullptr);
    static PictureBoard Build(const BoardPicture& picture, std::vector<Vorrendal::ColorBubbleType> colours = {}) {
        return Build(picture.ToLevelInfo(std::move(colours)), &picture);
    }
    static PictureBoard Build(std::string_view picture, std::vector<Vorrendal::ColorBubbleType> colours = {}) {
        return Build(BoardPicture::Parse(picture), std::move(colours));
    }
};

}  // namespace testing_support
