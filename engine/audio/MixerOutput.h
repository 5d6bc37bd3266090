#pragma once
// Back end: SDL2_mixer, 44.1 kHz 16-bit stereo on SDL's audio device.
// Implements:
//   [x] opening the device (no device: Open fails and the audio system plays silently)
//   [x] one mixer channel per playing source; twice the channels when all are taken
//   [x] play and restart, stop, per-channel volume from the voice's gain (mute = 0)
//   [x] loops played by the mixer; a loop switched on mid-play restarts at the wrap
//   [ ] clip ends: not the mixer's; the audio system's clock ends a voice and halts its channel

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace engine {

namespace detail {
class MixerDevice;
}

class MixerOutput final : public AudioOutput {
public:
    static constexpr int kInitialChannels = 16;

    // The default device, or null with the reason.
    static std::unique_ptr<MixerOutput> Open(std::string& error);
    // The same on a worker thread that ends afterwards: what SDL keeps for the thread goes with it.
    static std::unique_ptr<MixerOutput> OpenOnWorker(std::string& error);
    ~MixerOutput() override;

    const char* Name() const override { return "SDL2_mixer"; }
    void Play(const Voice& voice) override;
    void Stop(const Voice& voice, bool ended) override;
    void Looped(const Voice& voice) override;
    void Changed(const Voice& voice) override;

    std::string DriverName() const;
    int ChannelCount() const { return static_cast<int>(channels_.size()); }
    // The mixer channel a source plays on, or -1.
    int ChannelOf(uint64_t source) const;

private:
    struct Channel;

    explicit MixerOutput(std::unique_ptr<detail::MixerDevice> device);
    int TakeChannel();
    void Release(int channel);

    std::unique_ptr<detail::MixerDevice> device_;
    std::vector<std::unique_ptr<Channel>> channels_;  // by mixer channel number
    bool playFailureLogged_ = false;
};

}  // namespace engine
