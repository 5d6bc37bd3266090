/*
 * Plays a timed show of three rockets: an activation after the first parks them at y -12, hides
 * their bursts, and starts one sequence per rocket plus one for the sounds. These sequences do not
 * know of each other, so their fixed times have to be kept in step by hand. Yellow bursts at 1.0 +
 * 0.8 = 1.8 s and green at 1.4 + 0.6 = 2.0 s, the times of the first two blast sounds.
 */
#include "game/play/FireworkTrail.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/frame/SoundPlayer.h"

namespace Vorrendal {

namespace {

// The effect is looked up when the callback runs, so one that is gone by then is skipped.
void ShowWhenDone(engine::Sequence& seq, const engine::Ref<engine::GameObject>& effect) {
    seq.AppendCallback([effect] {
        if (engine::GameObject* e = effect.Get()) e->SetActive(true);
    });
}

}  // namespace

void FireworkTrail::OnActivated() {
    if (firstOpen) return;
    for (const auto& rocket : {greenGO, redGO, yellowGO})
        if (engine::GameObject* r = rocket.Get()) r->SetPosition({0, -12, 0});
    for (const auto& effect : {greenEffect, redEffect, yellowEffect})
        if (engine::GameObject* e = effect.Get()) e->SetActive(false);
    // Unlinked on purpose: a show that started plays out even when the object is switched off.
    if (engine::GameObject* green = greenGO.Get()) {
        engine::Sequence seq = engine::Sequence::Create();
        seq.AppendInterval(1.4f);
        seq.Append(engine::Tween::Move(green, {0, 4.2f, 0}, 0.6f));
        ShowWhenDone(seq, greenEffect);
    }
    engine::PathOptions smooth;
    smooth.type = engine::PathType::CatmullRom;
    if (engine::GameObject* red = redGO.Get()) {
        engine::Sequence seq = engine::Sequence::Create();
        seq.AppendInterval(0.6f);
        seq.Append(engine::Tween::Path(red, {{0, -2, 0}, {-1.8f, 2.6f, 0}}, 1.0f, smooth));
        ShowWhenDone(seq, redEffect);
    }
    if (engine::GameObject* yellow = yellowGO.Get()) {
        engine::Sequence seq = engine::Sequence::Create();
        seq.AppendInterval(1.0f);
        seq.Append(engine::Tween::Path(yellow, {{0, -3, 0}, {2, 3.2f, 0}}, 0.8f, smooth));
        ShowWhenDone(seq, yellowEffect);
    }
    playSound();
}

// Cleared on switching off, not on switching on: the show stays silent until the object has been
// off once.
void FireworkTrail::OnDeactivated() { firstOpen = false; }

void FireworkTrail::playSound() {
    static constexpr float kLaunches[] = {1.2f, 1.6f};
    static constexpr float kBlasts[] = {1.8f, 2.0f, 2.4f, 2.8f, 3.2f, 3.6f, 4.0f};
    engine::Sequence seq = engine::Sequence::Create();
    for (float at : kLaunches) seq.InsertCallback(at, [] { SoundPlayer::PlaySoundFx("FireCrackerLaunch", 0.4f); });
    for (float at : kBlasts) seq.InsertCallback(at, [] { SoundPlayer::PlaySoundFx("FireCrackerBlast", 0.4f); });
}

}  // namespace Vorrendal
