#pragma once
// A scene made of the engine alone: a sprite and a sound of its own, registered as a game would
// at start-up, a camera, the sprite on a renderer in the middle and a speaker for the sound.

#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundSynth.h"
#include "engine/audio/SynthTrack.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Painting.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"

namespace standalone_test {

inline constexpr const char* kSprite = "demo/star";
inline constexpr const char* kClip = "demo/ping";
inline constexpr engine::Color kStarColor{0.2f, 0.8f, 0.9f};
inline constexpr engine::Color kBackground{0.10f, 0.12f, 0.22f, 1};
inline constexpr double kClipSeconds = 0.25;

inline void RegisterDemoArt() {
    engine::Sprites::Register(kSprite, [] {
        namespace paint = engine::Paint;
        engine::Image image = paint::Blank(128);
        paint::Polygon(image, paint::StarPoints(paint::Mid(128), 62, 28), kStarColor);
        return image;
    });
    engine::SoundSynth::Register(kClip, [](std::string_view name, engine::SynthRandom& rng) {
        engine::SynthTrack t(kClipSeconds);
        t.Tone(0, kClipSeconds, rng.Between(600, 700), 900, engine::SynthWave::Sine, 0.6, 6);
        return t.Finish(name, 0.6);
    });
}

struct DemoScene {
    engine::Camera* camera = nullptr;
    engine::SpriteRenderer* star = nullptr;
    engine::AudioSource* speaker = nullptr;
};

// The star is 1.28 units wide, drawn three times that at the middle of the screen.
inline DemoScene BuildDemoScene(engine::World& world) {
    DemoScene scene;
    engine::GameObject* eye = world.CreateObject("camera");
    eye->SetTag(engine::Camera::kMainCameraTag);
    eye->SetPosition({0, 0, -10});
    scene.camera = eye->AddComponent<engine::Camera>();
    scene.camera->SetOrthographicSize(9.6f);
    scene.camera->SetClearColor(kBackground);
    engine::GameObject* star = world.CreateObject("star");
    star->SetLocalScale({3, 3, 1});
    scene.star = star->AddComponent<engine::SpriteRenderer>();
    scene.star->SetSprite(kSprite);
    scene.speaker = world.CreateObject("speaker")->AddComponent<engine::AudioSource>();
    scene.speaker->SetClip(kClip);
    return scene;
}

}  // namespace standalone_test
