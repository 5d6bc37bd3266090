/*
 * Plays one tween sequence on the canvas object each time the component is activated. OnCreated
 * shrinks the canvas to nothing and remembers its height, so it has to run first; OnActivated then
 * shows, lifts, enlarges and fades it. The closing callback restores the zero scale and the
 * remembered height, so the next run starts from the same place.
 */
#include "game/play/AlmostThere.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/board/BubbleFallHelper.h"

namespace Vorrendal {

namespace {

// A laid-out notice keeps its height in its anchored position; a plain object in its transform.
float LocalHeight(const engine::GameObject& o) {
    if (const auto* rect = o.GetComponent<engine::ui::RectTransform>()) return rect->AnchoredPosition().y;
    return o.LocalPosition().y;
}

// Must pick the same place as LocalHeight, or the height saved at creation would be restored to
// the wrong property. Only y changes.
void SetLocalHeight(engine::GameObject& o, float y) {
    if (auto* rect = o.GetComponent<engine::ui::RectTransform>()) {
        rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
        return;
    }
    const engine::Vec3 at = o.LocalPosition();
    o.SetLocalPosition({at.x, y, at.z});
}

}  // namespace

void AlmostThere::OnCreated() {
    engine::GameObject* notice = canvas.Get();
    if (notice) {
        notice->SetLocalScale({0, 0, 0});
        position = LocalHeight(*notice);
    }
    if (BubbleFallHelper* helper = BubbleFallHelper::Instance.Get()) canvasCamera = helper->canvasCamera;
}

void AlmostThere::OnActivated() {
    engine::GameObject* notice = canvas.Get();
    if (!notice) return;
    // Tested at each call of the fade's getter and setter, so without a canvas group the fades do
    // nothing while the scaling and the rise still run.
    engine::Ref<engine::ui::CanvasGroup> group(notice->GetComponent<engine::ui::CanvasGroup>());
    auto alpha = [group](float to, float seconds) {
        return engine::Tween::To<float>([group] { return group ? group->Alpha() : 0.0f; },
                                        [group](float a) {
                                            if (group) group->SetAlpha(a);
                                        },
                                        to, seconds);
    };
    engine::Ref<engine::GameObject> target(notice);
    const float rest = position;
    auto sequence = engine::Sequence::Create();
    // The fade-in and first scaling share 0.2 s, the rise ends at 0.8 s, the growth to 1.5 runs
    // from 0.84 to 1.44 s, and the fade-out from 1.64 to 2.04 s.
    sequence.Append(alpha(1, 0.2f))
        .Join(engine::Tween::Scale(notice, 1.0f, 0.2f).SetEase(engine::Ease::Linear))
        .Append(engine::Tween::To<float>([target] { return target ? LocalHeight(*target) : 0.0f; },
                                         [target](float y) {
                                             if (target) SetLocalHeight(*target, y);
                                         },
                                         kRiseTo, 0.6f))
        .AppendInterval(0.04f)
        .Append(engine::Tween::Scale(notice, 1.5f, 0.6f).SetEase(engine::Ease::Linear))
        .AppendInterval(0.2f)
        .Append(alpha(0, 0.4f))
        .AppendCallback([target, rest] {
            // The notice is already faded out here, so the jump back to its resting height is not
            // seen.
            if (!target) return;
            target->SetLocalScale({0, 0, 0});
            SetLocalHeight(*target, rest);
        });
    sequence.SetLink(notice);
}

}  // namespace Vorrendal
