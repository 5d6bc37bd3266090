#pragma once
// The game's sounds in headless tests: the world's audio on the recording sink and the start-up
// SoundSystem made as the home scene makes it, so every effect the game plays is recorded with its
// frame. Header only; for test programs that link the game.
//
//   testing_support::RecordedSounds sounds(rig.World());
//   ... play ...
//   EXPECT_EQ(sounds.Played(), (std::vector<std::string>{"BubblePopSuccess"}));

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "game/frame/SoundSystem.h"
#include "tests/support/AudioRecorder.h"

namespace testing_support {

class RecordedSounds : public AudioRecorder {
public:
    explicit RecordedSounds(engine::World& world) : AudioRecorder(world) {
        engine::GameObject* object = engine::Templates::Load(Vorrendal::SoundSystem::kTemplatePath).Instantiate();
        if (!object) throw std::logic_error("No sound system template");
        world.DontDestroyOnLoad(object);
        system_ = object->GetComponent<Vorrendal::SoundSystem>();
    }

    Vorrendal::SoundSystem& System() { return *system_; }

private:
    Vorrendal::SoundSystem* system_ = nullptr;  // persistent, lives as long as the world
};

}  // namespace testing_support
