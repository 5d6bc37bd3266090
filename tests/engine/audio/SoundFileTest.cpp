// Sound files in the resources folder: one that decodes replaces the synthesised sound of its
// name; one that does not leaves the synthesised sound in place, with one log line.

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

// Points the resources folder at a temporary place before the rig exists. A test writes its files
// first and calls Start afterwards, because they have to be there when the audio system looks for
// sounds.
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
    // 5512 frames at 22050 Hz last just under 0.25 s. Resampling may shift the length a little,
    // hence the tolerance of 0.002 s below.
    WriteFile(Sounds() / "Boom.wav", WavBytes(22050, 1, 5512));  // converted to 44.1 kHz stereo
    const std::string extra = WavBytes(AudioClip::kRate, 2, 441);
    // The upper-case extension counts as a WAV file too, and the clip is named Extra, without it.
    WriteFile(Sounds() / "Extra.WAV", extra);
    WriteFile(Sounds() / "notes.txt", "not a sound, not looked at");
    engine::AudioSystem& audio = Start();

    const engine::ClipRef boom = audio.FindClip(kBoom);
    ASSERT_NE(boom, nullptr);
    EXPECT_EQ(boom->origin, AudioClip::Origin::File);
    EXPECT_EQ(boom->file, "sounds/Boom.wav");
    EXPECT_NEAR(boom->Length(), 0.25, 0.002);
    EXPECT_NE(boom->SampleHash(), engine::SoundSynth::Synthesise(kBoom).SampleHash());

    // Already in the clip format: the samples arrive as written.
    const engine::ClipRef added = audio.FindClip("Extra");
    ASSERT_NE(added, nullptr);
    ASSERT_EQ(added->Frames(), 441);
    // The samples begin after a header of 44 bytes. A frame is two channels of two bytes, so 441
    // frames are 441 * 4 = 1764 bytes.
    EXPECT_EQ(std::memcmp(added->samples.data(), extra.data() + 44, 441 * 4), 0);

    EXPECT_EQ(audio.FindClip(kChime)->origin, AudioClip::Origin::Synthesised);
    EXPECT_EQ(Warnings(), 0);

    // The file's length is what the clock plays.
    auto* source = rig.World().CreateObject("s")->AddComponent<engine::AudioSource>();
    source->SetClip(boom);
    source->Play();
    // 14 frames are 0.233 s, before the end at about 0.25 s; two more make 0.267 s, past it. Frame
    // 15 falls almost exactly on the end, so it is not checked.
    rig.Step(14);
    EXPECT_TRUE(source->IsPlaying());
    rig.Step(2);
    EXPECT_FALSE(source->IsPlaying());
}

// The content is a std::string, not a C string, because a case may hold zero bytes.
struct BrokenCase {
    const char* what;
    const char* file;
    std::string bytes;
    bool folder = false;  // a folder stands where the file should be
};

TEST_F(SoundFileTest, AFileThatDoesNotDecodeLeavesTheBuiltInSoundWithOneLogLine) {
    const std::string wav = WavBytes(AudioClip::kRate, 2, 100);
    // The RIFF case states its length, 16, since the zero bytes in the literal would otherwise end
    // it early. The short header keeps 30 of its 44 bytes.
    const BrokenCase cases[] = {
        {"not a sound at all", "Boom.wav", "this is plain text, not audio"},
        {"a RIFF file of another kind", "Boom.wav", std::string("RIFF\x20\0\0\0" "AVI LIST", 16) + std::string(40, '\x7f')},
        {"a header cut short", "Boom.wav", wav.substr(0, 30)},
        {"an empty file", "Boom.wav", ""},
        {"no samples in it", "Boom.wav", WavBytes(AudioClip::kRate, 2, 0)},
        {"a corrupt Ogg file", "Boom.ogg", "OggS" + std::string(200, '\x13')},
        {"a folder named like the file", "Boom.wav", "", true},
    };
    const uint64_t builtIn = engine::SoundSynth::Synthesise(kBoom).SampleHash();
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A Boom.wav left from an earlier case would add a second warning beside Boom.ogg, and
        // would stand in the way of the folder of the same name.
        fs::remove_all(Sounds());
        if (c.folder)
            fs::create_directories(Sounds() / c.file);
        else
            WriteFile(Sounds() / c.file, c.bytes);
        // The counts below are for one case, so the lines of the case before have to go.
        rig.ClearLogs();
        engine::AudioSystem& audio = Start();
        const engine::ClipRef boom = audio.FindClip(kBoom);
        ASSERT_NE(boom, nullptr);
        EXPECT_EQ(boom->origin, AudioClip::Origin::Synthesised);
        EXPECT_EQ(boom->SampleHash(), builtIn);
        EXPECT_EQ(Warnings(), 1);
        EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning, std::string("sounds/") + c.file), 1);
        EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning, "the built-in sound plays instead"), 1);
    }
}

TEST_F(SoundFileTest, TheFirstFileOfANameThatDecodesGivesTheClip) {
    // The file opens with Ogg's magic word, but no valid stream follows. It is still reported,
    // although Boom.wav supplies the clip in the end.
    WriteFile(Sounds() / "Boom.ogg", "OggS broken");
    WriteFile(Sounds() / "Boom.wav", WavBytes(AudioClip::kRate, 2, 300));
    engine::AudioSystem& audio = Start();
    EXPECT_EQ(audio.FindClip(kBoom)->file, "sounds/Boom.wav");
    EXPECT_EQ(audio.FindClip(kBoom)->Frames(), 300);
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning, "sounds/Boom.ogg cannot be decoded"), 1);
}

TEST_F(SoundFileTest, ALinkLeadingOutOfTheFolderIsNotFollowed) {
    // The target is a sound that would decode, so its place outside the folder is the sole reason
    // to refuse it.
    WriteFile(temp.Path() / "outside.wav", WavBytes(AudioClip::kRate, 2, 300));
    fs::create_directories(Sounds());
    fs::create_symlink(temp.Path() / "outside.wav", Sounds() / "Boom.wav");
    engine::AudioSystem& audio = Start();
    EXPECT_EQ(audio.FindClip(kBoom)->origin, AudioClip::Origin::Synthesised);
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning, "leads out of the resources folder"), 1);
}

TEST_F(SoundFileTest, AFileWithNoBuiltInSoundSaysThereIsNoClip) {
    WriteFile(Sounds() / "Fanfare2.wav", "garbage");
    engine::AudioSystem& audio = Start();
    // No synthesised sound has this name, so there is nothing to fall back on, and the name stays
    // absent from the clips.
    EXPECT_FALSE(audio.Clips().Has("Fanfare2"));
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning, "there is no clip Fanfare2"), 1);
}

}  // namespace
}  // namespace audio_tests
