#include "engine/audio/MixerOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/detail/MixerDevice.h"
#include "engine/core/Log.h"

namespace engine {

struct MixerOutput::Channel {
    uint64_t source = 0;  // 0: free
    ClipRef clip;         // keeps the samples alive while the mixer reads them
    Mix_Chunk chunk{};    // points into clip; not the mixer's to free
    bool looping = false;
};

namespace {
int MixerVolume(float gain) { return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

std::unique_ptr<MixerOutput> MixerOutput::Open(std::string& error) {
    auto device = detail::MixerDevice::Open(false, error);
    if (!device) return nullptr;
    return std::unique_ptr<MixerOutput>(new MixerOutput(std::move(device)));
}

std::unique_ptr<MixerOutput> MixerOutput::OpenOnWorker(std::string& error) {
    std::unique_ptr<MixerOutput> mixer = Open(error);
    // The thread's error text and the like; never on the main thread, whose state SDL's video holds.
    SDL_TLSCleanup();
    return mixer;
}

MixerOutput::MixerOutput(std::unique_ptr<detail::MixerDevice> device) : device_(std::move(device)) {
    Mix_AllocateChannels(kInitialChannels);
    for (int i = 0; i < kInitialChannels; ++i) channels_.push_back(std::make_unique<Channel>());
}

// The device goes after the channels are halted, before the clips they point into.
MixerOutput::~MixerOutput() { device_.reset(); }

std::string MixerOutput::DriverName() const { return device_->DriverName(); }

int MixerOutput::ChannelOf(uint64_t source) const {
    for (size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i]->source == source) return static_cast<int>(i);
    return -1;
}

int MixerOutput::TakeChannel() {
    for (size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i]->source == 0) return static_cast<int>(i);
    const int first = ChannelCount();
    Mix_AllocateChannels(first * 2);
    for (int i = 0; i < first; ++i) channels_.push_back(std::make_unique<Channel>());
    return first;
}

void MixerOutput::Release(int channel) {
    Mix_HaltChannel(channel);
    *channels_[static_cast<size_t>(channel)] = Channel{};
}

void MixerOutput::Play(const Voice& voice) {
    int channel = ChannelOf(voice.source);
    if (channel >= 0)
        Mix_HaltChannel(channel);
    else
        channel = TakeChannel();
    Channel& c = *channels_[static_cast<size_t>(channel)];
    c.source = voice.source;
    c.clip = voice.clip;
    c.looping = voice.loop;
    c.chunk.allocated = 0;
    // The mixer only reads the buffer; its API just is not const.
    c.chunk.abuf = reinterpret_cast<Uint8*>(const_cast<int16_t*>(c.clip->samples.data()));
    c.chunk.alen = static_cast<Uint32>(c.clip->samples.size() * sizeof(int16_t));
    c.chunk.volume = MIX_MAX_VOLUME;
    Mix_Volume(channel, MixerVolume(voice.gain));
    if (Mix_PlayChannel(channel, &c.chunk, voice.loop ? -1 : 0) < 0 && !playFailureLogged_) {
        playFailureLogged_ = true;
        Log::Warning(std::string("Audio: the mixer refused to play ") + c.clip->name + ": " + Mix_GetError());
    }
}

void MixerOutput::Stop(const Voice& voice, bool /*ended*/) {
    if (const int channel = ChannelOf(voice.source); channel >= 0) Release(channel);
}

void MixerOutput::Looped(const Voice& voice) {
    const int channel = ChannelOf(voice.source);
    if (channel < 0) return;
    Channel& c = *channels_[static_cast<size_t>(channel)];
    if (c.looping) return;  // the mixer is looping already
    c.looping = true;
    Mix_HaltChannel(channel);
    Mix_PlayChannel(channel, &c.chunk, -1);
}

void MixerOutput::Changed(const Voice& voice) {
    if (const int channel = ChannelOf(voice.source); channel >= 0) Mix_Volume(channel, MixerVolume(voice.gain));
}

}  // namespace engine
