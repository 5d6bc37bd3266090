#pragma once
// Chapter files made of board pictures: each level of chapter 1 is an ASCII picture with its
// shots and mode, written into a test's content folder, so the game loads it through the packed
// chapter loader like shipped content.

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "game/board/ColorBubbleType.h"
#include "tests/support/BoardPicture.h"
#include "tests/support/ContentFixture.h"

namespace testing_support {

struct PictureLevel {
    std::string picture;
    int shots = 30;
    // The record's colours; empty takes the picture's in reading order.
    std::vector<Vorrendal::ColorBubbleType> colours;
    // The goal, the first that applies: a timer level at this speed when it is above 0, a
    // bird-escape level, a level collecting this many recipes, else clearing the board.
    int timerSpeed = 0;
    bool birdEscape = false;
    int collectRecipes = 0;
    std::optional<std::pair<Vorrendal::ColorBubbleType, Vorrendal::ColorBubbleType>> startingPair;
    int star1 = 100, star2 = 200, star3 = 300;

    static PictureLevel Of(std::string picture, int shots = 30) {
        PictureLevel level;
        level.picture = std::move(picture);
        level.shots = shots;
        return level;
    }
};

namespace detail {

// The tile of one picture cell, in the chapter file's form.
inline engine::Json PictureTileJson(const PictureCell& cell) {
    using engine::Json;
    Json tile;
    switch (cell.kind) {
    case PictureKind::Colour:
    case PictureKind::Chameleon:
        tile = Json{{"kind", "BubbleTileInfo"}, {"Type", static_cast<int>(cell.colour)}};
        if (cell.kind == PictureKind::Chameleon) tile["hasChameleon"] = true;
        break;
    case PictureKind::Random: tile = Json{{"kind", "RandomBubbleTileInfo"}, {"Type", cell.random}}; break;
    case PictureKind::Iron:
    case PictureKind::Web: {
        const auto type = cell.kind == PictureKind::Iron ? Vorrendal::BlockerBubbleType::IronBubble
                                                         : Vorrendal::BlockerBubbleType::SpiderWeb;
        tile = Json{{"kind", "BlockerTileInfo"}, {"BubbleType", static_cast<int>(type)}};
        break;
    }
    case PictureKind::Recipe: tile = Json{{"kind", "CollectableTileInfo"}, {"Type", 0}}; break;
    case PictureKind::Special:
        tile = Json{{"kind", "BoosterTileInfo"}, {"BubbleType", static_cast<int>(cell.special)}};
        break;
    case PictureKind::Unknown: throw std::invalid_argument("a picture cell of no known kind has no tile");
    }
    if (cell.cover != Vorrendal::CoverType::None) tile["CoverType"] = static_cast<int>(cell.cover);
    if (cell.web) tile["hasSpiderWeb"] = true;
    if (cell.wings) tile["isFlyingBubble"] = true;
    return tile;
}

inline engine::Json PictureGoalJson(const PictureLevel& level) {
    using engine::Json;
    if (level.timerSpeed > 0) return Json{{"kind", "TimerGoal"}, {"Speed", level.timerSpeed}};
    if (level.birdEscape) return Json{{"kind", "BirdEscapeGoal"}};
    if (level.collectRecipes > 0)
        return Json{{"kind", "CollectCollectablesGoal"}, {"collectibleType", 0}, {"Amount", level.collectRecipes}};
    return Json{{"kind", "ClearBubblesGoal"}};
}

}  // namespace detail

// The record of one picture level, in the chapter file's form.
inline engine::Json PictureLevelJson(const PictureLevel& level, int number) {
    using engine::Json;
    const BoardPicture picture = BoardPicture::Parse(level.picture);
    Json tiles = Json::array();
    std::vector<Vorrendal::ColorBubbleType> seen;
    for (int r = 0; r < picture.Rows(); ++r) {
        Json row = Json::array();
        for (const auto& cell : picture.rows[static_cast<size_t>(r)]) {
            if (!cell) {
                row.push_back(nullptr);
                continue;
            }
            row.push_back(detail::PictureTileJson(*cell));
            if (cell->kind == PictureKind::Colour &&
                std::find(seen.begin(), seen.end(), cell->colour) == seen.end())
                seen.push_back(cell->colour);
        }
        tiles.push_back(Json{{"Tiles", row}});
    }
    const std::vector<Vorrendal::ColorBubbleType> colours =
        level.colours.empty() ? (seen.empty() ? std::vector{Vorrendal::ColorBubbleType::Red} : seen) : level.colours;
    Json available = Json::array();
    for (auto c : colours) available.push_back(static_cast<int>(c));
    Json record{{"Number", number},
                {"Rows", picture.Rows()},
                {"Columns", picture.Columns},
                {"NumBubbles", level.shots},
                {"Star1Score", level.star1},
                {"Star2Score", level.star2},
                {"Star3Score", level.star3},
                {"chargedShotMatchFillRate", 0},
                {"chargedShotBubbleFillRate", 0},
                {"Tiles", tiles},
                {"AvailableColors", available},
                {"Goals", Json::array({detail::PictureGoalJson(level)})},
                {"areStartingBubbleSet", false},
                {"startingBubbleFirst", 0},
                {"startingBubbleSecond", 0},
                {"fixedPlayerBubbles", Json::array()},
                {"rewardAmount", 0}};
    if (level.startingPair) {
        record["areStartingBubbleSet"] = true;
        record["startingBubbleFirst"] = static_cast<int>(level.startingPair->first);
        record["startingBubbleSecond"] = static_cast<int>(level.startingPair->second);
    }
    return record;
}

// Chapter 1 of the fixture with its levels replaced by these pictures (the rest keep a small
// default board, so the chapter still holds its ten levels).
inline engine::Json PictureChapterJson(const std::vector<PictureLevel>& levels) {
    engine::Json chapter = FixtureChapterJson();
    engine::Json& records = chapter["chapter1"]["levels"];
    const PictureLevel filler = PictureLevel::Of("R G B R G B R G B R G\n G B R G B R G B R G\n");
    for (size_t i = 0; i < records.size(); ++i)
        records[i] = PictureLevelJson(i < levels.size() ? levels[i] : filler, static_cast<int>(i) + 1);
    return chapter;
}

}  // namespace testing_support
