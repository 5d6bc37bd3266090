/*
 * Opens and closes the process's one SDL_mixer device. Open starts SDL's audio, then the mixer,
 * and undoes the first step if the second fails; the object it returns stands for both, and its
 * destructor releases them in reverse.
 */
#include "engine/audio/detail/MixerDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/AudioClip.h"

namespace engine::detail {

std::unique_ptr<MixerDevice> MixerDevice::Open(bool dummyDriver, std::string& error) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0) {
        error = "the mixer is open already";
        return nullptr;
    }
    // The driver is picked when SDL's audio starts; an override beats SDL_AUDIODRIVER.
    const bool forceDummy = dummyDriver && SDL_WasInit(SDL_INIT_AUDIO) == 0;
    if (forceDummy) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const int started = SDL_InitSubSystem(SDL_INIT_AUDIO);
    // The hint is needed just while SDL picks its driver; left in place, it would force the dummy
    // driver on a later start too.
    if (forceDummy) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (started != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // No format changes allowed: SDL converts for the device, and clips stay in one format.
    if (Mix_OpenAudioDevice(AudioClip::kRate, AUDIO_S16SYS, AudioClip::kChannels, kBufferFrames, nullptr, 0) != 0) {
        error = Mix_GetError();
        // SDL counts subsystem starts, so the one made above has to be given back here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::unique_ptr<MixerDevice>(new MixerDevice());
}

bool MixerDevice::IsOpenInClipFormat() {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // Mix_QuerySpec returns 0 when no mixer is open, which leaves the other values without
    // meaning.
    return Mix_QuerySpec(&frequency, &format, &channels) != 0 && frequency == AudioClip::kRate &&
           format == AUDIO_S16SYS && channels == AudioClip::kChannels;
}

MixerDevice::~MixerDevice() {
    // Channel -1 means every channel. Playback stops first and SDL's audio goes last, because the
    // mixer runs on top of it.
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string MixerDevice::DriverName() const {
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "none";
}

}  // namespace engine::detail
