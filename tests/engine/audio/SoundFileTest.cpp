// Sound files in the resources folder: one that decodes replaces the built-in sound of its name;
// one that does not leaves the built-in sound in place, with one log line.

#include <cstring>
#include <filesystem>

#include "engine/audio/SoundSynth.h"
#include "engine/content/Resources.h"
#include "tests/engine/audio/AudioFixture.h"
#include "tests/engine/platform/TempFolder.h"

namespace audio_tests {
namespace {

namespace fs = std::filesystem;
using engine::AudioClip;

class SoundFileTest : public ::testing::Test {
protected:
    testing_support::TempFolder temp;
    testing_support::ScopedEnv env{engine::Resources::kEnvVar, (temp.Path() / "resources").string()};
    testing_support::TestRig rig;

    fs::path Sounds() const { return temp.Path() / "resources/sounds"; }
    engine::AudioSystem& Start() { return engine::AudioSystem::Start(rig.World(), engine::AudioOutputKind::Recording); }
    int Warnings() const { return rig.CountLogs(engine::LogLevel::Warning); }
};

TEST_F(SoundFileTest, AFileReplacesTheBuiltInSoundOfItsNameOrAddsAClip) {
    WriteFile(Sounds() / "Bomb.wav", WavBytes(22050, 1, 5512));  // converted to 44.1 kHz stereo
    const std::string extra = WavBytes(AudioClip::kRate, 2, 441);
    WriteFile(Sounds() / "Extra.WAV", extra);
    WriteFile(Sounds() / "notes.txt", "not a sound, not looked at");
    engine::AudioSystem& audio = Start();

    const engine::ClipRef bomb = audio.FindClip("Bomb");
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->origin, AudioClip::Origin::File);
    EXPECT_EQ(bomb->file, "sounds/Bomb.wav");
    EXPECT_NEAR(bomb->Length(), 0.25, 0.002);
    EXPECT_NE(bomb->SampleHash(), engine::SoundSynth::Synthesise("Bomb").SampleHash());

    // Already in the clip format: the samples arrive as written.
    const engine::ClipRef added = audio.FindClip("Extra");
    ASSERT_NE(added, nullptr);
    ASSERT_EQ(added->Frames(), 441);
    EXPECT_EQ(std::memcmp(added->samples.data(), extra.data() + 44, 441 * 4), 0);

    EXPECT_EQ(audio.FindClip("Aha")->origin, AudioClip::Origin::Synthesised);
    EXPECT_EQ(Warnings(), 0);

    // The file's length is what the clock plays.
    auto* source = rig.World().CreateObject("s")->AddComponent<engine::AudioSource>();
    source->SetClip(bomb);
    source->Play();
    rig.Step(14);
    EXPECT_TRUE(source->IsPlaying());
    rig.Step(2);
    EXPECT_FALSE(source->IsPlaying());
}

struct BrokenCase {
    const char* what;
    const char* file;
    std::string bytes;
    bool folder = false;  // a folder stands where the file should be
};

TEST_F(SoundFileTest, AFileThatDoesNotDecodeLeavesTheBuiltInSoundWithOneLogLine) {
    const std::string wav = WavBytes(AudioClip::kRate, 2, 100);
    const BrokenCase cases[] = {
        {"not a sound at all", "Bomb.wav", "this is plain text, not audio"},
        {"a RIFF file of another kind", "Bomb.wav", std::string("RIFF\x20\0\0\0" "AVI LIST", 16) + std::string(40, '\x7f')},
        {"a header cut short", "Bomb.wav", wav.substr(0, 30)},
        {"an empty file", "Bomb.wav", ""},
        {"no samples in it", "Bomb.wav", WavBytes(AudioClip::kRate, 2, 0)},
        {"a corrupt Ogg file", "Bomb.ogg", "OggS" + std::string(200, '\x13')},
        {"a folder named like the file", "Bomb.wav", "", true},
    };
    const uint64_t builtIn = engine::SoundSynth::Synthesise("Bomb").SampleHash();
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Sounds());
        if (c.folder)
            fs::create_directories(Sounds() / c.file);
        else
            WriteFile(Sounds() / c.file, c.bytes);
        rig.ClearLogs();
        engine::AudioSystem& audio = Start();
        const engine::ClipRef bomb = audio.FindClip("Bomb");
        ASSERT_NE(bomb, nullptr);
        EXPECT_EQ(bomb->origin, AudioClip::Origin::Synthesised);
        EXPECT_EQ(bomb->SampleHash(), builtIn);
        EXPECT_EQ(Warnings(), 1);
        EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning, std::string("sounds/") + c.file), 1);
        EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning, "the built-in sound plays instead"), 1);
    }
}

TEST_F(SoundFileTest, TheFirstFileOfANameThatDecodesGivesTheClip) {
    WriteFile(Sounds() / "Bomb.ogg", "OggS broken");
    WriteFile(Sounds() / "Bomb.wav", WavBytes(AudioClip::kRate, 2, 300));
    engine::AudioSystem& audio = Start();
    EXPECT_EQ(audio.FindClip("Bomb")->file, "sounds/Bomb.wav");
    EXPECT_EQ(audio.FindClip("Bomb")->Frames(), 300);
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning, "sounds/Bomb.ogg cannot be decoded"), 1);
}

TEST_F(SoundFileTest, ALinkLeadingOutOfTheFolderIsNotFollowed) {
    WriteFile(temp.Path() / "outside.wav", WavBytes(AudioClip::kRate, 2, 300));
    fs::create_directories(Sounds());
    fs::create_symlink(temp.Path() / "outside.wav", Sounds() / "Bomb.wav");
    engine::AudioSystem& audio = Start();
    EXPECT_EQ(audio.FindClip("Bomb")->origin, AudioClip::Origin::Synthesised);
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning, "leads out of the resources folder"), 1);
}

TEST_F(SoundFileTest, AFileWithNoBuiltInSoundSaysThereIsNoClip) {
    WriteFile(Sounds() / "Fanfare2.wav", "garbage");
    engine::AudioSystem& audio = Start();
    EXPECT_FALSE(audio.Clips().Has("Fanfare2"));
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning, "there is no clip Fanfare2"), 1);
}

}  // namespace
}  // namespace audio_tests
