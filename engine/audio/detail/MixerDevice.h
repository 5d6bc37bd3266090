#pragma once
// SDL's audio opened through SDL2_mixer in the clip format (44.1 kHz, 16-bit, stereo), for the
// mixer back end and for decoding sound files. One at a time per process.

#include <memory>
#include <string>

namespace engine::detail {

class MixerDevice {
public:
    static constexpr int kBufferFrames = 1024;

    // `dummyDriver` opens SDL's dummy driver (no device, no sound: enough to decode) unless SDL's
    // audio is already running on another. Null, with the reason, when it cannot be opened.
    static std::unique_ptr<MixerDevice> Open(bool dummyDriver, std::string& error);
    // True when some mixer is open in the clip format.
    static bool IsOpenInClipFormat();

    ~MixerDevice();
    MixerDevice(const MixerDevice&) = delete;
    MixerDevice& operator=(const MixerDevice&) = delete;

    std::string DriverName() const;

private:
    MixerDevice() = default;
};

}  // namespace engine::detail
