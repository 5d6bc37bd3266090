/*
 * Finds the sound files of one resource folder and decodes them into clips that carry their own
 * samples. LoadAll lists the folder, makes sure a mixer is open in the clip format, then reads and
 * decodes file by file; a failure costs that one file and a log line. Decode needs the mixer
 * because SDL_mixer converts a loaded sound to the format the device was opened with, which lets
 * the samples be copied out as they are.
 */
#include "engine/audio/SoundFiles.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <set>
#include <system_error>

#include "engine/audio/SoundSynth.h"
#include "engine/audio/detail/MixerDevice.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"

namespace engine::SoundFiles {

namespace {

const LogArea kLog("Audio: ");
// Minutes of sound; anything bigger is not a sound effect.
constexpr size_t kMaxFileBytes = 64u << 20;

bool IsSoundFile(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    // The character is taken as unsigned because std::tolower is undefined for negative values.
    // Upper case passes too: "Boom.WAV" counts as .wav.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".wav" || ext == ".ogg";
}

// The file names of the folder, sorted so that a name given twice resolves the same everywhere.
std::vector<std::string> ListFolder(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return names;
    // The error_code forms keep a failing folder from throwing. A failure part way ends the loop,
    // and the names gathered so far are still returned.
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        if (IsSoundFile(it->path())) names.push_back(it->path().filename().string());
    if (ec) kLog.Warning("the sound folder " + folder.string() + " cannot be listed: " + ec.message());
    std::sort(names.begin(), names.end());
    return names;
}

std::string Fallback(std::string_view clipName) {
    if (SoundSynth::Has(clipName)) return "the built-in sound plays instead";
    return "there is no clip " + std::string(clipName);
}

}  // namespace

AudioClip Decode(std::string_view clipName, const std::string& bytes, std::string& error) {
    if (!detail::MixerDevice::IsOpenInClipFormat()) {
        error = "no mixer is open to decode with";
        return {};
    }
    if (bytes.empty()) {
        error = "the file is empty";
        return {};
    }
    // SDL takes the size as an int, so a larger count must be refused before the cast below.
    if (bytes.size() > static_cast<size_t>(SDL_MAX_SINT32)) {
        error = "the file is too large";
        return {};
    }
    // SDL reads straight from `bytes` without copying, so the string has to stay alive until the
    // stream is closed.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        error = SDL_GetError();
        return {};
    }
    // Closed here: some of the mixer's failure paths would not close it for us.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 0);
    SDL_RWclose(rw);
    if (!chunk) {
        error = Mix_GetError();
        return {};
    }
    // `alen` counts bytes. In 16-bit stereo a frame is 4 bytes, so 10 bytes give 2 frames and the
    // odd 2 bytes are dropped.
    const size_t frames = chunk->alen / (sizeof(int16_t) * AudioClip::kChannels);
    AudioClip clip;
    if (frames == 0) {
        error = "the file holds no sound";
    } else {
        // The name is set on success alone; LoadAll takes an empty name to mean that decoding
        // failed.
        clip.name = std::string(clipName);
        clip.origin = AudioClip::Origin::File;
        clip.samples.resize(frames * AudioClip::kChannels);
        SDL_memcpy(clip.samples.data(), chunk->abuf, clip.samples.size() * sizeof(int16_t));
    }
    Mix_FreeChunk(chunk);
    return clip;
}

bool AnyInFolder() { return !ListFolder(Resources::Folder() / kFolder).empty(); }

std::vector<AudioClip> LoadAll() {
    std::vector<AudioClip> clips;
    const std::vector<std::string> files = ListFolder(Resources::Folder() / kFolder);
    if (files.empty()) return clips;

    // Declared outside the block so that a mixer opened here stays open for the whole loop and is
    // closed on return. A mixer already open in another format makes Open fail, and then no file
    // is read.
    std::unique_ptr<detail::MixerDevice> decoder;
    if (!detail::MixerDevice::IsOpenInClipFormat()) {
        std::string error;
        decoder = detail::MixerDevice::Open(true, error);
        if (!decoder) {
            kLog.Warning(std::to_string(files.size()) + " sound files left unread, the decoder cannot start (" + error +
                         "); built-in sounds play");
            return clips;
        }
    }

    std::set<std::string, std::less<>> loaded;
    for (const std::string& file : files) {
        const std::string resource = std::string(kFolder) + "/" + file;
        const std::string name = std::filesystem::path(file).stem().string();
        // In sorted order hit.ogg comes before hit.wav and wins. The name is claimed after a
        // successful decode, so a broken hit.ogg still lets hit.wav give the clip.
        if (loaded.count(name)) {
            kLog.Info(resource + " is left out: another file already gives the clip " + name);
            continue;
        }
        const ResourceText bytes = Resources::ReadText(resource, kMaxFileBytes);
        if (!bytes) {
            kLog.Warning(bytes.error + "; " + Fallback(name));
            continue;
        }
        std::string error;
        AudioClip clip = Decode(name, *bytes.text, error);
        if (clip.name.empty()) {
            kLog.Warning(resource + " cannot be decoded (" + error + "); " + Fallback(name));
            continue;
        }
        clip.file = resource;
        loaded.insert(name);
        clips.push_back(std::move(clip));
    }
    return clips;
}

}  // namespace engine::SoundFiles
