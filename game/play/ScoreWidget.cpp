#include "game/play/ScoreWidget.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/RecordLimit.h"
#include "game/frame/SoundPlayer.h"

namespace Vorrendal {

namespace {

// Where a flying star sets out: the middle of the view, where the board's origin shows, on the
// HUD's plane. On a canvas that is its root's centre; a star outside any canvas takes the origin.
engine::Vec3 FlightStart(const engine::GameObject& sprite) {
    const auto* canvas = sprite.GetComponentInParent<engine::ui::Canvas>(true);
    if (!canvas) return {0, 0, 90};
    const engine::GameObject* root = canvas->RootCanvas()->GetGameObject();
    if (const auto* rect = root->GetComponent<engine::ui::RectTransform>()) rect->ApplyLayout();
    return root->Position();
}

}  // namespace

void ScoreStarWidget::OnCreated() {
    if (!Image) Image = GetComponent<engine::ui::Image>();
    Deactivate();
}

void ScoreStarWidget::Activate() {
    if (engine::ui::Image* image = Image.Get()) image->SetSprite(OnSprite);
}

void ScoreStarWidget::Deactivate() {
    if (engine::ui::Image* image = Image.Get()) image->SetSprite(OffSprite);
}

int ScoreWidget::GetProgressValue(int value) const {
    if (star3 <= 0) return 0;
    const int64_t percent = static_cast<int64_t>(value) * 100 / star3;
    // A tiny third threshold must not wrap a huge score into a negative bar.
    return static_cast<int>(std::clamp<int64_t>(percent, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

void ScoreWidget::Fill(int score1, int score2, int score3) {
    shownScores.clear();
    flyInDelays.clear();
    if (engine::ui::Image* bar = progressBarImage.Get()) bar->SetFillAmount(0);
    star1 = score1;
    star2 = score2;
    star3 = score3;
    for (const auto& marker : {star1Image, star2Image, star3Image})
        if (ScoreStarWidget* m = marker.Get()) m->Deactivate();
    UpdateProgressBar(0);
    star1Achieved = star2Achieved = star3Achieved = false;
    for (const auto& sprite : {animSprite1, animSprite2, animSprite3})
        if (engine::GameObject* s = sprite.Get()) {
            engine::Tween::KillTweensOf(s);
            s->SetActive(false);
            s->SetPosition(FlightStart(*s));
        }
    com1 = com2 = false;
}

void ScoreWidget::UpdateProgressBar(int score) {
    RecordLatest(shownScores, score);
    if (engine::ui::Text* text = scoreText.Get()) text->SetText(std::to_string(score));
    if (engine::ui::Image* bar = progressBarImage.Get())
        bar->SetFillAmount(static_cast<float>(GetProgressValue(score)) / 100.0f);
    // A widget never filled has no thresholds to celebrate.
    if (star3 <= 0) {
        PlaceMarkers();
        return;
    }
    if (score >= star1 && !star1Achieved) {
        FlyIn(1, 0);
        star1Achieved = true;
    }
    if (score >= star2 && !star2Achieved) {
        FlyIn(2, com1 ? 0.0f : 1.0f);
        star2Achieved = true;
    }
    if (score >= star3 && !star3Achieved) {
        FlyIn(3, !com1 ? 2.0f : !com2 ? 1.0f : 0.0f);
        star3Achieved = true;
    }
    PlaceMarkers();
}

void ScoreWidget::FlyIn(int k, float delay) {
    flyInDelays.push_back(delay);
    const engine::Ref<engine::GameObject> sprites[] = {animSprite1, animSprite2, animSprite3};
    const engine::Ref<ScoreStarWidget> markers[] = {star1Image, star2Image, star3Image};
    const engine::Ref<engine::ParticleSystem> particles[] = {star1Particles, star2Particles, star3Particles};
    if (engine::ParticleSystem* p = particles[k - 1].Get()) p->Play();
    SoundPlayer::PlaySoundFx("StarProgressBar", 1.0f);
    engine::GameObject* sprite = sprites[k - 1].Get();
    ScoreStarWidget* marker = markers[k - 1].Get();
    if (!sprite) {
        Landed(k);  // nothing to fly: the marker lights at once
        return;
    }
    const engine::Vec3 target = marker ? MarkerPosition(*marker) : sprite->Position();
    engine::Sequence seq = engine::Sequence::Create();
    seq.SetLink(sprite);
    // Targeted, so a restart's Fill stops a fly-in still waiting for its turn.
    seq.SetTarget(sprite);
    if (delay > 0) seq.AppendInterval(delay);
    const engine::Ref<engine::GameObject> ref(sprite);
    seq.AppendCallback([ref] {
        if (engine::GameObject* s = ref.Get()) s->SetActive(true);
    });
    seq.Append(engine::Tween::Scale(sprite, 10.0f, 0.4f));
    seq.Join(engine::Tween::Rotate(sprite, 360.0f, 0.4f, engine::RotateMode::Beyond360));
    seq.Append(engine::Tween::Move(sprite, target, 0.4f));
    seq.Join(engine::Tween::Scale(sprite, 1.0f, 0.4f));
    const engine::Ref<ScoreWidget> self(this);
    seq.AppendCallback([self, k] {
        if (ScoreWidget* widget = self.Get()) widget->Landed(k);
    });
}

void ScoreWidget::Landed(int k) {
    if (k == 1) com1 = true;
    if (k == 2) com2 = true;
    // The marker itself shows the lit star from now on: it follows the HUD's layout (a resized
    // window, the safe area), which the flying star, placed in world terms, would not.
    const engine::Ref<ScoreStarWidget> markers[] = {star1Image, star2Image, star3Image};
    const engine::Ref<engine::GameObject> sprites[] = {animSprite1, animSprite2, animSprite3};
    if (ScoreStarWidget* marker = markers[k - 1].Get()) {
        marker->Activate();
        if (engine::GameObject* sprite = sprites[k - 1].Get()) sprite->SetActive(false);
    }
}

engine::Vec3 ScoreWidget::MarkerPosition(const ScoreStarWidget& marker) {
    const engine::GameObject* object = marker.GetGameObject();
    // The layout is applied when the HUD is drawn; the place the marker was given counts now.
    if (const auto* rect = object->GetComponent<engine::ui::RectTransform>()) rect->ApplyLayout();
    return object->Position();
}

void ScoreWidget::PlaceMarkers() {
    const engine::ui::Image* bar = progressBarImage.Get();
    if (!bar) return;
    const engine::GameObject* barObject = bar->GetGameObject();
    const auto* rect = barObject->GetComponent<engine::ui::RectTransform>();
    const float width = rect ? rect->Rect().width : 0;
    if (rect) rect->ApplyLayout();
    const engine::Vec3 at = barObject->LocalPosition();
    const float shares[] = {static_cast<float>(GetProgressValue(star1)) / 100.0f,
                            static_cast<float>(GetProgressValue(star2)) / 100.0f, 1.0f};
    const engine::Ref<ScoreStarWidget> markers[] = {star1Image, star2Image, star3Image};
    for (int k = 0; k < 3; ++k)
        if (ScoreStarWidget* marker = markers[k].Get()) {
            engine::GameObject* object = marker->GetGameObject();
            // A local place beside the bar's own, whatever the marker's anchors.
            const engine::Vec3 place{at.x + width * shares[k] - kMarkerOffset, at.y, at.z};
            if (auto* markerRect = object->GetComponent<engine::ui::RectTransform>()) {
                markerRect->ApplyLayout();
                const engine::Vec3 local = object->LocalPosition();
                const engine::Vec2 anchor = engine::Vec2{local.x, local.y} - markerRect->AnchoredPosition();
                markerRect->SetAnchoredPosition(engine::Vec2{place.x, place.y} - anchor);
                markerRect->ApplyLayout();
            } else {
                object->SetLocalPosition(place);
            }
        }
}

}  // namespace Vorrendal
