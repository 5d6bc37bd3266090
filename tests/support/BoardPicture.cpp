/*
 * Converts between text pictures of a staggered bubble grid, level records and live boards that
 * tests can play on. Text enters through BoardPicture::Parse, which hands each token to
 * PictureCell::Parse, and the ToString methods lead back to text. From a picture, HandBoard::Build
 * makes bare bubbles directly, while ToLevelInfo makes a record that PictureBoard::Build sends
 * through the real pools and BubbleFactory. FromLevel and FromLevelInfo turn a live level or a
 * record back into a picture. Both builders create their objects in World::Current(), so a world
 * must exist first. Line blast directions have no place in the record, so PictureBoard::Build
 * collects them from the picture and ApplyDirections sets them later.
 */
#include "tests/support/BoardPicture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/PrefsStore.h"
#include "engine/tween/Tween.h"
#include "game/board/BlockerBubble.h"
#include "game/board/BlockerChameleonBubble.h"
#include "game/board/BlockerFlyingBubble.h"
#include "game/board/BlockerSpiderWeb.h"
#include "game/board/Bubble.h"
#include "game/board/BubbleFactory.h"
#include "game/board/BubbleFallHelper.h"
#include "game/board/BubblePool.h"
#include "game/board/CollectableBubble.h"
#include "game/board/ColorBubble.h"
#include "game/board/FxPool.h"
#include "game/board/GameLogic.h"
#include "game/board/Level.h"
#include "game/board/LevelInfo.h"
#include "game/board/LevelUtils.h"
#include "game/board/ObjectPool.h"
#include "game/board/SBBomb.h"
#include "game/board/SBColorBomb.h"
#include "game/board/SBDirectionalLineBlast.h"
#include "game/board/SBFireCracker.h"
#include "game/board/SBHorizontalBomb.h"
#include "game/board/SBTintBomb.h"
#include "game/board/Sidewalls.h"
#include "game/board/SpecialBubble.h"
#include "game/board/TileInfo.h"
#include "game/board/TopBound.h"
#include "game/play/LevelWiring.h"
#include "game/play/TileSize.h"

namespace testing_support {

using Vorrendal::BlockerBubbleType;
using Vorrendal::ColorBubbleType;
using Vorrendal::CoverType;
using Vorrendal::SpecialBubbleType;

namespace {

// Read in both directions: Parse looks up the letter, ToString looks up the colour. Each letter
// and each colour must therefore stand here once. Parse tries this table before the other heads,
// so a letter such as S, C, I, W or K added here would hide that kind.
constexpr std::array<std::pair<char, ColorBubbleType>, 5> kColours{{
    {'R', ColorBubbleType::Red},
    {'G', ColorBubbleType::Green},
    {'B', ColorBubbleType::Blue},
    {'P', ColorBubbleType::Purple},
    {'Y', ColorBubbleType::Yellow},
}};

// The letter after S. It is taken before suffixes are read, so the same letter can mean two
// things: in "Sff" the first f picks the fire cracker and the second adds wings.
constexpr std::array<std::pair<char, SpecialBubbleType>, 6> kSpecials{{
    {'b', SpecialBubbleType::Bomb},
    {'h', SpecialBubbleType::HorizontalBomb},
    {'d', SpecialBubbleType::DirectionalLineBlast},
    {'f', SpecialBubbleType::FireCrackers},
    {'t', SpecialBubbleType::TintBomb},
    {'c', SpecialBubbleType::ColorBomb},
}};

// Pictures count random kinds from 1 to 10, while PictureCell::random holds 0 to 9.
constexpr int kRandomKinds = 10;

// Every refusal of a token ends here as std::invalid_argument, so the parser can go on after a
// check without an else.
[[noreturn]] void Fail(std::string_view token, std::string_view why) {
    throw std::invalid_argument("Bad picture token '" + std::string(token) + "': " + std::string(why));
}

// These are the kinds whose record tile gets a cover in TileOf. A cover on any other kind would be
// lost there, so the parser refuses it.
bool TakesCover(PictureKind kind) {
    return kind == PictureKind::Colour || kind == PictureKind::Random || kind == PictureKind::Chameleon;
}

// Only colour and special tiles hand web and wings on to their bubble.
bool TakesOverlays(PictureKind kind) { return TakesCover(kind) || kind == PictureKind::Special; }

// The views point into `text`, which must outlive them. Text ending in a newline yields one more,
// empty line: "a\nb\n" gives "a", "b" and "". BoardPicture::Parse drops such blank lines at both
// ends.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    // The test is <= rather than < so that the empty piece after a final newline, or an empty
    // text, still counts as a line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Text with Windows line ends would otherwise keep a '\r' on the last token, and that
        // would be refused as an unknown suffix.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Runs of spaces and tabs count as one gap, so the indent of odd rows and any column alignment
// make no difference. The tokens are views into the same text as the line.
std::vector<std::string_view> SplitTokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Blanks at the end of the line leave i equal to start, and no empty token may come of
        // that.
        if (i > start) tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

bool IsBlank(std::string_view line) { return SplitTokens(line).empty(); }

// A picture of `rows` rows whose cell (r, c) is cellAt(r, c), an optional cell.
template <class CellAt> BoardPicture Make(int rows, int columns, CellAt cellAt) {
    BoardPicture picture;
    picture.Columns = columns;
    for (int r = 0; r < rows; ++r) {
        auto& row = picture.rows.emplace_back();
        // Odd rows sit half a tile in and hold one cell less: with 8 columns the rows have 8, 7, 8
        // cells and so on. Parse checks text against the same rule.
        for (int c = 0; c < columns - (r & 1); ++c) row.push_back(cellAt(r, c));
    }
    return picture;
}

}  // namespace

// The head decides the kind, `at` moves past whatever the head uses up, and the rest is read as
// suffixes. "?10iw" takes three characters for random kind 9 (counted from 0), then adds ice and a
// web.
PictureCell PictureCell::Parse(std::string_view token) {
    if (token.empty()) Fail(token, "empty");
    PictureCell cell;
    size_t at = 1;  // where the suffixes start
    const char head = token[0];
    if (auto colour = std::find_if(kColours.begin(), kColours.end(), [&](auto& e) { return e.first == head; });
        colour != kColours.end()) {
        cell.kind = PictureKind::Colour;
        cell.colour = colour->second;
    } else if (head == '?') {
        int value = 0;
        // At most two digits are read. In "?100" the value is 10 and the last 0 is left over,
        // which the suffix loop then refuses.
        while (at < token.size() && at < 3 && token[at] >= '0' && token[at] <= '9')
            value = value * 10 + (token[at++] - '0');
        // at == 1 means that no digit followed the question mark. The range check also turns away
        // "?0" and "?11".
        if (at == 1 || value < 1 || value > kRandomKinds) Fail(token, "random tiles are ?1 to ?10");
        cell.kind = PictureKind::Random;
        cell.random = value - 1;
    } else if (head == 'S') {
        // A lone "S" yields '\0', which matches no entry and so fails like a wrong letter.
        const char letter = token.size() > 1 ? token[1] : '\0';
        const auto special =
            std::find_if(kSpecials.begin(), kSpecials.end(), [&](auto& e) { return e.first == letter; });
        if (special == kSpecials.end()) Fail(token, "specials are Sb Sh Sd Sf St Sc");
        cell.kind = PictureKind::Special;
        cell.special = special->second;
        at = 2;
        // The direction is one optional digit, so "Sd" and "Sd3" are both valid, and "Sd3w" is
        // direction 3 with a web. Any other special followed by a digit is refused.
        if (at < token.size() && token[at] >= '0' && token[at] <= '9') {
            if (cell.special != SpecialBubbleType::DirectionalLineBlast) Fail(token, "only a line blast takes a direction");
            cell.direction = token[at] - '0';
            if (cell.direction >= Vorrendal::SBDirectionalLineBlast::kDirectionCount)
                Fail(token, "directions are 0 to 5");
            ++at;
        }
    } else if (head == 'C') {
        cell.kind = PictureKind::Chameleon;
    } else if (head == 'I') {
        cell.kind = PictureKind::Iron;
    } else if (head == 'W') {
        cell.kind = PictureKind::Web;
    } else if (head == 'K') {
        cell.kind = PictureKind::Recipe;
    } else {
        Fail(token, "unknown kind");
    }

    for (size_t i = at; i < token.size(); ++i) {
        const char s = token[i];
        // Looks for the letter among the suffixes already read: in "Rww" the second w finds the
        // first one in the part before it.
        if (token.substr(at, i - at).find(s) != std::string_view::npos) Fail(token, "suffix given twice");
        switch (s) {
        case 'i':
        case 'c':
            if (!TakesCover(cell.kind)) Fail(token, "only colour bubbles take a cover");
            // The repeat check above cannot catch "Ric", because the two letters differ, yet a
            // cell has room for a single cover.
            if (cell.cover != CoverType::None) Fail(token, "one cover at most");
            cell.cover = s == 'i' ? CoverType::Ice : CoverType::Cloud;
            break;
        case 'w':
            if (!TakesOverlays(cell.kind)) Fail(token, "only colour bubbles and specials take a web");
            cell.web = true;
            break;
        case 'f':
            if (!TakesOverlays(cell.kind)) Fail(token, "only colour bubbles and specials take wings");
            cell.wings = true;
            break;
        default: Fail(token, "unknown suffix (i c w f)");
        }
    }
    return cell;
}

// Suffixes come out in a fixed order, cover, web, then wings, whatever order they were typed in:
// "Rfw" prints as "Rwf". Equal cells therefore print alike, and pictures can be compared as text.
std::string PictureCell::ToString() const {
    std::string out;
    switch (kind) {
    case PictureKind::Colour:
        for (const auto& [letter, colour] : kColours)
            if (colour == this->colour) out += letter;
        break;
    case PictureKind::Random:
        out = "?";
        // Back from the stored 0 to 9 to the written 1 to 10.
        out += std::to_string(random + 1);
        break;
    case PictureKind::Chameleon: out = "C"; break;
    case PictureKind::Iron: out = "I"; break;
    case PictureKind::Web: out = "W"; break;
    case PictureKind::Recipe: out = "K"; break;
    case PictureKind::Special:
        out = "S";
        for (const auto& [letter, special] : kSpecials)
            if (special == this->special) out += letter;
        // A negative direction means none was given, and then no digit is printed.
        if (direction >= 0) out += std::to_string(direction);
        break;
    // Returns before the suffixes are added. Parse has no token "*", so a picture that holds an
    // unknown cell can be printed but not read back.
    case PictureKind::Unknown: return "*";
    }
    if (cover == CoverType::Ice) out += 'i';
    if (cover == CoverType::Cloud) out += 'c';
    if (web) out += 'w';
    if (wings) out += 'f';
    return out;
}

BoardPicture BoardPicture::Parse(std::string_view text) {
    // Blank lines are trimmed at the ends only, so a raw string may open with a line break. A
    // blank line between rows stays and fails the width check below, since each row needs at least
    // one cell.
    std::vector<std::string_view> lines = SplitLines(text);
    while (!lines.empty() && IsBlank(lines.front())) lines.erase(lines.begin());
    while (!lines.empty() && IsBlank(lines.back())) lines.pop_back();
    if (lines.empty()) throw std::invalid_argument("Bad picture: no rows");

    BoardPicture picture;
    for (size_t r = 0; r < lines.size(); ++r) {
        const std::vector<std::string_view> tokens = SplitTokens(lines[r]);
        if (r == 0) {
            picture.Columns = static_cast<int>(tokens.size());
            // Row 0 sets the width of the whole picture. With fewer than 2 columns the odd rows
            // would have no cells at all.
            if (picture.Columns < 2) throw std::invalid_argument("Bad picture: row 0 needs at least 2 cells");
        }
        // If row 0 has 4 tokens, row 1 must have 3 and row 2 must have 4 again. Empty places have
        // to be written as ".", since leaving one out makes the row too short.
        const size_t width = static_cast<size_t>(picture.Columns - static_cast<int>(r % 2));
        if (tokens.size() != width)
            throw std::invalid_argument("Bad picture: row " + std::to_string(r) + " has " +
                                        std::to_string(tokens.size()) + " cells, needs " + std::to_string(width));
        auto& row = picture.rows.emplace_back();
        for (std::string_view token : tokens) {
            if (token == ".")
                row.emplace_back();
            else
                row.emplace_back(PictureCell::Parse(token));
        }
    }
    return picture;
}

// Each place gets its own copy of `cell`, so one can be changed later without touching the rest.
// Three rows of 4 columns make 4 + 3 + 4 = 11 cells.
BoardPicture BoardPicture::Filled(int rows, int columns, const PictureCell& cell) {
    return Make(rows, columns, [&](int, int) { return std::optional<PictureCell>(cell); });
}

// Each row ends in a newline, the last one too, which matters when comparing with a literal. Parse
// drops the indent and the final blank line, so the output reads back unless it holds a "*".
std::string BoardPicture::ToString() const {
    std::string out;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (r % 2) out += ' ';
        for (size_t c = 0; c < rows[r].size(); ++c) {
            if (c) out += ' ';
            out += rows[r][c] ? rows[r][c]->ToString() : ".";
        }
        out += '\n';
    }
    return out;
}

// Reads what the bubble is from its class first and its Type second. A line blast's direction is
// not copied into the cell; StateOf reports that instead.
PictureCell BoardPicture::CellOf(const Vorrendal::Bubble& bubble) {
    PictureCell cell;
    cell.web = bubble.hasSpiderWeb;
    cell.wings = bubble.isFlyingBubble;
    if (const auto* colour = dynamic_cast<const Vorrendal::ColorBubble*>(&bubble)) {
        // A chameleon is itself a ColorBubble, so it has to be picked out inside this branch or it
        // would print as a plain colour.
        const bool chameleon = dynamic_cast<const Vorrendal::BlockerChameleonBubble*>(&bubble) != nullptr;
        cell.kind = chameleon ? PictureKind::Chameleon : PictureKind::Colour;
        // The chameleon's present colour is replaced by a fixed one, so cells of two chameleons do
        // not differ by a colour the picture never shows.
        cell.colour = chameleon ? ColorBubbleType::Red : colour->Type;
        cell.cover = colour->CoverType;
        return cell;
    }
    if (const auto* special = dynamic_cast<const Vorrendal::SpecialBubble*>(&bubble)) {
        cell.kind = PictureKind::Special;
        cell.special = special->Type;
        return cell;
    }
    // The remaining kinds take no web or wings in a picture. Without this reset an iron bubble
    // with the flag set would print as "Iw", which Parse refuses.
    cell.web = false;
    cell.wings = false;
    if (dynamic_cast<const Vorrendal::CollectableBubble*>(&bubble)) {
        cell.kind = PictureKind::Recipe;
    } else if (const auto* blocker = dynamic_cast<const Vorrendal::BlockerBubble*>(&bubble)) {
        if (blocker->Type == BlockerBubbleType::IronBubble)
            cell.kind = PictureKind::Iron;
        else if (blocker->Type == BlockerBubbleType::SpiderWeb)
            cell.kind = PictureKind::Web;
        else
            cell.kind = PictureKind::Unknown;
    } else {
        cell.kind = PictureKind::Unknown;
    }
    return cell;
}

BoardPicture BoardPicture::FromLevel(const Vorrendal::Level& level) {
    // Make asks for one cell less in odd rows. A place without a bubble becomes an empty optional
    // and prints as ".".
    return Make(level.Rows, level.Columns, [&](int r, int c) -> std::optional<PictureCell> {
        if (const Vorrendal::Bubble* b = level.GetTile(r, c)) return CellOf(*b);
        return std::nullopt;
    });
}

std::string BoardPicture::Print(const Vorrendal::Level& level) { return FromLevel(level).ToString(); }

// The direction is filled in for a line blast alone; for other specials it keeps the default of
// SpecialState.
SpecialState StateOf(const Vorrendal::SpecialBubble& special) {
    SpecialState state;
    state.resolved = special.isResolved;
    if (const auto* blast = dynamic_cast<const Vorrendal::SBDirectionalLineBlast*>(&special))
        state.direction = static_cast<int>(blast->currentDirection);
    return state;
}

WingsState StateOf(const Vorrendal::BlockerFlyingBubble& wings) {
    WingsState state;
    state.waiting = wings.shouldFlyToNewLocation;
    state.flying = wings.isFlyingToNewLocation;
    // The target cell is copied during a flight only. Wings that wait or rest report the default
    // row and column, not the target of an earlier flight.
    if (state.flying) {
        state.row = wings.currentFinalPosition.Row;
        state.column = wings.currentFinalPosition.Column;
    }
    return state;
}

// Looks at direct children only and returns the first wings found, or null if the bubble has none.
// HandBoard::MakeBubble attaches its wings as such a child.
Vorrendal::BlockerFlyingBubble* WingsOf(const Vorrendal::Bubble& bubble) {
    for (engine::GameObject* child : bubble.GetGameObject()->Children())
        if (auto* wings = child->GetComponent<Vorrendal::BlockerFlyingBubble>()) return wings;
    return nullptr;
}

// Rows overlap, so the first counts a full tile and each further one adds just the row offset; a
// single row is exactly one tile high. The width is that of the even rows: 8 columns of tile 1
// give 8.
Vorrendal::ScreenLayoutInfo LayoutFor(int rows, int columns, float tile) {
    Vorrendal::ScreenLayoutInfo layout;
    layout.TileWidth = tile;
    layout.TileHeight = tile;
    layout.TotalWidth = tile * static_cast<float>(columns);
    const float rowHeight = Vorrendal::LevelUtils::getHeightOffset(tile, tile * 0.5f);
    layout.TotalHeight = tile + rowHeight * static_cast<float>(rows - 1);
    return layout;
}

namespace {

// Needs a current world. It returns the component rather than the object, so callers can set its
// fields straight away.
template <class Kind> Kind* Made(const char* name) {
    return engine::World::Current().CreateObject(name)->AddComponent<Kind>();
}

Vorrendal::SpecialBubble* MakeSpecial(SpecialBubbleType type) {
    Vorrendal::SpecialBubble* special = nullptr;
    switch (type) {
    case SpecialBubbleType::Bomb: special = Made<Vorrendal::SBBomb>("Bomb"); break;
    case SpecialBubbleType::HorizontalBomb: special = Made<Vorrendal::SBHorizontalBomb>("HorizontalBomb"); break;
    case SpecialBubbleType::DirectionalLineBlast:
        special = Made<Vorrendal::SBDirectionalLineBlast>("DirectionalLineBlast");
        break;
    case SpecialBubbleType::FireCrackers: special = Made<Vorrendal::SBFireCracker>("FireCrackers"); break;
    case SpecialBubbleType::TintBomb: special = Made<Vorrendal::SBTintBomb>("TintBomb"); break;
    case SpecialBubbleType::ColorBomb: special = Made<Vorrendal::SBColorBomb>("ColorBomb"); break;
    }
    // The bare component was not set up by the factory, so its Type is written here. CellOf reads
    // this field when the board is printed.
    special->Type = type;
    return special;
}

}  // namespace

// Makes bubbles without pools or factory and throws for kinds that cannot be made that way. Row,
// column, parent and position are left to the caller.
Vorrendal::Bubble* HandBoard::MakeBubble(const PictureCell& cell) {
    Vorrendal::Bubble* bubble = nullptr;
    switch (cell.kind) {
    case PictureKind::Colour: {
        auto* colour = Made<Vorrendal::ColorBubble>("ColorBubble");
        colour->Type = cell.colour;
        colour->CoverType = cell.cover;
        bubble = colour;
        break;
    }
    case PictureKind::Chameleon: {
        auto* chameleon = Made<Vorrendal::BlockerChameleonBubble>("Chameleon");
        chameleon->CoverType = cell.cover;
        bubble = chameleon;
        break;
    }
    case PictureKind::Iron: bubble = Made<Vorrendal::BlockerBubble>("IronBubble"); break;
    case PictureKind::Web: {
        auto* web = Made<Vorrendal::BlockerSpiderWeb>("SpiderWeb");
        web->Type = BlockerBubbleType::SpiderWeb;
        bubble = web;
        break;
    }
    case PictureKind::Recipe: bubble = Made<Vorrendal::CollectableBubble>("Recipe"); break;
    case PictureKind::Special: bubble = MakeSpecial(cell.special); break;
    // The cell names a random kind and no colour. Use ToLevelInfo with PictureBoard::Build for
    // such pictures.
    case PictureKind::Random: throw std::invalid_argument("Random tiles need the factory: " + cell.ToString());
    case PictureKind::Unknown: throw std::invalid_argument("A picture cell of no known kind");
    }
    bubble->hasSpiderWeb = cell.web;
    bubble->isFlyingBubble = cell.wings;
    if (cell.wings) {
        // Wings are an object of their own, tied to the bubble in two ways: attachedBubble leads
        // from wings to bubble, and the parent link lets WingsOf find them from the bubble.
        auto* wings = Made<Vorrendal::BlockerFlyingBubble>("Wings");
        wings->Type = BlockerBubbleType::FlyingBubble;
        wings->attachedBubble = bubble;
        wings->GetGameObject()->SetParent(bubble->GetGameObject(), false);
    }
    return bubble;
}

Vorrendal::Bubble* HandBoard::At(int row, int column) const { return level->GetTile(row, column); }

// The top line must be in place before the first bubble, because each bubble's position is worked
// out from it. Random and unknown cells make the build throw.
HandBoard HandBoard::Build(const BoardPicture& picture) {
    engine::World& world = engine::World::Current();
    HandBoard board;
    board.level = std::make_shared<Vorrendal::Level>(picture.Rows(), picture.Columns);
    board.layout = LayoutFor(picture.Rows(), picture.Columns);
    board.grid = world.CreateObject("BubbleGrid");
    board.topLine = world.CreateObject("TopLine", board.grid);
    // Row 0 hangs 0.11 + h/2 below the line, so the line at 0.11 puts row 0's centre at -h/2.
    board.topLine->SetLocalPosition({0, 0.11f, 0});
    board.level->topLine = board.topLine;
    for (int r = 0; r < picture.Rows(); ++r) {
        for (int c = 0; c < static_cast<int>(picture.rows[static_cast<size_t>(r)].size()); ++c) {
            const auto& cell = picture.At(r, c);
            // An empty cell makes no object, and its entry in Tiles stays as the new Level left
            // it.
            if (!cell) continue;
            Vorrendal::Bubble* bubble = MakeBubble(*cell);
            bubble->GetGameObject()->SetParent(board.grid, false);
            bubble->GetGameObject()->SetPosition(
                Vorrendal::LevelUtils::getGamePositionFromGridPosition(r, c, board.layout, board.topLine));
            // Where a bubble sits is kept twice, in its own Row and Column and in the level's
            // Tiles. The two must agree, so change them together.
            bubble->Row = r;
            bubble->Column = c;
            board.level->Tiles[static_cast<size_t>(r)][static_cast<size_t>(c)] = bubble;
        }
    }
    return board;
}

// ---- Records ----

namespace {

// Gives the record tile for one cell. The direction of a line blast is not carried over, as no
// tile field is set for it here; PictureBoard::Build takes it from the picture.
std::shared_ptr<Vorrendal::TileInfo> TileOf(const PictureCell& cell) {
    std::shared_ptr<Vorrendal::TileInfo> tile;
    switch (cell.kind) {
    case PictureKind::Colour:
    case PictureKind::Chameleon: {
        auto t = std::make_shared<Vorrendal::BubbleTileInfo>();
        t->Type = cell.colour;
        t->CoverType = cell.cover;
        // In a record a chameleon is a colour tile with a flag, not a tile class of its own.
        t->hasChameleon = cell.kind == PictureKind::Chameleon;
        tile = t;
        break;
    }
    case PictureKind::Random: {
        auto t = std::make_shared<Vorrendal::RandomBubbleTileInfo>();
        // The cell already counts from 0, so "?1" becomes the random type with value 0.
        t->Type = static_cast<Vorrendal::RandomBubbleType>(cell.random);
        t->CoverType = cell.cover;
        tile = t;
        break;
    }
    case PictureKind::Iron:
    case PictureKind::Web: {
        auto t = std::make_shared<Vorrendal::BlockerTileInfo>();
        t->BubbleType = cell.kind == PictureKind::Iron ? BlockerBubbleType::IronBubble : BlockerBubbleType::SpiderWeb;
        tile = t;
        break;
    }
    case PictureKind::Recipe: tile = std::make_shared<Vorrendal::CollectableTileInfo>(); break;
    case PictureKind::Special: {
        auto t = std::make_shared<Vorrendal::BoosterTileInfo>();
        t->BubbleType = cell.special;
        tile = t;
        break;
    }
    case PictureKind::Unknown: throw std::invalid_argument("A picture cell of no known kind has no tile");
    }
    // These flags belong to the base class and are set for each kind. The parser has already
    // refused web and wings on iron, web and recipe cells.
    tile->hasSpiderWeb = cell.web;
    tile->isFlyingBubble = cell.wings;
    return tile;
}

// The reverse of TileOf, but it accepts more: records can spell a chameleon in three ways, as a
// flagged colour tile, a flagged random tile or a blocker tile, and each becomes the same kind of
// cell.
PictureCell CellOfTile(const Vorrendal::TileInfo& tile) {
    PictureCell cell;
    // Only colour and booster tiles hand web and wings on; the picture shows what the board gets.
    auto overlays = [&] {
        cell.web = tile.hasSpiderWeb;
        cell.wings = tile.isFlyingBubble;
    };
    if (const auto* t = dynamic_cast<const Vorrendal::BubbleTileInfo*>(&tile)) {
        cell.kind = t->hasChameleon ? PictureKind::Chameleon : PictureKind::Colour;
        // A flagged tile's colour is left out, so chameleon cells compare equal whatever colour
        // their record names.
        if (!t->hasChameleon) cell.colour = t->Type;
        cell.cover = t->CoverType;
        overlays();
    } else if (const auto* r = dynamic_cast<const Vorrendal::RandomBubbleTileInfo*>(&tile)) {
        cell.kind = r->hasChameleon ? PictureKind::Chameleon : PictureKind::Random;
        if (!r->hasChameleon) cell.random = static_cast<int>(r->Type);
        cell.cover = r->CoverType;
        overlays();
    } else if (const auto* b = dynamic_cast<const Vorrendal::BlockerTileInfo*>(&tile)) {
        switch (b->BubbleType) {
        case BlockerBubbleType::IronBubble: cell.kind = PictureKind::Iron; break;
        case BlockerBubbleType::SpiderWeb: cell.kind = PictureKind::Web; break;
        case BlockerBubbleType::Chameleon: cell.kind = PictureKind::Chameleon; break;
        // Wings as a tile by themselves have no bubble to sit on and no token, so they show as
        // "*".
        case BlockerBubbleType::FlyingBubble: cell.kind = PictureKind::Unknown; break;
        }
    } else if (const auto* sp = dynamic_cast<const Vorrendal::BoosterTileInfo*>(&tile)) {
        cell.kind = PictureKind::Special;
        cell.special = sp->BubbleType;
        overlays();
    } else if (dynamic_cast<const Vorrendal::CollectableTileInfo*>(&tile)) {
        cell.kind = PictureKind::Recipe;
    } else {
        cell.kind = PictureKind::Unknown;
    }
    return cell;
}

}  // namespace

std::shared_ptr<Vorrendal::LevelInfo> BoardPicture::ToLevelInfo(std::vector<ColorBubbleType> colours) const {
    auto info = std::make_shared<Vorrendal::LevelInfo>();
    // A picture holds none of these numbers, so each record gets the same fixed ones. A test that
    // depends on the shots or the star scores should set them on the result.
    info->Number = 1;
    info->Rows = Rows();
    info->Columns = Columns;
    info->NumBubbles = 30;
    info->Star1Score = 1;
    info->Star2Score = 2;
    info->Star3Score = 3;
    for (const auto& row : rows) {
        auto& levelRow = info->Tiles.emplace_back();
        for (const auto& cell : row) {
            // An empty cell becomes a null tile instead of being left out, so later tiles keep
            // their column.
            levelRow.Tiles.push_back(cell ? TileOf(*cell) : nullptr);
        }
    }
    // With no colours given, the list is taken from the picture in the order they first appear,
    // row by row: "G R G" gives Green, Red. Chameleon and random cells add nothing. A given list
    // is used as it stands, even if the board shows other colours.
    if (colours.empty()) {
        for (const auto& row : rows)
            for (const auto& cell : row)
                if (cell && cell->kind == PictureKind::Colour &&
                    std::find(info->AvailableColors.begin(), info->AvailableColors.end(), cell->colour) ==
                        info->AvailableColors.end())
                    info->AvailableColors.push_back(cell->colour);
        // A board of specials or blockers names no colour at all, and the list must not stay
        // empty.
        if (info->AvailableColors.empty()) info->AvailableColors.push_back(ColorBubbleType::Red);
    } else {
        info->AvailableColors = std::move(colours);
    }
    return info;
}

// Throws when the record has fewer rows or cells than its Rows and Columns promise. Cells beyond
// the width of a row are ignored.
BoardPicture BoardPicture::FromLevelInfo(const Vorrendal::LevelInfo& info) {
    return Make(info.Rows, info.Columns, [&](int r, int c) -> std::optional<PictureCell> {
        const auto& tiles = info.Tiles.at(static_cast<size_t>(r)).Tiles;
        if (static_cast<size_t>(c) >= tiles.size())
            throw std::invalid_argument("Record row " + std::to_string(r) + " is too short");
        if (const auto& tile = tiles[static_cast<size_t>(c)]) return CellOfTile(*tile);
        return std::nullopt;
    });
}

// ---- Boards built through the factory ----

namespace {

// The level screen measures the tile from a red bubble's collider: 2 r x 0.94, to 3 decimals.
float MeasureTile(Vorrendal::BubblePool& pools) {
    Vorrendal::ObjectPool* red = pools.GetColorBubblePool(ColorBubbleType::Red);
    engine::GameObject* bubble = red ? red->GetObject() : nullptr;
    const auto* collider = bubble ? bubble->GetComponent<engine::CircleCollider2D>() : nullptr;
    // No red pool, no object from the pool and no collider on the object all end here.
    if (!collider) throw std::logic_error("The red bubble template has no circle collider");
    const float tile = Vorrendal::TileSizeFromRadius(collider->Radius());
    // The bubble was only borrowed for measuring. Returning it leaves the pool as full as before
    // the board is built.
    red->ReturnObject(bubble);
    return tile;
}

// As the start popup does, so the attempt reads this record's colours in their order.
void StoreColourOrder(const std::vector<ColorBubbleType>& colours) {
    engine::PrefsStore& store = engine::PrefsStore::Current();
    // The count has its own key and colour i is stored under ColorKey(i). A shorter list leaves
    // the higher keys of a longer one behind, and the count marks where the list ends.
    store.SetInt(Vorrendal::BubbleFactory::kColorCountKey, static_cast<int32_t>(colours.size()));
    for (size_t i = 0; i < colours.size(); ++i)
        store.SetInt(Vorrendal::BubbleFactory::ColorKey(static_cast<int>(i)), static_cast<int32_t>(colours[i]));
}

// x and y are the centre of the wall, so half its thickness lies on either side of x and the
// caller has to allow for that.
engine::GameObject* MakeWall(const char* name, float x, float y) {
    engine::GameObject* wall = engine::World::Current().CreateObject(name);
    wall->SetPosition({x, y, 0});
    wall->AddComponent<Vorrendal::Sidewalls>();
    auto* box = wall->AddComponent<engine::BoxCollider2D>();
    box->SetSize({PictureBoard::kWallThickness, PictureBoard::kWallHeight});
    box->SetLayer("Wall");
    return wall;
}


}  // namespace

// The fall anchors under a grid whose lowest cell is `bottom`, as the level screen lays them out.
Vorrendal::BubbleFallHelper* MakeFallHelper(float bottom, engine::GameObject* leftWall, engine::GameObject* rightWall) {
    Vorrendal::BubbleFallHelper* helper = Vorrendal::BubbleFallHelper::Create(leftWall, rightWall);
    // Each anchor is measured from this line. With bottom at -10 the line is at -11, the primary
    // pivot at -12.5, the secondary and tertiary at -14 and the collection pivot with its animator
    // at -14.5.
    const float line = bottom - 1.0f;
    helper->bottomLinePivot->SetPosition({0, line, 0});
    helper->primaryPivot->SetPosition({0, line - 1.5f, 0});
    helper->secondaryPivot->SetPosition({0.6f, line - 3.0f, 0});
    helper->tertiaryPivot->SetPosition({-0.6f, line - 3.0f, 0});
    helper->collectionPivot->SetPosition({0, line - 3.5f, 0});
    helper->animator->GetGameObject()->SetPosition({0, line - 3.5f, 0});
    return helper;
}

Vorrendal::Bubble* PictureBoard::At(int row, int column) const { return level->GetTile(row, column); }

// Build only records the directions, so the blasts do not point as the picture says until this is
// called. It can be called again to turn them back.
void PictureBoard::ApplyDirections() const {
    for (const Direction& d : directions) {
        Vorrendal::SBDirectionalLineBlast* blast = d.blast.Get();
        // The handle comes back null once the blast is gone, so the call is still valid after some
        // of them have been used up.
        if (!blast) continue;
        blast->updateCurrentDirection(static_cast<Vorrendal::SBDirectionalLineBlast::Direction>(d.direction));
        if (engine::GameObject* arrow = blast->GOArrow.Get()) {
            // A turn still running on the arrow would overwrite the rotation set on the next line,
            // so it is stopped first.
            engine::Tween::KillTweensOf(arrow);
            arrow->SetRotationZ(Vorrendal::SBDirectionalLineBlast::AngleOf(blast->currentDirection));
        }
    }
}

// Builds a board from a record in a fixed order: pools, wiring, tile size, bubbles, top line,
// walls, then the game logic. `picture` may be null and serves only to look up line blast
// directions.
PictureBoard PictureBoard::Build(std::shared_ptr<Vorrendal::LevelInfo> info, const BoardPicture* picture) {
    using Vorrendal::LevelUtils;
    engine::World& world = engine::World::Current();
    PictureBoard board;
    board.levelInfo = info;

    board.pools = engine::Templates::Load(Vorrendal::BubblePool::kPoolsTemplate).Instantiate();
    if (!board.pools) throw std::logic_error("No pools template");
    // MeasureTile takes a bubble from the red pool further down, so the pools must be filled by
    // then.
    for (Vorrendal::ObjectPool* pool : board.pools->GetComponentsInChildren<Vorrendal::ObjectPool>(true))
        pool->Initialize();
    board.bubblePool = board.pools->GetComponentInChildren<Vorrendal::BubblePool>();
    board.fxPool = board.pools->GetComponentInChildren<Vorrendal::FxPool>();
    board.screen = world.CreateObject("GameScreen");
    board.logic = board.screen->AddComponent<Vorrendal::GameLogic>();
    board.factory = board.screen->AddComponent<Vorrendal::BubbleFactory>();
    Vorrendal::WireLevel(
        {.logic = board.logic, .factory = board.factory, .bubblePool = board.bubblePool, .fxPool = board.fxPool});

    const float tile = MeasureTile(*board.bubblePool);
    board.layout = LayoutFor(info->Rows, info->Columns, tile);
    board.level = std::make_shared<Vorrendal::Level>(info->Rows, info->Columns);
    Vorrendal::Level& level = *board.level;
    // The stored colours must belong to this record before the factory is prepared for it;
    // otherwise those of an earlier board would still be in the store.
    StoreColourOrder(info->AvailableColors);
    board.factory->PreLevelInitialize(info);

    board.grid = world.CreateObject("BubbleGrid");
    // One position for each place in the grid, empty ones included. The bubbles below are placed
    // from this table, and the same table goes to the game logic.
    std::vector<std::vector<engine::Vec2>> tilePositions;
    for (int r = 0; r < level.Rows; ++r) {
        auto& positions = tilePositions.emplace_back();
        const int width = (r & 1) ? level.oddWidth : level.evenWidth;
        for (int c = 0; c < width; ++c) positions.push_back(LevelUtils::getBubbleGridPosition(r, c, board.layout).XY());
    }
    for (int r = 0; r < level.Rows; ++r) {
        const auto& tiles = info->Tiles.at(static_cast<size_t>(r)).Tiles;
        const int width = (r & 1) ? level.oddWidth : level.evenWidth;
        // A record row that is too short leaves its last places empty, whereas FromLevelInfo
        // throws for the same record.
        for (int c = 0; c < width && c < static_cast<int>(tiles.size()); ++c) {
            engine::GameObject* object = board.factory->CreateBubble(tiles[static_cast<size_t>(c)]);
            // A tile that yields no object leaves its place in the grid empty.
            if (!object) continue;
            auto* bubble = object->GetComponent<Vorrendal::Bubble>();
            object->SetParent(board.grid, false);
            object->SetLocalPosition(engine::Vec3(tilePositions[static_cast<size_t>(r)][static_cast<size_t>(c)]));
            level.Tiles[static_cast<size_t>(r)][static_cast<size_t>(c)] = bubble;
            bubble->Row = r;
            bubble->Column = c;
            // The overlays come last, when the bubble already has its parent, position, row and
            // column.
            if (bubble->hasSpiderWeb) board.factory->AddSpiderWeb(bubble);
            if (bubble->isFlyingBubble) {
                board.factory->AddFlyingWings(bubble);
                level.containsFlyingBubbles = true;
            }
            // The record cannot tell the direction, so it is looked up in the picture at the same
            // row and column. The size checks allow a picture smaller than the record.
            if (picture && static_cast<size_t>(r) < picture->rows.size() &&
                static_cast<size_t>(c) < picture->rows[static_cast<size_t>(r)].size())
                if (const auto& cell = picture->At(r, c); cell && cell->direction >= 0)
                    if (auto* blast = dynamic_cast<Vorrendal::SBDirectionalLineBlast*>(bubble))
                        board.directions.push_back({blast, cell->direction});
        }
    }

    // The line sits 0.11 plus half a tile above the first bubble of row 0 (the grid's top if none).
    float topRowHeight = 0;
    for (int c = 0; c < level.evenWidth; ++c)
        if (Vorrendal::Bubble* b = level.GetTile(0, c)) {
            topRowHeight = b->GetGameObject()->Position().y;
            break;
        }
    board.topLine = world.CreateObject("TopLine", board.grid);
    // The line is created after the bubbles, so it has to be moved ahead of them among the grid's
    // children.
    board.topLine->SetAsFirstSibling();
    // With a tile height of 1 and row 0 at y = 0 the line lands at 0.61. For a row 0 at -0.5 it
    // would be 0.11, the height HandBoard uses.
    board.topLine->SetLocalPosition({0, topRowHeight + board.layout.TileHeight * 0.5f + 0.11f, 0});
    board.topLine->AddComponent<engine::SpriteRenderer>()->SetSprite("board/TopLine");
    board.topLine->AddComponent<Vorrendal::TopBound>()->refSpriteBranch = "board/TopLineBranch";
    // Two wall thicknesses are added on each side, so the line covers both walls and reaches one
    // thickness past their outer faces.
    board.topLine->AddComponent<engine::BoxCollider2D>()->SetSize(
        {board.layout.TotalWidth + 4 * kWallThickness, 0.1f});

    const float topY = board.topLine->Position().y;
    // Half a thickness beyond the board's edge puts each inner face exactly on the edge: a board 8
    // wide has them at -4 and 4.
    const float wallX = board.layout.TotalWidth * 0.5f + kWallThickness * 0.5f;
    board.leftWall = MakeWall("LeftWall", -wallX, topY);
    board.rightWall = MakeWall("RightWall", wallX, topY);
    // The bottom passed in is one tile below the board's height measured from the line. With the
    // line at 0.61, a height of 5 and a tile of 1, that is -5.39.
    board.fallHelper =
        MakeFallHelper(topY - board.layout.TotalHeight - board.layout.TileHeight, board.leftWall, board.rightWall);

    level.topLine = board.topLine;
    // By now the level holds its bubbles and its top line. tilePositions is moved away here and
    // must not be used afterwards.
    board.logic->SetGameInfo(board.level, info, tile, tile, board.layout.TotalWidth, board.layout.TotalHeight,
                             std::move(tilePositions), board.topLine);
    // Runs last, because it is given the finished level and the logic already knows the board.
    board.factory->PostTurnSetup(level);
    return board;
}

}  // namespace testing_support
