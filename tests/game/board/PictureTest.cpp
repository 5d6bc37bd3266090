/*
 * Checks the text form of a board in both directions: tokens to cells, whole pictures to level
 * records, and built boards back to text. Parsing comes first in nearly every test, and most
 * results are compared as printed text, so a parser and a printer that disagree show up as a
 * string difference. The token and layout tests pin down the grammar that the record and live grid
 * tests below then take for granted. Rows alternate in width: the first sets the column count and
 * each odd row, counted from zero, holds one cell fewer.
 */
#include "tests/support/BoardPicture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/board/BlockerFlyingBubble.h"
#include "game/board/Bubble.h"
#include "game/board/Level.h"
#include "game/board/LevelInfo.h"
#include "game/board/TileInfo.h"
#include "tests/support/TestRig.h"

namespace {

using namespace Vorrendal;
using testing_support::BoardPicture;
using testing_support::HandBoard;
using testing_support::PictureCell;
using testing_support::PictureKind;
using testing_support::TestRig;

// Gives the message as a value so that a table can list refusals beside accepted input. Only
// std::invalid_argument is caught; another exception type leaves the helper and fails the test.
std::string ErrorOf(const std::function<void()>& parse) {
    try {
        parse();
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    // A case can name this text as its reason when the input has to parse.
    return "(no error)";
}

// ---- Tokens ----

TEST(PictureTokens, EveryTokenReadsAsItsCellAndPrintsBack) {
    struct Case {
        const char* token;
        // Members that an initialiser leaves out keep their defaults, so a row states just what
        // its token sets.
        PictureCell cell;
    };
    using K = PictureKind;
    // Random numbers are written from one and stored from zero: ?1 is 0 and ?10 is 9. A letter's
    // meaning depends on its place: the c in Sc picks the colour bomb, while the c in Bcw is a
    // cloud cover.
    const Case cases[] = {
        {"R", {.kind = K::Colour, .colour = ColorBubbleType::Red}},
        {"G", {.kind = K::Colour, .colour = ColorBubbleType::Green}},
        {"B", {.kind = K::Colour, .colour = ColorBubbleType::Blue}},
        {"P", {.kind = K::Colour, .colour = ColorBubbleType::Purple}},
        {"Y", {.kind = K::Colour, .colour = ColorBubbleType::Yellow}},
        {"?1", {.kind = K::Random, .random = 0}},
        {"?10", {.kind = K::Random, .random = 9}},
        {"C", {.kind = K::Chameleon}},
        {"I", {.kind = K::Iron}},
        {"W", {.kind = K::Web}},
        {"K", {.kind = K::Recipe}},
        {"Sb", {.kind = K::Special, .special = SpecialBubbleType::Bomb}},
        {"Sh", {.kind = K::Special, .special = SpecialBubbleType::HorizontalBomb}},
        {"Sd", {.kind = K::Special, .special = SpecialBubbleType::DirectionalLineBlast}},
        {"Sf", {.kind = K::Special, .special = SpecialBubbleType::FireCrackers}},
        {"St", {.kind = K::Special, .special = SpecialBubbleType::TintBomb}},
        {"Sc", {.kind = K::Special, .special = SpecialBubbleType::ColorBomb}},
        {"Ri", {.kind = K::Colour, .colour = ColorBubbleType::Red, .cover = CoverType::Ice}},
        {"Bcw", {.kind = K::Colour, .colour = ColorBubbleType::Blue, .cover = CoverType::Cloud, .web = true}},
        {"Ycwf",
         {.kind = K::Colour, .colour = ColorBubbleType::Yellow, .cover = CoverType::Cloud, .web = true, .wings = true}},
        {"?3c", {.kind = K::Random, .random = 2, .cover = CoverType::Cloud}},
        {"Ciw", {.kind = K::Chameleon, .cover = CoverType::Ice, .web = true}},
        // The second f is wings on fire crackers.
        {"Sff", {.kind = K::Special, .special = SpecialBubbleType::FireCrackers, .wings = true}},
        {"Scw", {.kind = K::Special, .special = SpecialBubbleType::ColorBomb, .web = true}},
        // A line blast's direction comes right after its letters.
        {"Sd3", {.kind = K::Special, .special = SpecialBubbleType::DirectionalLineBlast, .direction = 3}},
        {"Sd0wf",
         {.kind = K::Special, .special = SpecialBubbleType::DirectionalLineBlast, .web = true, .wings = true,
          .direction = 0}},
    };
    for (const Case& c : cases) {
        // The two checks are separate so that a fault in the parser and one in the printer can be
        // told apart. The second works only for tokens spelled in printing order: cover, then web,
        // then wings.
        EXPECT_EQ(PictureCell::Parse(c.token), c.cell) << c.token;
        EXPECT_EQ(c.cell.ToString(), c.token) << c.token;
    }
    // Suffixes may come in any order; they print in one.
    EXPECT_EQ(PictureCell::Parse("Rfwi").ToString(), "Riwf");
}

// A refusal has to say why, so each row names a fragment of the message and not just the fact of
// an error.
TEST(PictureTokens, TokensThatMeanNothingAreRefusedWithTheirReason) {
    struct Case {
        const char* token;
        const char* reason;
    };
    // Neighbouring rows differ in which rule they break. Rii repeats one suffix, while Ric has two
    // different covers. Sd6 is a direction out of range, but in Sd33 the first 3 is already the
    // direction, so the second is read as a suffix.
    const Case cases[] = {
        {"X", "unknown kind"},
        {"r", "unknown kind"},
        {"?", "?1 to ?10"},
        {"?0", "?1 to ?10"},
        {"?11", "?1 to ?10"},
        {"S", "Sb Sh Sd Sf St Sc"},
        {"Sx", "Sb Sh Sd Sf St Sc"},
        {"Rx", "unknown suffix"},
        {"Rii", "twice"},
        {"Ric", "one cover"},
        {"Ii", "take a cover"},
        {"Sbi", "take a cover"},
        {"Kc", "take a cover"},
        {"Iw", "take a web"},
        {"Ww", "take a web"},
        {"Kf", "take wings"},
        {"Sb3", "only a line blast takes a direction"},
        {"Sd6", "directions are 0 to 5"},
        {"Sd33", "unknown suffix"},
    };
    for (const Case& c : cases) {
        const std::string error = ErrorOf([&] { PictureCell::Parse(c.token); });
        EXPECT_THAT(error, ::testing::HasSubstr(c.reason)) << c.token;
        // The quotes make the whole token part of the match; a message naming just the offending
        // letter would not pass.
        EXPECT_THAT(error, ::testing::HasSubstr(std::string("'") + c.token + "'"));
    }
}

// ---- Layout ----

TEST(PictureLayout, IndentsSpacesAndBlankLinesDoNotMatter) {
    // The printed form has one space between cells, one space before each odd row and a line end
    // after the last row too.
    const char* canonical = "R G .\n . B\nY ?2 Ri\n";
    // The variants cover blank lines around the picture, a shared indent, a lost odd-row indent, a
    // tab, Windows line ends and no final line end. Rows are told apart by order, not by their
    // indent.
    for (const char* text : {
             "R G .\n . B\nY ?2 Ri\n",
             "\n\n   R G .\n    . B\n   Y ?2 Ri\n  \n",
             "R   G .\n. B\nY\t?2 Ri",
             "R G .\r\n . B\r\nY ?2 Ri\r\n",
         }) {
        const BoardPicture picture = BoardPicture::Parse(text);
        // Columns is the width of an even row; the middle row here has two cells.
        EXPECT_EQ(picture.Columns, 3);
        EXPECT_EQ(picture.Rows(), 3);
        EXPECT_EQ(picture.ToString(), canonical) << text;
    }
}

TEST(PictureLayout, RowsOfTheWrongWidthAreRefused) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // Row numbers in the messages count from zero. With two columns an odd row needs 1 cell, so a
    // second row of two is refused; with three columns row 2 needs 3. A single column would leave
    // odd rows with no cell at all.
    const Case cases[] = {
        {"", "no rows"},
        {"\n  \n", "no rows"},
        {"R", "at least 2 cells"},
        {"R G\n R G", "row 1 has 2 cells, needs 1"},
        {"R G G\n R G\nR G", "row 2 has 2 cells, needs 3"},
        {"R G\n R\nR G\n", "(no error)"},
    };
    for (const Case& c : cases)
        EXPECT_THAT(ErrorOf([&] { BoardPicture::Parse(c.text); }), ::testing::HasSubstr(c.reason)) << c.text;
}

// ---- Records ----

constexpr const char* kEveryKind = R"(
R G B P Y ?1
 Ri Bc Gw Yf ?10c
C Ciw I W K Sb
 Sh Sd Sf St Sc
Scwf Sbw . . . .
)";

TEST(PictureRecords, APictureBecomesTheTilesOfItsKinds) {
    const auto info = BoardPicture::Parse(kEveryKind).ToLevelInfo();
    EXPECT_EQ(info->Rows, 5);
    EXPECT_EQ(info->Columns, 6);
    ASSERT_EQ(info->Tiles.size(), 5u);
    // The raw pointer is borrowed from info and is good only while info lives. Indices follow the
    // picture: (1, 4) is the fifth token of the second row.
    auto tile = [&](int r, int c) { return info->Tiles[static_cast<size_t>(r)].Tiles[static_cast<size_t>(c)].get(); };

    const auto* ice = dynamic_cast<const BubbleTileInfo*>(tile(1, 0));
    ASSERT_NE(ice, nullptr);
    EXPECT_EQ(ice->Type, ColorBubbleType::Red);
    EXPECT_EQ(ice->CoverType, CoverType::Ice);
    EXPECT_FALSE(ice->hasChameleon);

    // The written 10 comes out as Random10, although the parsed cell holds 9.
    const auto* random = dynamic_cast<const RandomBubbleTileInfo*>(tile(1, 4));
    ASSERT_NE(random, nullptr);
    EXPECT_EQ(random->Type, RandomBubbleType::Random10);
    EXPECT_EQ(random->CoverType, CoverType::Cloud);

    // A chameleon is an ordinary bubble tile with a flag, not a blocker tile, so it can carry a
    // cover and a web.
    const auto* chameleon = dynamic_cast<const BubbleTileInfo*>(tile(2, 1));
    ASSERT_NE(chameleon, nullptr);
    EXPECT_TRUE(chameleon->hasChameleon);
    EXPECT_TRUE(chameleon->hasSpiderWeb);

    // W is a web filling a cell of its own and becomes a blocker. The suffix w only sets
    // hasSpiderWeb on another tile.
    const auto* web = dynamic_cast<const BlockerTileInfo*>(tile(2, 3));
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->BubbleType, BlockerBubbleType::SpiderWeb);
    EXPECT_NE(dynamic_cast<const CollectableTileInfo*>(tile(2, 4)), nullptr);

    const auto* special = dynamic_cast<const BoosterTileInfo*>(tile(4, 0));
    ASSERT_NE(special, nullptr);
    EXPECT_EQ(special->BubbleType, SpecialBubbleType::ColorBomb);
    EXPECT_TRUE(special->hasSpiderWeb);
    EXPECT_TRUE(special->isFlyingBubble);
    // A dot keeps its place in the row as a null entry, so the columns after it do not shift.
    EXPECT_EQ(tile(4, 2), nullptr);

    // Colours in reading order, unless given.
    EXPECT_EQ(info->AvailableColors, (std::vector<ColorBubbleType>{ColorBubbleType::Red, ColorBubbleType::Green,
                                                                   ColorBubbleType::Blue, ColorBubbleType::Purple,
                                                                   ColorBubbleType::Yellow}));
    // With no plain colour in the picture the list is Red alone, not empty.
    EXPECT_EQ(BoardPicture::Parse("?1 K\n I").ToLevelInfo()->AvailableColors,
              (std::vector<ColorBubbleType>{ColorBubbleType::Red}));
    // A given list replaces the picture's colours; Blue is on the board yet is not added.
    EXPECT_EQ(BoardPicture::Parse("B B\n .").ToLevelInfo({ColorBubbleType::Yellow})->AvailableColors,
              (std::vector<ColorBubbleType>{ColorBubbleType::Yellow}));
}

// Compared as text, so a kind or suffix lost on the way shows. The picture gives no line blast a
// direction, as that would not survive.
TEST(PictureRecords, APictureGoesThroughItsRecordUnchanged) {
    const BoardPicture picture = BoardPicture::Parse(kEveryKind);
    EXPECT_EQ(BoardPicture::FromLevelInfo(*picture.ToLevelInfo()).ToString(), picture.ToString());
}

TEST(PictureRecords, ALineBlastsDirectionStaysOutOfTheRecord) {
    const BoardPicture picture = BoardPicture::Parse("Sd4 R\n .\n");
    EXPECT_EQ(BoardPicture::FromLevelInfo(*picture.ToLevelInfo()).ToString(), "Sd R\n .\n");
}

TEST(PictureRecords, RecordTilesShowWhatTheBoardWouldGet) {
    // Built by hand because these combinations are ones that no picture would write.
    LevelInfo info;
    info.Rows = 1;
    info.Columns = 5;
    // The reference stays good because no further row is added to info.Tiles.
    auto& row = info.Tiles.emplace_back().Tiles;
    auto blocker = [](BlockerBubbleType type, bool web) {
        auto t = std::make_shared<BlockerTileInfo>();
        t->BubbleType = type;
        t->hasSpiderWeb = web;
        return t;
    };
    row.push_back(blocker(BlockerBubbleType::Chameleon, false));  // a chameleon all the same
    row.push_back(blocker(BlockerBubbleType::IronBubble, true));  // blockers take no web
    row.push_back(blocker(BlockerBubbleType::FlyingBubble, false));  // wings need a bubble
    row.push_back(std::make_shared<FixedBubbleTileInfo>());          // a queue tile in a cell
    row.push_back(nullptr);
    EXPECT_EQ(BoardPicture::FromLevelInfo(info).ToString(), "C I * * .\n");
}

// ---- Live grids ----

TEST(PictureOfALevel, AHandMadeBoardPrintsAsItsPicture) {
    // Declared before the board, so it is destroyed after it.
    TestRig rig;
    const char* text = R"(
        R G B P Y
         Ri Bc Gw Yf
        C Ciw I W K
         Sb Sh Sd Sf
        St Sc Scwf . .
    )";
    const HandBoard board = HandBoard::Build(text);
    EXPECT_EQ(BoardPicture::Print(*board.level), BoardPicture::Parse(text).ToString());
}

TEST(PictureOfALevel, OnlyCountedRowsPrintAndUnknownKindsShowAsAStar) {
    TestRig rig;
    // Two columns, so the second row has a single cell, at (1, 0).
    HandBoard board = HandBoard::Build("R R\n .");
    // Wings are an overlay; one stored in a cell is no kind a picture knows.
    auto* wings = rig.World().CreateObject("Wings")->AddComponent<BlockerFlyingBubble>();
    wings->Type = BlockerBubbleType::FlyingBubble;
    board.level->Tiles[1][0] = wings;
    // The same bubble now sits in two cells; the print below must still stop after the two counted
    // rows.
    board.level->Tiles[2][0] = board.level->Tiles[0][0];  // the spare row is not part of the picture
    EXPECT_EQ(BoardPicture::Print(*board.level), "R R\n *\n");
    // The count goes from two rows to four, so the bubble put in the spare row now shows as the R
    // in the third.
    board.level->AddBottomRow();
    EXPECT_EQ(BoardPicture::Print(*board.level), "R R\n *\nR .\n .\n");
}

}  // namespace
