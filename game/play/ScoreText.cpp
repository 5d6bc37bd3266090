/*
 * Shows a score number that pops in, holds or rises, fades out and then returns its object to the
 * pool. BuildScoreText assembles the object for the registered template, OnCreated hides the text,
 * and each Initialize call plays one show. The text's parent is the part that moves and scales, so
 * the pooled object itself stays where it was placed.
 */
#include "game/play/ScoreText.h"

#include <string>

#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/board/PooledObject.h"
#include "game/board/PooledRef.h"

namespace Vorrendal {

namespace {

// Changes only the alpha of the text's present colour, so its red, green and blue are kept.
engine::Tween Fade(engine::ui::Text* text, float alpha, float seconds) {
    return engine::Tween::To<float>([text] { return text->GetColor().a; },
                                    [text](float a) {
                                        engine::Color c = text->GetColor();
                                        c.a = a;
                                        text->SetColor(c);
                                    },
                                    alpha, seconds)
        .SetTarget(text);
}

}  // namespace

void ScoreText::OnCreated() {
    if (engine::ui::Text* text = scoreText.Get()) {
        engine::Color c = text->GetColor();
        c.a = 0;
        text->SetColor(c);
    }
}

void ScoreText::Initialize(int score, bool fall, float delay) {
    shownScore = score;
    shownForFall = fall;
    shownDelay = delay;
    engine::GameObject* object = GetGameObject();
    engine::ui::Text* text = scoreText.Get();
    engine::GameObject* label = text ? text->GetGameObject()->Parent() : nullptr;
    // The label must be a separate object below the pooled one, or the position reset and scaling
    // further down would hit the pooled object itself.
    if (!text || !label || label == object) {
        // A label without its text still goes back in its time.
        engine::Sequence::Create().AppendInterval(delay + (fall ? kFallShowSeconds : kShowSeconds)).SetLink(object)
            .AppendCallback([ref = PooledRef<engine::GameObject>(object)] {
                if (engine::GameObject* o = ref.Get()) PooledObject::ReturnToPool(o);
            });
        return;
    }
    // A reused label may still be in an earlier show.
    engine::Tween::KillTweensOf(object);
    // A fall show leaves the label at y = 1, so a reused one has to start from zero again.
    label->SetLocalPosition({0, 0, 0});
    text->SetText(std::to_string(score));
    engine::Sequence seq = engine::Sequence::Create();
    seq.SetLink(object);
    seq.SetTarget(object);
    // The zero-length fade and scale hide the label before the wait, so nothing shows during the
    // delay.
    seq.Append(Fade(text, 0, 0));
    seq.Join(engine::Tween::Scale(label, 0.0f, 0));
    seq.AppendInterval(delay + 0.02f);
    seq.Append(Fade(text, 1, fadeDuration));
    seq.Join(engine::Tween::Scale(label, 1.0f, fadeDuration).SetEase(engine::Ease::InBounce));
    // A fall show rises to y = 1 between two short pauses, 0.44 s in all against 0.4 s for the
    // plain hold.
    if (fall) {
        seq.AppendInterval(0.02f);
        seq.Append(engine::Tween::LocalMoveY(label, 1.0f, 0.4f));
        seq.AppendInterval(0.02f);
    } else {
        seq.AppendInterval(0.4f);
    }
    seq.Append(Fade(text, 0, fadeDuration));
    seq.Join(engine::Tween::Scale(label, 0.0f, fadeDuration));
    // Runs last, once the label is invisible, and does nothing if the reference no longer yields
    // the object.
    seq.AppendCallback([ref = PooledRef<engine::GameObject>(object)] {
        if (engine::GameObject* o = ref.Get()) PooledObject::ReturnToPool(o);
    });
}

namespace {

engine::GameObject* BuildScoreText() {
    engine::World& world = engine::World::Current();
    engine::GameObject* object = world.CreateObject("ScoreText");
    auto* component = object->AddComponent<ScoreText>();
    // The label grows, rises and shrinks; the canvas under it maps its pixels to world units.
    engine::GameObject* label = world.CreateObject("Label", object);
    engine::GameObject* canvasObject = world.CreateObject("Canvas", label);
    // At this scale the 240 by 90 rectangle below covers 2.4 by 0.9 units.
    canvasObject->SetLocalScale({0.01f, 0.01f, 1});
    canvasObject->AddComponent<engine::ui::Canvas>()->SetRenderMode(engine::ui::CanvasRenderMode::WorldSpace);
    canvasObject->AddComponent<engine::ui::RectTransform>()->SetSizeDelta({240, 90});
    auto* text = canvasObject->AddComponent<engine::ui::Text>();
    text->SetFontSize(56);
    text->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    // Initialize reaches the label as the parent of this text's object, so the canvas must stay
    // its direct child.
    component->scoreText = text;
    return object;
}

ENGINE_REGISTER_TEMPLATE(ScoreText::kTemplatePath, BuildScoreText);

}  // namespace

}  // namespace Vorrendal
