#pragma once
// A board picture with the level screen's stand-ins wired to its turn resolver, a recorder of the
// turn's events, and shots fired the way the aiming hands them over: a path from the launcher and
// the bubble it hit.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Random.h"
#include "engine/platform/Screen.h"
#include "engine/storage/PrefsStore.h"
#include "game/board/Bubble.h"
#include "game/board/BubbleFactory.h"
#include "game/board/BubblePool.h"
#include "game/board/ColorBubble.h"
#include "game/board/EventRecords.h"
#include "game/board/GameLogic.h"
#include "game/board/GameState.h"
#include "game/board/Level.h"
#include "game/board/LevelInfo.h"
#include "game/board/LevelUtils.h"
#include "game/board/ObjectPool.h"
#include "game/board/ScoreManager.h"
#include "game/frame/EventManager.h"
#include "game/frame/GameConfiguration.h"
#include "game/frame/SoundPlayer.h"
#include "game/play/Chef.h"
#include "game/play/GameScreen.h"
#include "game/play/GameScroll.h"
#include "game/play/GameUi.h"
#include "game/play/IGBBubble.h"
#include "game/play/LevelGoal.h"
#include "game/play/LevelWiring.h"
#include "game/play/PlayerBubbles.h"
#include "tests/support/BoardPicture.h"
#include "tests/support/RunUntilQuiet.h"
#include "tests/support/TestRig.h"

namespace turn_tests {

// What the turn raised on the bus, with the frame it came in.
struct EventLog : Vorrendal::IEventListener<Vorrendal::BubblesCollectedEvent>,
                  Vorrendal::IEventListener<Vorrendal::CollectablesCollectedEvent>,
                  Vorrendal::IEventListener<Vorrendal::ETurnCompletedEvent> {
    struct Entry {
        std::string what;
        uint64_t frame;
    };
    explicit EventLog(testing_support::TestRig& r) : rig(&r) {
        Vorrendal::EventManager::RegisterListener<Vorrendal::BubblesCollectedEvent>(this);
        Vorrendal::EventManager::RegisterListener<Vorrendal::CollectablesCollectedEvent>(this);
        Vorrendal::EventManager::RegisterListener<Vorrendal::ETurnCompletedEvent>(this);
    }
    void HandleEvent(Vorrendal::BubblesCollectedEvent) override { entries.push_back({"bubble", rig->Frame()}); }
    void HandleEvent(Vorrendal::CollectablesCollectedEvent) override {
        entries.push_back({"collectable", rig->Frame()});
    }
    void HandleEvent(Vorrendal::ETurnCompletedEvent) override { entries.push_back({"turn", rig->Frame()}); }

    int Count(std::string_view what) const {
        int n = 0;
        for (const auto& e : entries) n += e.what == what ? 1 : 0;
        return n;
    }
    std::vector<uint64_t> Frames(std::string_view what) const {
        std::vector<uint64_t> out;
        for (const auto& e : entries)
            if (e.what == what) out.push_back(e.frame);
        return out;
    }

    testing_support::TestRig* rig;
    std::vector<Entry> entries;
};

// Records the frame each of the watched bubbles left the board in (0 while it stays).
struct Departures {
    std::vector<engine::Ref<Vorrendal::Bubble>> watched;
    std::vector<uint64_t> frames;

    explicit Departures(std::vector<Vorrendal::Bubble*> bubbles) {
        for (Vorrendal::Bubble* b : bubbles) watched.emplace_back(b);
        frames.assign(watched.size(), 0);
    }
    void Check(uint64_t frame) {
        for (size_t i = 0; i < watched.size(); ++i)
            if (frames[i] == 0 && !watched[i]->GetGameObject()->ActiveInHierarchy()) frames[i] = frame;
    }
};

class TurnFixture : public ::testing::Test {
protected:
    ~TurnFixture() override { Vorrendal::GameScreen::baseOrthographicSize = shippedViewSize_; }
    TurnFixture() {
        engine::PrefsStore::Install(nullptr);
        engine::Screen::ResetSize();
        engine::Random::Seed(20240611);
        // Every row of a picture board is in view unless a test raises the grid.
        Vorrendal::GameScreen::baseOrthographicSize = 0;
        Vorrendal::GameLogic::burstBubbleCount = 0;
        Vorrendal::SoundPlayer::ClearPlayed();
        config.DefaultBubbleScore = 10;
        config.ScoreDroppedBubble = 50;
        config.ScoreDroppedSpecialBubble = 100;
        config.ScoreIGBBubble = 500;
        config.ScoreChargedShotBubble = 250;
        config.ContinueGameAmount = 5;
    }

    // Builds the picture and wires the stand-ins the turn talks to.
    void Build(std::string_view picture, std::vector<Vorrendal::ColorBubbleType> colours = {}) {
        const auto parsed = testing_support::BoardPicture::Parse(picture);
        auto info = parsed.ToLevelInfo(std::move(colours));
        // Clearing the board is the goal unless the test set one, so a turn that leaves bubbles is
        // not a win.
        info->Goals = {goal ? goal : std::make_shared<Vorrendal::ClearBubblesGoal>()};
        board = testing_support::PictureBoard::Build(info, &parsed);
        logic = board.logic;
        logic->gameConfig = &config;
        logic->scoreManager = std::make_unique<Vorrendal::ScoreManager>(config);
        engine::GameObject* screenObject = board.screen;
        screen = screenObject->AddComponent<Vorrendal::GameScreen>();
        scroll = screenObject->AddComponent<Vorrendal::GameScroll>();
        launcher = screenObject->AddComponent<Vorrendal::PlayerBubbles>();
        ui = screenObject->AddComponent<Vorrendal::GameUi>();
        widget = screenObject->AddComponent<Vorrendal::ScoreWidget>();
        chef = screenObject->AddComponent<Vorrendal::Chef>();
        ui->scoreWidget = widget;
        // No factory: the queue does not refill, so a shot's pooled object is not reused while a
        // test still reads it (the board's services were linked as it was built).
        Vorrendal::WireLevel({.config = &config,
                              .logic = logic,
                              .screen = screen,
                              .scroll = scroll,
                              .queue = launcher,
                              .bubblePool = board.bubblePool,
                              .ui = ui,
                              .chef = chef,
                              .grid = board.grid});
        logic->GameStarted = true;
        // A line blast draws its first direction as it starts; the picture's direction comes after.
        if (!board.directions.empty()) {
            rig.Step();
            board.ApplyDirections();
        }
    }

    Vorrendal::Level& level() { return *board.level; }
    engine::Vec3 CellCentre(int row, int column) const {
        return Vorrendal::LevelUtils::getGamePositionFromGridPosition(row, column, board.layout, board.topLine);
    }
    engine::Vec3 Launcher() const { return {0, -8, 0}; }

    // Fires a colour shot that hit (hitRow, hitColumn) and ended its flight at the centre of the
    // cell (toRow, toColumn), nudged by `nudge`.
    Vorrendal::Bubble* Fire(Vorrendal::ColorBubbleType colour, int hitRow, int hitColumn, int toRow, int toColumn,
                            engine::Vec3 nudge = {}) {
        engine::GameObject* object = board.factory->CreateBubbleWithColor(colour);
        auto* shot = object->GetComponent<Vorrendal::Bubble>();
        object->SetPosition(Launcher());
        Vorrendal::Bubble* hit = level().GetTile(hitRow, hitColumn);
        EXPECT_NE(hit, nullptr) << "nothing to hit at " << hitRow << "," << hitColumn;
        const std::vector<engine::Vec3> path{Launcher(), CellCentre(toRow, toColumn) + nudge};
        Shoot(shot, path, {hit});
        return shot;
    }

    // Loads `shot` in the launcher and fires it as the aim hands a release over; no touched
    // bubble means the path ends on the top line.
    void Shoot(Vorrendal::Bubble* shot, const std::vector<engine::Vec3>& path,
               const std::vector<Vorrendal::Bubble*>& collided) {
        engine::Vec3 d = path.size() >= 2 ? path[1] - path[0] : engine::Vec3{0, 1, 0};
        const float length = d.Length();
        if (length > 0) d = d / length;
        launcher->currentBubble = shot;
        screen->IsInputLocked = false;
        launcher->ShootBubble(d.XY(), shot->GetGameObject()->Position().XY(), path, collided, collided.empty());
    }

    // An in-game booster bubble at the launcher, bound to the turn resolver.
    Vorrendal::IGBBubble* Booster(Vorrendal::IGBBubbleType type) {
        Vorrendal::ObjectPool* pool = board.bubblePool->GetPurchasableBoosterBubblePool(type);
        EXPECT_NE(pool, nullptr);
        engine::GameObject* object = pool->GetObject();
        auto* booster = object->GetComponent<Vorrendal::IGBBubble>();
        booster->gameLogic = logic;
        object->SetPosition(Launcher());
        return booster;
    }

    // The frame a step `seconds` after frame `from` happens in; a step started in a frame first
    // moves in the next.
    static uint64_t After(uint64_t from, double seconds) {
        return from + static_cast<uint64_t>(std::ceil(seconds * 60 - 1e-6));
    }

    // The frame the flight ends in, for a shot fired now.
    int FlightFrames(int toRow, int toColumn, engine::Vec3 nudge = {}) const {
        const float d = Vorrendal::Bubble::getDurationForPath({Launcher(), CellCentre(toRow, toColumn) + nudge});
        return static_cast<int>(std::ceil(d * 60.0f - 1e-4f));
    }

    // How many times the game asked for the sound since the fixture started.
    static int Played(const std::string& name) {
        int n = 0;
        for (const auto& s : Vorrendal::SoundPlayer::Played()) n += s.name == name ? 1 : 0;
        return n;
    }

    // The turn completed exactly once, no later gate call found it over, and no work is left counted.
    void ExpectTurnCompletedOnce(const EventLog& events) {
        EXPECT_EQ(events.Count("turn"), 1);
        EXPECT_EQ(rig.CountLogs("Danger: Turn completed twice"), 0);
        EXPECT_EQ(logic->countCluster, 0);
    }

    int Quiet(int cap = 1800) { return testing_support::RunUntilQuiet(rig, *logic, cap); }
    // Steps frame by frame until quiet, noting when each watched bubble left.
    void Watch(Departures& d, int cap = 1800) {
        for (int i = 0; i < cap && !testing_support::IsQuiet(rig, *logic); ++i) {
            rig.Step();
            d.Check(rig.Frame());
        }
        EXPECT_TRUE(testing_support::IsQuiet(rig, *logic));
    }
    std::string Print() const { return board.Print(); }

    float shippedViewSize_ = Vorrendal::GameScreen::baseOrthographicSize;
    testing_support::TestRig rig;
    // The level's goal for the next Build; clearing the board when empty.
    std::shared_ptr<Vorrendal::LevelGoal> goal;
    Vorrendal::GameConfiguration config;
    testing_support::PictureBoard board;
    Vorrendal::GameLogic* logic = nullptr;
    Vorrendal::GameScreen* screen = nullptr;
    Vorrendal::GameScroll* scroll = nullptr;
    Vorrendal::PlayerBubbles* launcher = nullptr;
    Vorrendal::GameUi* ui = nullptr;
    Vorrendal::ScoreWidget* widget = nullptr;
    Vorrendal::Chef* chef = nullptr;
};

}  // namespace turn_tests
