// The sound facade over the recording sink: what is heard, when players go back to their pool,
// the two stored switches, and the record of what was asked for.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/storage/PrefsStore.h"
#include "game/art/GameSounds.h"
#include "game/board/ColorBubble.h"
#include "game/board/ObjectPool.h"
#include "game/frame/BackgroundMusic.h"
#include "game/frame/HomeScene.h"
#include "game/frame/ManagersManager.h"
#include "game/frame/PlaySound.h"
#include "game/frame/RecordLimit.h"
#include "game/frame/SoundPlayer.h"
#include "game/frame/SoundSystem.h"
#include "tests/support/RecordedSounds.h"
#include "tests/support/TestRig.h"

namespace {

using engine::AudioEvent;
using testing_support::AudioRecorder;
using testing_support::RecordedSounds;
using testing_support::TestRig;
using Vorrendal::SoundPlayer;
using Vorrendal::SoundSystem;

// Only the clip's length matters to the tests, so the samples are all zero. The cast cuts the
// frame count to a whole number before the channels multiply it, so the buffer never ends in part
// of a frame.
engine::ClipRef SilentClip(const std::string& name, double seconds) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->samples.assign(static_cast<size_t>(seconds * engine::AudioClip::kRate) * engine::AudioClip::kChannels, 0);
    return clip;
}

// A sound system over the given collections, built as its template builds it.
SoundSystem* MakeSystem(engine::World& world, std::vector<Vorrendal::SoundCollection> collections) {
    // The scope lasts until the function returns, which holds the components' start-up back until
    // the fields below are set. Without it the system would index its sounds while Collections is
    // still empty.
    engine::World::ConstructionScope scope(world);
    engine::GameObject* object = world.CreateObject("TestSoundSystem");
    auto* pool = object->AddComponent<Vorrendal::ObjectPool>();
    pool->Prefab = engine::Templates::Load(SoundSystem::kPlayerTemplatePath);
    pool->InitialSize = 1;
    auto* system = object->AddComponent<SoundSystem>();
    system->Collections = std::move(collections);
    return system;
}

// Gives each test a running sound system whose audio events are recorded. The constructor body
// runs once both members exist, so its step already reaches the system.
class SoundTest : public ::testing::Test {
protected:
    SoundTest() {
        // The record of asked sounds is static state behind SoundPlayer and can outlast a test, so
        // what an earlier one left has to go before sizes are checked.
        SoundPlayer::ClearPlayed();
        rig.Step();  // the pool pre-warms when the system starts
    }

    engine::AudioSource* Music() {
        engine::GameObject* music = engine::Templates::Load(Vorrendal::BackgroundMusic::kTemplatePath).Instantiate();
        return music->GetComponent<engine::AudioSource>();
    }

    TestRig rig;
    // Must stay below rig: it is built from the rig's world and, since members go in reverse
    // order, is destroyed before it.
    RecordedSounds sounds{rig.World()};
};

TEST_F(SoundTest, EveryBuiltInSoundIsRegisteredButTheMusic) {
    // The game's sound tests hold its list to the names the game plays.
    for (const std::string& name : Vorrendal::GameSounds::Names()) {
        SCOPED_TRACE(name);
        const auto found = sounds.System().nameToSound.find(name);
        if (name == Vorrendal::GameSounds::kMusicClip) {
            EXPECT_EQ(found, sounds.System().nameToSound.end());  // the music object's, not an effect
            continue;
        }
        ASSERT_NE(found, sounds.System().nameToSound.end());
        EXPECT_GT(found->second->Length(), 0.0);
    }
    // Checked by hand as well, because the loop above would pass without testing anything if
    // Names() were empty.
    for (const char* name : {"ReachedGoal", "StarProgressBar"}) EXPECT_EQ(sounds.System().nameToSound.count(name), 1u);
}

TEST_F(SoundTest, APlayIsHeardAtItsVolumeAndItsPlayerComesBackAfterTheClip) {
    SoundPlayer::PlaySoundFx("BubblePopSuccess", 0.5f);
    const auto plays = sounds.Events(AudioEvent::Kind::Play);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "BubblePopSuccess");
    // The volume is set right after the play starts.
    const auto changes = sounds.Events(AudioEvent::Kind::Change);
    ASSERT_FALSE(changes.empty());
    EXPECT_FLOAT_EQ(changes.back().volume, 0.5f);
    EXPECT_EQ(SoundPlayer::Played().size(), 1u);
}

TEST_F(SoundTest, APlayerIsBackInItsPoolATenthOfASecondAfterItsClip) {
    SoundSystem* system = MakeSystem(rig.World(), {{{SilentClip("Long", 1.5)}}});
    rig.Step();
    Vorrendal::ObjectPool& pool = *system->soundFxPool;
    ASSERT_EQ(pool.IdleCount(), 1);
    // Asked of this system directly, because the facade could just as well find the fixture's own
    // one.
    system->PlaySoundFx("Long", 1.0f);
    EXPECT_EQ(pool.IdleCount(), 0);
    // The player is due back at 1.5 + 0.1 = 1.6 s, which is 96 frames of 1/60 s, so 95 steps stop
    // one frame short of it.
    rig.Step(95);  // 1.583 s
    EXPECT_EQ(pool.IdleCount(), 0);
    EXPECT_EQ(sounds.Count(AudioEvent::Kind::End, "Long"), 1);  // the clip itself ended at 1.5 s
    rig.Step();  // 1.6 s
    EXPECT_EQ(pool.IdleCount(), 1);
}

TEST_F(SoundTest, TwoPlaysOfOneNameInOneFrameUseTwoPlayers) {
    SoundPlayer::PlaySoundFx("Sticky", 1.0f);
    SoundPlayer::PlaySoundFx("Sticky", 1.0f);
    const auto plays = sounds.Events(AudioEvent::Kind::Play);
    ASSERT_EQ(plays.size(), 2u);
    // One shared source could cut off the first sound; the steps after this give such a stop time
    // to be recorded.
    EXPECT_NE(plays[0].source, plays[1].source);
    rig.StepSeconds(0.05);
    EXPECT_EQ(sounds.Count(AudioEvent::Kind::Stop), 0);  // neither cut the other off
}

TEST_F(SoundTest, SoundOffStopsNewEffectsButLetsPlayingOnesEnd) {
    const auto* clip = sounds.System().nameToSound.at("LevelComplete").get();
    SoundPlayer::PlaySoundFx("LevelComplete", 1.0f);
    // Counted with LevelComplete's player already out, so the refused Button must leave this
    // number unchanged.
    const int idle = sounds.System().soundFxPool->IdleCount();
    SoundPlayer::SetSoundEnabled(false);
    // The default of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(engine::PrefsStore::Current().GetInt(SoundSystem::kSoundEnabledKey, -1), 0);
    SoundPlayer::PlaySoundFx("Button", 1.0f);
    EXPECT_EQ(sounds.Played(), (std::vector<std::string>{"LevelComplete"}));
    EXPECT_EQ(sounds.System().soundFxPool->IdleCount(), idle);  // no player taken
    rig.StepSeconds(clip->Length() + 0.05);
    EXPECT_EQ(sounds.Count(AudioEvent::Kind::End, "LevelComplete"), 1);
    EXPECT_EQ(sounds.Count(AudioEvent::Kind::Stop), 0);

    SoundPlayer::SetSoundEnabled(true);
    SoundPlayer::PlaySoundFx("Button", 1.0f);
    EXPECT_EQ(sounds.Count(AudioEvent::Kind::Play, "Button"), 1);
}

TEST_F(SoundTest, MusicMutesAtOnceAndFollowsTheSwitchAtCreation) {
    engine::AudioSource* music = Music();
    rig.Step();
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(music->Loop());
    EXPECT_FALSE(music->Mute());
    SoundPlayer::SetMusicEnabled(false);
    // Read without a step in between, so the switch has to reach the playing source within the
    // call.
    EXPECT_TRUE(music->Mute());
    EXPECT_EQ(engine::PrefsStore::Current().GetInt(SoundSystem::kMusicEnabledKey, -1), 0);
    EXPECT_TRUE(music->IsPlaying());  // muted, not stopped
    SoundPlayer::SetMusicEnabled(true);
    EXPECT_FALSE(music->Mute());
}

TEST(SoundMusic, ANewMusicObjectStartsMutedOnlyWhenTheSwitchIsStoredOff) {
    struct Case {
        const char* name;
        std::optional<int> stored;
        bool muted;
    };
    for (const Case& c : {Case{"missing", std::nullopt, false}, Case{"on", 1, false}, Case{"off", 0, true}}) {
        SCOPED_TRACE(c.name);
        TestRig rig;
        AudioRecorder recorder(rig.World());
        // Stored before the object is made, since the switch is read at creation; the missing case
        // writes nothing and must count as on.
        if (c.stored) engine::PrefsStore::Current().SetInt(SoundSystem::kMusicEnabledKey, *c.stored);
        engine::GameObject* music = engine::Templates::Load(Vorrendal::BackgroundMusic::kTemplatePath).Instantiate();
        rig.Step();
        EXPECT_EQ(music->GetComponent<engine::AudioSource>()->Mute(), c.muted);
        EXPECT_TRUE(rig.World().IsPersistent(music));
        ASSERT_EQ(recorder.Events(AudioEvent::Kind::Play).size(), 1u);
        // The play event itself must already carry zero gain when the switch is off, so the music
        // is muted before it starts and no sound slips out first.
        EXPECT_EQ(recorder.Events(AudioEvent::Kind::Play)[0].gain == 0.0f, c.muted);
    }
}

TEST(SoundSwitches, TheSystemWritesMissingKeysAsOnAndKeepsStoredOnes) {
    struct Case {
        const char* name;
        std::optional<int> sound, music;
        int soundAfter, musicAfter;
    };
    for (const Case& c : {Case{"both missing", std::nullopt, std::nullopt, 1, 1}, Case{"both off", 0, 0, 0, 0},
                          Case{"sound off only", 0, std::nullopt, 0, 1}, Case{"music off only", std::nullopt, 0, 1, 0}}) {
        SCOPED_TRACE(c.name);
        TestRig rig;
        engine::PrefsStore& prefs = engine::PrefsStore::Current();
        if (c.sound) prefs.SetInt(SoundSystem::kSoundEnabledKey, *c.sound);
        if (c.music) prefs.SetInt(SoundSystem::kMusicEnabledKey, *c.music);
        // Building this makes the sound system, which fills in the keys, so the stored values must
        // be in place first. With sound stored as 0 and music missing, the keys end up as 0 and 1.
        RecordedSounds sounds(rig.World());
        EXPECT_EQ(prefs.GetInt(SoundSystem::kSoundEnabledKey, -1), c.soundAfter);
        EXPECT_EQ(prefs.GetInt(SoundSystem::kMusicEnabledKey, -1), c.musicAfter);
    }
}

TEST(SoundFacade, ACallBeforeTheSystemExistsDoesNotSilenceTheGame) {
    TestRig rig;
    AudioRecorder recorder(rig.World());
    // No system has written the key yet, so it is set by hand; the silence below then comes from
    // the missing system, not from the switch.
    engine::PrefsStore::Current().SetInt(SoundSystem::kSoundEnabledKey, 1);
    SoundPlayer::PlaySoundFx("Button", 1.0f);  // nothing to play it yet
    EXPECT_TRUE(recorder.Played().empty());
    engine::GameObject* first = engine::Templates::Load(SoundSystem::kTemplatePath).Instantiate();
    SoundPlayer::PlaySoundFx("Button", 1.0f);
    // Button appears once: the early request was dropped, not held back until a system came.
    EXPECT_EQ(recorder.Played(), (std::vector<std::string>{"Button"}));

    // A replaced system is found again rather than called through a dead handle.
    rig.World().Destroy(first);
    rig.Step();
    engine::Templates::Load(SoundSystem::kTemplatePath).Instantiate();
    SoundPlayer::PlaySoundFx("Shoot", 1.0f);
    EXPECT_EQ(recorder.Played(), (std::vector<std::string>{"Button", "Shoot"}));
}

// Every request is recorded, heard or not, and a long session asks for thousands: only the latest
// are kept.
TEST(SoundFacade, TheRecordOfAskedSoundsKeepsOnlyTheLatest) {
    TestRig rig;
    SoundPlayer::ClearPlayed();
    auto name = [](int i) {
        std::string text = "Pop";
        text += std::to_string(i);
        return text;
    };
    // Far enough past the limit that the record must be cut more than once; with a limit of 100
    // this asks for 307 sounds.
    const int asked = static_cast<int>(Vorrendal::kRecordLimit) * 3 + 7;
    for (int i = 0; i < asked; ++i) SoundPlayer::PlaySoundFx(name(i), 1.0f);
    EXPECT_LE(SoundPlayer::Played().size(), Vorrendal::kRecordLimit);
    // The lower bound leaves room for dropping the older half in one go instead of one entry per
    // request.
    EXPECT_GE(SoundPlayer::Played().size(), Vorrendal::kRecordLimit / 2);
    EXPECT_EQ(SoundPlayer::Played().back().name, name(asked - 1));
    // With n entries left, the oldest must be number asked - n: of 307 asked with 57 kept, Pop250
    // is first and Pop306 last.
    EXPECT_EQ(SoundPlayer::Played().front().name, name(asked - static_cast<int>(SoundPlayer::Played().size())))
        << "the latest, in order";
}

// A miss is remembered, so each way a hidden system can come into view must be seen.
TEST(SoundFacade, AHiddenSystemIsFoundOnceItComesIntoView) {
    struct Case {
        const char* name;
        // True leaves the system active under an inactive parent; false makes it a root that is
        // itself switched off.
        bool hideByParent;
    };
    for (const Case& c : {Case{"activated", false}, Case{"moved under an active parent", true}}) {
        SCOPED_TRACE(c.name);
        TestRig rig;
        AudioRecorder recorder(rig.World());
        engine::PrefsStore::Current().SetInt(SoundSystem::kSoundEnabledKey, 1);
        engine::GameObject* hidden = rig.World().CreateObject("Hidden");
        hidden->SetActive(false);
        engine::GameObject* system = engine::Templates::Load(SoundSystem::kTemplatePath).Instantiate(hidden);
        if (!c.hideByParent) {
            // Leaving the inactive parent brings the system into view for a moment; it is switched
            // off again before any sound is asked for, so the first lookup still misses.
            system->SetParent(nullptr, true);
            system->SetActive(false);
        }
        SoundPlayer::PlaySoundFx("Button", 1.0f);  // a miss
        SoundPlayer::PlaySoundFx("Button", 1.0f);  // the remembered miss
        EXPECT_TRUE(recorder.Played().empty());
        if (c.hideByParent)
            system->SetParent(nullptr, true);
        else
            system->SetActive(true);
        SoundPlayer::PlaySoundFx("Shoot", 1.0f);
        EXPECT_EQ(recorder.Played(), (std::vector<std::string>{"Shoot"}));
    }
}

TEST_F(SoundTest, AnUnknownNameIsReportedOnceAndPlaysNothing) {
    rig.ClearLogs();
    SoundPlayer::PlaySoundFx("NoSuchSound", 1.0f);
    SoundPlayer::PlaySoundFx("NoSuchSound", 1.0f);
    // A second unknown name shows that the report is held back per name, not after the first miss
    // of any kind.
    SoundPlayer::PlaySoundFx("AlsoMissing", 1.0f);
    EXPECT_TRUE(sounds.Played().empty());
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning, "Sound: no clip named NoSuchSound"), 1);
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning, "Sound: no clip named AlsoMissing"), 1);
}

TEST_F(SoundTest, ADuplicateNameIsReportedAndTheFirstClipStays) {
    rig.ClearLogs();
    const engine::ClipRef first = SilentClip("Twice", 0.2);
    // The repeat sits in another collection than the first, with a different length. No step
    // follows, so the index and the error must be there as soon as MakeSystem returns.
    SoundSystem* system = MakeSystem(rig.World(), {{{first}}, {{SilentClip("Other", 0.2), SilentClip("Twice", 0.4)}}});
    EXPECT_EQ(system->nameToSound.at("Twice"), first);
    EXPECT_EQ(system->nameToSound.size(), 2u);
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error, "Twice"), 1);
}

TEST_F(SoundTest, TheOwnerlessDelayPlaysAfterItsCallerIsGone) {
    engine::GameObject* caller = rig.World().CreateObject("Caller");
    // The caller is never passed in, so the delay cannot depend on it. At 60 frames a second 0.2 s
    // is 12 frames: silent after 11, heard on the next.
    SoundPlayer::playSFX("BubblePopSuccess", 0.2f, 1.0f);
    caller->SetActive(false);  // a popped bubble goes back to its pool at once
    rig.Step(11);
    EXPECT_TRUE(sounds.Played().empty());
    rig.Step();  // 0.2 s
    EXPECT_EQ(sounds.Played(), (std::vector<std::string>{"BubblePopSuccess"}));
}

TEST_F(SoundTest, APopIsHeardTwoTenthsOfASecondLaterThoughTheBubbleIsAlreadyPutAway) {
    struct Case {
        const char* name;
        bool sfx;
        std::vector<std::string> heard;
    };
    for (const Case& c : {Case{"plays", true, {"BubblePopSuccess"}}, Case{"silenced bubble", false, {}}}) {
        SCOPED_TRACE(c.name);
        sounds.Clear();
        engine::GameObject* object = engine::Templates::Load("Board/Bubbles/Color/Red").Instantiate();
        auto* bubble = object->GetComponent<Vorrendal::ColorBubble>();
        bubble->playColorBubbleSFX = c.sfx;
        // The delayed play is asked for while the bubble is still active; putting it away in the
        // same frame must not cancel it.
        bubble->playExplosionSound();
        object->SetActive(false);
        rig.Step(11);
        EXPECT_TRUE(sounds.Played().empty());
        rig.Step();
        EXPECT_EQ(sounds.Played(), c.heard);
        for (const auto& play : sounds.Events(AudioEvent::Kind::Play)) EXPECT_FLOAT_EQ(play.gain, 1.0f);
    }
}

TEST_F(SoundTest, TheRoutineDelayStopsWithItsOwner) {
    auto* kept = rig.World().CreateObject("Kept")->AddComponent<Vorrendal::PlaySound>();
    auto* dropped = rig.World().CreateObject("Dropped")->AddComponent<Vorrendal::PlaySound>();
    kept->StartRoutine(SoundPlayer::PlaySoundFxDelayed("Star01", 0.5f, 1.0f));
    dropped->StartRoutine(SoundPlayer::PlaySoundFxDelayed("Star02", 0.5f, 1.0f));
    // Deactivating the owner ends its routine. Both delays are 0.5 s, or 30 frames, so after 29
    // steps neither has played and the next step sounds Star01 alone.
    dropped->GetGameObject()->SetActive(false);
    rig.Step(29);
    EXPECT_TRUE(sounds.Played().empty());
    rig.Step();
    EXPECT_EQ(sounds.Played(), (std::vector<std::string>{"Star01"}));
}

TEST_F(SoundTest, PlaySoundPlaysItsNameAtFullVolume) {
    auto* button = rig.World().CreateObject("Button")->AddComponent<Vorrendal::PlaySound>();
    button->Play("Button");
    ASSERT_EQ(SoundPlayer::Played().size(), 1u);
    EXPECT_EQ(SoundPlayer::Played()[0].name, "Button");
    EXPECT_FLOAT_EQ(SoundPlayer::Played()[0].volume, 1.0f);
    EXPECT_EQ(sounds.Played(), (std::vector<std::string>{"Button"}));
}

TEST(SoundStartUp, TheHomeSceneLeavesOneLastingSoundSystemAndMusic) {
    TestRig rig;
    // Has to exist before the load, or the start of the music would go unrecorded.
    AudioRecorder recorder(rig.World());
    // The managers' initialized state lasts for the process, so after another test has set it the
    // home scene would not set them up afresh.
    if (Vorrendal::ManagersManager::IsInitialized()) GTEST_SKIP() << "needs a process of its own, as CTest runs it";
    rig.World().LoadScene(Vorrendal::kHomeSceneName);
    rig.Step();
    rig.World().LoadScene(Vorrendal::kHomeSceneName);  // a later visit makes no second one
    rig.Step();
    EXPECT_EQ(rig.World().CountObjectsOfType<SoundSystem>(), 1);
    EXPECT_EQ(rig.World().CountObjectsOfType<Vorrendal::BackgroundMusic>(), 1);
    SoundSystem* system = SoundPlayer::System();
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(rig.World().IsPersistent(system->GetGameObject()));
    // One play after two visits shows that the music was neither doubled nor started again.
    EXPECT_EQ(recorder.Count(AudioEvent::Kind::Play, Vorrendal::GameSounds::kMusicClip), 1);
    SoundPlayer::PlaySoundFx("Button", 1.0f);
    EXPECT_EQ(recorder.Count(AudioEvent::Kind::Play, "Button"), 1);
}

}  // namespace
