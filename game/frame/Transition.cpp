/*
 * Runs one faded scene change as a routine: LoadLevel makes a Transition object, whose OnCreated
 * builds the canvas, and RunFade then drives the overlay's alpha up, loads the scene, drives the
 * alpha down and starts a music volume tween. The static canvasObject ties the parts together,
 * serving both as parent of the objects and as the busy flag that IsRunning reads. Destroying the
 * canvas at the end therefore removes the overlay and allows the next change.
 */
#include "game/frame/Transition.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/BackgroundMusic.h"
#include "game/frame/PopupLayout.h"

namespace Vorrendal {

namespace {

const engine::LogArea kLog("Transition: ");

}  // namespace

engine::Ref<engine::GameObject> Transition::canvasObject;

namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

bool Transition::IsRunning() {
    // A canvas already marked for destruction counts as finished, so a new change may start in the
    // same frame the old one ends.
    engine::GameObject* canvas = canvasObject.Get();
    return canvas && !canvas->IsDestroyRequested();
}

bool Transition::LoadLevel(const std::string& level, float duration, const engine::Template& transitionPrefab,
                           engine::Color fadeColor) {
    if (IsRunning()) {
        std::string line = "Transition: a scene change is already running; the change to '";
        line += level;
        line += "' is ignored";
        engine::Log::Warning(line);
        return false;
    }
    engine::World& world = engine::World::Current();
    engine::GameObject* object = world.CreateObject(kObjectName);
    auto* transition = object->AddComponent<Transition>();
    transition->StartRoutine(RunFade(transition, level, duration, transitionPrefab, fadeColor));
    // Under the persistent canvas it survives the load its own routine starts.
    if (engine::GameObject* canvas = canvasObject.Get()) {
        object->SetParent(canvas, false);
        object->SetAsLastSibling();
    }
    return true;
}

void Transition::StartFade(const std::string& level, float duration, const engine::Template& transitionPrefab,
                           engine::Color fadeColor) {
    StartRoutine(RunFade(this, level, duration, transitionPrefab, fadeColor));
}

void Transition::OnCreated() {
    engine::World& world = GetGameObject()->GetWorld();
    engine::GameObject* canvas = world.CreateObject(kCanvasName);
    canvas->AddComponent<engine::ui::Canvas>()->SetSortingOrder(kCanvasSortingOrder);
    canvas->AddComponent<engine::ui::RectTransform>();
    world.DontDestroyOnLoad(canvas);
    canvasObject = canvas;
}

// The result always carries a CanvasGroup, which RunFade dereferences unchecked. A template that
// is unset or builds nothing falls back to the plain sheet.
engine::GameObject* Transition::MakeOverlay(const engine::Template& transitionPrefab, engine::Color fadeColor) {
    engine::World& world = GetGameObject()->GetWorld();
    engine::GameObject* made = nullptr;
    if (transitionPrefab) {
        made = transitionPrefab.Instantiate();
        if (made) {
            made->SetPosition({0, 0, 0});
            made->SetRotationZ(0);
        } else {
            kLog.Error("overlay template '" + transitionPrefab.Path() + "' built nothing");
        }
    }
    if (!made) {
        // A plain sheet of the fade colour over the whole screen; as a raycast target it takes
        // every touch while the change runs.
        made = world.CreateObject("TransitionOverlay");
        PopupLayout::Stretch(made);
        made->AddComponent<engine::ui::CanvasGroup>()->SetInteractable(false);
        auto* image = made->AddComponent<engine::ui::Image>();
        image->SetSprite("white");
        image->SetColor(fadeColor);
        image->SetRaycastTarget(true);
    }
    if (!made->GetComponent<engine::ui::CanvasGroup>()) made->AddComponent<engine::ui::CanvasGroup>();
    return made;
}

// The name, template and colour are taken by value because the routine resumes after LoadLevel has
// returned, when its reference arguments may be gone.
engine::Routine Transition::RunFade(Transition* self, std::string level, float duration,
                                    engine::Template transitionPrefab, engine::Color fadeColor) {
    engine::GameObject* made = self->MakeOverlay(transitionPrefab, fadeColor);
    self->overlay = made;
    engine::Ref<engine::ui::CanvasGroup> group(made->GetComponent<engine::ui::CanvasGroup>());
    group->SetAlpha(0);
    if (engine::GameObject* canvas = canvasObject.Get()) {
        made->SetParent(canvas, false);
        made->SetAsFirstSibling();
    }
    // Goes through the Ref on each call, so an overlay destroyed mid-fade ends the alpha changes
    // instead of being written to.
    auto setAlpha = [&group](float alpha) {
        if (engine::ui::CanvasGroup* g = group.Get()) g->SetAlpha(alpha);
    };

    const float halfDuration = duration * 0.5f;
    float time = 0;
    // With a duration of 1 the half is 0.5, and frames of 0.3 s give alphas of 0.6 and then 1.2
    // clamped to 1. A zero duration skips the loop, so nothing is divided by zero.
    while (time < halfDuration) {
        time += engine::Time::DeltaTime();
        setAlpha(Clamp01(time / halfDuration));
        co_await engine::EndOfFrame();
    }
    // Needed when the loop was skipped; the wait then lets a fully covered frame end before the
    // scene is swapped.
    setAlpha(1);
    co_await engine::EndOfFrame();

    // An unknown name is reported by the world and keeps the current scene; the fade still runs
    // out so the next change is not refused for good.
    self->GetGameObject()->GetWorld().LoadScene(level);
    co_await engine::EndOfFrame();

    time = 0;
    while (time < halfDuration) {
        time += engine::Time::DeltaTime();
        setAlpha(1 - Clamp01(time / halfDuration));
        co_await engine::EndOfFrame();
    }
    setAlpha(0);
    co_await engine::EndOfFrame();

    engine::World& world = self->GetGameObject()->GetWorld();
    if (auto* music = world.FindObjectOfType<BackgroundMusic>()) {
        if (auto* source = music->GetComponent<engine::AudioSource>()) {
            // Chosen by the requested name: kLevelSceneName gives 0.5, any other level 1.0.
            const float volume = level == kLevelSceneName ? kLevelMusicVolume : kMenuMusicVolume;
            engine::Ref<engine::AudioSource> target(source);
            // Linked to the music, not to this change: the canvas goes in this same frame.
            engine::Tween::To<float>([target] { return target ? target->Volume() : 0.0f; },
                                     [target](float v) {
                                         if (target) target->SetVolume(v);
                                     },
                                     volume, kMusicFadeSeconds)
                .SetLink(music->GetGameObject());
        }
    }
    // Takes the overlay with it and, for a change begun by LoadLevel, the Transition object too,
    // and IsRunning turns false. It comes last because this routine belongs to that object.
    if (engine::GameObject* canvas = canvasObject.Get()) world.Destroy(canvas);
}

}  // namespace Vorrendal
