#pragma once
// Chapter files made of board pictures: each level of chapter 1 is an ASCII picture with its
// shots and mode, written into a test's content folder, so the game loads it through the packed
// chapter loader like shipped content.

#include <optional>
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
    // 0 plays a clear-the-board level; otherwise a timer level at this speed.
    int timerSpeed = 0;
    std::optional<std::pair<Vorrendal::ColorBubbleType, Vorrendal::ColorBubbleType>> startingPair;
    int star1 = 100, star2 = 200, star3 = 300;

    static PictureLevel Of(std::string picture, int shots = 30) {
        PictureLevel level;
        level.picture = std::move(picture);
        level.shots = shots;
        return level;
    }
};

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
            Json tile;
            if (cell->kind == PictureKind::Random) {
                tile = Json{{"kind", "RandomBubbleTileInfo"}, {"Type", cell->random}};
            } else if (cell->kind == PictureKind::Colour) {
                tile = Json{{"kind", "BubbleTileInfo"}, {"Type", static_cast<int>(cell->colour)}};
                if (cell->cover != Vorrendal::CoverType::None) tile["CoverType"] = static_cast<int>(cell->cover);
                bool known = false;
                for (auto c : seen) known |= c == cell->colour;
                if (!known) seen.push_back(cell->colour);
            } else {
                throw std::invalid_argument("picture chapters hold colour and random tiles only");
            }
            row.push_back(tile);
        }
        tiles.push_back(Json{{"Tiles", row}});
    }
    const std::vector<Vorrendal::ColorBubbleType> colours =
        level.colours.empty() ? (seen.empty() ? std::vector{Vorrendal::ColorBubbleType::Red} : seen) : level.colours;
    Json available = Json::array();
    for (auto c : colours) available.push_back(static_cast<int>(c));
    Json goal = level.timerSpeed > 0 ? Json{{"kind", "TimerGoal"}, {"Speed", level.timerSpeed}}
                                     : Json{{"kind", "ClearBubblesGoal"}};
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
                {"Goals", Json::array({goal})},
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
