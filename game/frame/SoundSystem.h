#pragma once
// Sound effects by name: the clips of its collections, a pool of one-shot players, and the
// player's sound switch. Lives on a persistent object made at start-up (see kTemplatePath).

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/frame/SoundCollection.h"

namespace Vorrendal {

class ObjectPool;

class SoundSystem : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "SoundSystem";
    static constexpr const char* kPlayerTemplatePath = "Frame/SoundFx";
    static constexpr const char* kSoundEnabledKey = "sound_enabled";
    static constexpr const char* kMusicEnabledKey = "music_enabled";

    std::vector<SoundCollection> Collections;
    engine::Ref<ObjectPool> soundFxPool;
    std::map<std::string, engine::ClipRef, std::less<>> nameToSound;

    // Every clip the audio system has, the music excepted: the collection of the shipped game.
    static SoundCollection BuiltInCollection();

    void PlaySoundFx(std::string_view soundName, float vol);
    void PlaySoundFx(const engine::ClipRef& clip, float vol);
    // Both only touch the stored switches (and the music object), so they need no instance.
    static void SetSoundEnabled(bool soundEnabled);
    static void SetMusicEnabled(bool musicEnabled);
    static bool IsSoundEnabled();

    // Every sound system that exists, oldest first.
    static const std::vector<SoundSystem*>& Live();
    SoundSystem();
    ~SoundSystem() override;

protected:
    void OnCreated() override;
    void OnStarted() override;

private:
    std::set<std::string, std::less<>> warnedNames_;  // unknown names reported once each
};

}  // namespace Vorrendal
