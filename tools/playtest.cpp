// Plays every level of a packed chapter headless with the greedy test player, on fixed seeds, and
// prints per level the wins, the shots left and the stars.
//
//   playtest [--chapter N] [--seeds S] [--first-seed K] [--level L] [--check] [--detail]
//
// --detail also prints one line per play: seed, result, shots fired, shots left and score.
// With --check it exits 1 unless every level is won on at least 3 seeds of 4, at least 3 wins of
// 4 earn 1 or 2 stars, and the first level leaves more shots than the last.

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/DecimalText.h"
#include "game/art/GameArt.h"
#include "game/board/ChapterData.h"
#include "game/map/ChapterAssetsManager.h"
#include "tests/support/GreedyPlayer.h"
#include "tests/support/TestRig.h"

namespace {

// The tally of one level over its seeds. stars is indexed by the stars earned and counts wins
// only, so its entries add up to wins. unfinished counts the plays that did not load or did not
// reach an end.
struct LevelReport {
    int number = 0;
    int plays = 0;
    int wins = 0;
    int shotsLeftOnWins = 0;
    int stars[4] = {0, 0, 0, 0};
    int unfinished = 0;

    // Without plays the share is 0 instead of a division by zero, so such a level fails the check;
    // the two averages below treat a level without wins alike.
    double WinShare() const { return plays ? static_cast<double>(wins) / plays : 0; }
    double ShotsLeft() const { return wins ? static_cast<double>(shotsLeftOnWins) / wins : 0; }
    double OneOrTwoStars() const { return wins ? static_cast<double>(stars[1] + stars[2]) / wins : 0; }
};

int Usage() {
    std::cerr << "usage: playtest [--chapter N] [--seeds S] [--first-seed K] [--level L] [--check] [--detail]\n";
    // Kept apart from 1, which stands for missing content or a failed check.
    return 2;
}

// The rig has to exist while the chapter is fetched. No frame is stepped here, so the list holds
// what the callback delivers before the fetch returns; a failed fetch leaves it empty, and main
// reports that.
std::vector<int> LevelsOf(int chapterNumber) {
    testing_support::TestRig rig;
    std::vector<int> levels;
    Vorrendal::ChapterAssetsManager::Instance()->getChapterData(
        chapterNumber, [&](Vorrendal::EnChapterFetchStatus status, std::shared_ptr<Vorrendal::ChapterData> chapter) {
            if (status != Vorrendal::EnChapterFetchStatus::success || !chapter) return;
            for (const auto& level : chapter->levels) levels.push_back(level.Number);
        });
    return levels;
}

LevelReport PlayLevel(int number, int seeds, uint64_t firstSeed, bool detail) {
    LevelReport report;
    report.number = number;
    for (int i = 0; i < seeds; ++i) {
        // A new rig for every seed, so each play starts as a new run and depends on its seed
        // alone. With a first seed of 1 and 20 seeds, the plays use 1 to 20.
        testing_support::TestRig rig;
        // Counted before loading, so a level that fails to load lowers the win share.
        ++report.plays;
        if (!testing_support::GreedyPlayer::LoadLevel(rig, number, firstSeed + static_cast<uint64_t>(i))) {
            ++report.unfinished;
            continue;
        }
        testing_support::GreedyPlayer player(rig);
        const testing_support::GreedyPlayer::Outcome outcome = player.Play();
        if (detail)
            std::printf("  level %d seed %llu: %s, %d shots, %d left, score %d\n", number,
                        static_cast<unsigned long long>(firstSeed + static_cast<uint64_t>(i)),
                        outcome.won ? "won" : outcome.ended ? "lost" : "unfinished", outcome.shots, outcome.shotsLeft,
                        outcome.score);
        if (!outcome.ended) ++report.unfinished;
        if (!outcome.won) continue;
        ++report.wins;
        report.shotsLeftOnWins += outcome.shotsLeft;
        // Needs a star count from 0 to 3, the size of the array.
        ++report.stars[outcome.stars];
    }
    return report;
}

}  // namespace

int main(int argc, char** argv) {
    Vorrendal::RegisterGameArt();
    int chapter = 1;
    int seeds = 20;
    int64_t firstSeed = 1;
    std::optional<int> onlyLevel;
    bool check = false;
    bool detail = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto number = [&]() -> std::optional<int32_t> {
            // Moves the loop's own index on, so the value is not read again as an option. An
            // option at the end of the line has no value and leads to the usage text.
            if (++i == argc) return std::nullopt;
            return engine::DecimalText::ParseInt32(argv[i]);
        };
        std::optional<int32_t> value;
        if (arg == "--check" || arg == "--detail") {
            (arg == "--check" ? check : detail) = true;
            continue;
        }
        if (arg != "--chapter" && arg != "--seeds" && arg != "--first-seed" && arg != "--level") return Usage();
        value = number();
        // Covers a missing value, text that is no number and negative numbers. Zero is accepted:
        // --seeds 0 plays nothing and reports 0/0.
        if (!value || *value < 0) return Usage();
        if (arg == "--chapter") chapter = *value;
        if (arg == "--seeds") seeds = *value;
        if (arg == "--first-seed") firstSeed = *value;
        if (arg == "--level") onlyLevel = *value;
    }
    const std::vector<int> levels = LevelsOf(chapter);
    if (levels.empty()) {
        std::cout << "chapter " << chapter << ": no levels (missing or rejected content)\n";
        return 1;
    }
    std::vector<LevelReport> reports;
    for (int number : levels) {
        if (onlyLevel && number != *onlyLevel) continue;
        const LevelReport r = PlayLevel(number, seeds, static_cast<uint64_t>(firstSeed), detail);
        // The temporary string behind c_str() lives until the whole printf call is done, so its
        // pointer is good for the print.
        std::printf("level %d: won %d/%d, shots left %.1f, stars 0:%d 1:%d 2:%d 3:%d%s\n", r.number, r.wins, r.plays,
                    r.ShotsLeft(), r.stars[0], r.stars[1], r.stars[2], r.stars[3],
                    r.unfinished ? (" (" + std::to_string(r.unfinished) + " unfinished)").c_str() : "");
        // Shows each level's line as soon as it is played, also when the output goes to a pipe or
        // a file.
        std::fflush(stdout);
        reports.push_back(r);
    }
    if (!check) return 0;
    bool ok = true;
    for (const LevelReport& r : reports) {
        // With 20 seeds, 15 wins are exactly 0.75 and pass, while 14 give 0.70 and fail.
        if (r.WinShare() < 0.75) {
            std::printf("check: level %d is won too rarely\n", r.number);
            ok = false;
        }
        // A level without wins has a share of 0 and so fails here as well.
        if (r.OneOrTwoStars() < 0.75) {
            std::printf("check: level %d's wins should mostly earn 1 or 2 stars\n", r.number);
            ok = false;
        }
    }
    // Compares averages over the won plays, and equal averages fail. With a single report, as
    // after --level, there is nothing to compare.
    if (reports.size() > 1 && reports.front().ShotsLeft() <= reports.back().ShotsLeft()) {
        std::printf("check: the first level should leave more shots than the last\n");
        ok = false;
    }
    std::printf(ok ? "check: ok\n" : "check: failed\n");
    return ok ? 0 : 1;
}
