/*
 * Scrolls by writing nothing but the content's anchored position, and measures both rects afresh
 * in the viewport's local space whenever it needs them. The drag callbacks place the content from
 * the pointer's travel, while LateUpdate estimates the velocity during a drag and plays the
 * coasting and spring-back after it. CalculateOffset is the common measure of overscroll: clamped
 * movement adds it in full, elastic movement gives part of it back or eases it away over time.
 * LateUpdate ends by comparing against a remembered snapshot to decide whether to raise the change
 * notice.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

namespace {

constexpr float kSettled = 1;  // units per second below which movement stops

float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// A critically damped spring toward `target` that takes about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps the division below finite when the elasticity is set to 0.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x) and stays between 0 and 1 for any positive step, so a long frame cannot
    // make the spring blow up.
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}

}  // namespace

float ScrollView::RubberDelta(float distance, float viewSize) {
    if (viewSize <= 0) return 0;
    // Approaches viewSize however long the drag: 100 past the end of a view of 200 gives (1 - 1 /
    // 1.275) * 200, about 43.
    const float shown = (1 - 1 / (std::fabs(distance) * kRubberFactor / viewSize + 1)) * viewSize;
    return distance < 0 ? -shown : shown;
}

RectTransform* ScrollView::Viewport() const {
    if (RectTransform* v = viewport_.Get()) return v;
    return GetComponent<RectTransform>();
}

ScrollView::Bounds ScrollView::ViewBounds() const {
    const RectTransform* v = Viewport();
    if (!v) return {};
    const UiRect r = v->Rect();
    return {r.Min(), r.Max()};
}

ScrollView::Bounds ScrollView::ContentBounds() const {
    const RectTransform* c = content_.Get();
    const RectTransform* v = Viewport();
    if (!c || !v) return {};
    // Reading the corners applies the layout, so an anchored position written a moment ago is
    // already counted here.
    const WorldCorners w = c->GetWorldCorners();
    const GameObject* viewObject = v->GetGameObject();
    // The inverted infinite box lets the first corner set both ends.
    Bounds b{{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};
    for (const Vec3& corner : {w.bottomLeft, w.topLeft, w.topRight, w.bottomRight}) {
        const Vec2 p = viewObject->InverseTransformPoint(corner).XY();
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    // Content smaller than the view counts as the view's size, grown about its pivot, so it rests
    // where its pivot puts it.
    const Bounds view = ViewBounds();
    const Vec2 pivot = c->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = At(view.Size(), axis) - At(b.Size(), axis);
        if (excess <= 0) continue;
        // A view 100 high around content 40 high with pivot y 1 leaves an excess of 60, all of it
        // added below, so the content rests against the top.
        At(b.min, axis) -= excess * At(pivot, axis);
        At(b.max, axis) += excess * (1 - At(pivot, axis));
    }
    return b;
}

Vec2 ScrollView::CalculateOffset(Vec2 delta) const {
    Vec2 offset{};
    if (movement_ == MovementType::Unrestricted) return offset;
    const Bounds view = ViewBounds();
    const Bounds content = ContentBounds();
    const bool on[2] = {horizontal_, vertical_};
    for (int axis = 0; axis < 2; ++axis) {
        if (!on[axis]) continue;
        // With a view of 0..100 and content at 10..210, toMin is -10: the content must go back by
        // 10 to close the gap. ContentBounds is at least as large as the view, so a real gap opens
        // at one end at a time.
        const float toMin = At(view.min, axis) - (At(content.min, axis) + At(delta, axis));
        const float toMax = At(view.max, axis) - (At(content.max, axis) + At(delta, axis));
        // The small slack absorbs rounding, so content resting at an edge is not corrected again
        // every frame.
        if (toMin < -0.001f)
            At(offset, axis) = toMin;
        else if (toMax > 0.001f)
            At(offset, axis) = toMax;
    }
    return offset;
}

Vec2 ScrollView::NormalizedPosition() const {
    const Bounds view = ViewBounds();
    const Bounds content = ContentBounds();
    Vec2 out;
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = At(content.Size(), axis) - At(view.Size(), axis);
        // With nothing hidden the division would be by about zero, so the answer is 1 or 0
        // depending on whether the content's lower edge lies below the view's.
        if (hidden <= 0.001f)
            At(out, axis) = At(view.min, axis) > At(content.min, axis) + 0.001f ? 1.0f : 0.0f;
        else
            At(out, axis) = (At(view.min, axis) - At(content.min, axis)) / hidden;
    }
    return out;
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
    SetAxis(0, position.x);
    SetAxis(1, position.y);
}

void ScrollView::SetAxis(int axis, float value) {
    RectTransform* c = content_.Get();
    if (!c) return;
    const Bounds view = ViewBounds();
    const Bounds content = ContentBounds();
    const float hidden = At(content.Size(), axis) - At(view.Size(), axis);
    // The inverse of NormalizedPosition: with 200 hidden, 0.25 puts the content's lower edge 50
    // below the view's. The value is not clamped, so one outside 0..1 places the content past its
    // end.
    const float wantedMin = At(view.min, axis) - value * hidden;
    Vec2 anchored = c->AnchoredPosition();
    At(anchored, axis) += wantedMin - At(content.min, axis);
    c->SetAnchoredPosition(anchored);
}

void ScrollView::SetContentPosition(Vec2 anchored) {
    RectTransform* c = content_.Get();
    if (!c) return;
    const Vec2 now = c->AnchoredPosition();
    if (!horizontal_) anchored.x = now.x;
    if (!vertical_) anchored.y = now.y;
    c->SetAnchoredPosition(anchored);
}

Vec2 ScrollView::ToViewport(Vec2 screen) const {
    const RectTransform* v = Viewport();
    if (!v) return screen;
    // Without a canvas or a camera, the screen pixels serve as world units unchanged.
    Vec3 world{screen, 0};
    if (const Canvas* canvas = GetComponentInParent<Canvas>())
        if (const Camera* camera = canvas->RootCanvas()->ViewCamera()) world = camera->ScreenToWorldPoint(world);
    return v->GetGameObject()->InverseTransformPoint(world).XY();
}

void ScrollView::OnBeginDrag(const PointerEvent& e) {
    RectTransform* c = content_.Get();
    // The first pointer owns the drag until it ends; a second finger is ignored.
    if (!c || e.button != 0 || dragging_) return;
    dragging_ = true;
    dragPointer_ = e.pointerId;
    velocity_ = {};
    // Each move is computed from these two starting points rather than added step by step, so
    // errors don't build up and a rubber-banded drag retraces its path when the pointer returns.
    pointerStart_ = ToViewport(e.position);
    contentStart_ = c->AnchoredPosition();
    onBeginDrag_.Raise(e);
}

void ScrollView::OnDrag(const PointerEvent& e) {
    RectTransform* c = content_.Get();
    if (!c || !dragging_ || e.pointerId != dragPointer_) return;
    Vec2 position = contentStart_ + (ToViewport(e.position) - pointerStart_);
    // The bounds are measured where the content is now, so the target is passed as a difference
    // from the current position.
    const Vec2 offset = CalculateOffset(position - c->AnchoredPosition());
    position += offset;
    if (movement_ == MovementType::Elastic) {
        const Vec2 viewSize = ViewBounds().Size();
        // The offset has pulled the position back to the edge; subtracting the rubber distance,
        // which has the offset's sign, pushes it out again. For a drag 100 past the end of a view
        // of 200, the offset is -100 and about 43 stays visible.
        for (int axis = 0; axis < 2; ++axis)
            if (At(offset, axis) != 0) At(position, axis) -= RubberDelta(At(offset, axis), At(viewSize, axis));
    }
    SetContentPosition(position);
}

void ScrollView::OnEndDrag(const PointerEvent& e) {
    if (!dragging_ || e.pointerId != dragPointer_) return;
    // The velocity is left as it is, and LateUpdate coasts on with it from the next step.
    dragging_ = false;
    dragPointer_ = -1;
    onEndDrag_.Raise(e);
}

// Forces a new snapshot in the next LateUpdate, so what changed while inactive raises no notice by
// itself.
void ScrollView::OnActivated() { hasPrevious_ = false; }

void ScrollView::OnDeactivated() {
    dragging_ = false;
    dragPointer_ = -1;
    velocity_ = {};
}

void ScrollView::RememberState() {
    const RectTransform* c = content_.Get();
    prevPosition_ = c ? c->AnchoredPosition() : Vec2{};
    prevView_ = ViewBounds();
    prevContent_ = ContentBounds();
    hasPrevious_ = true;
}

void ScrollView::LateUpdate() {
    RectTransform* c = content_.Get();
    if (!c || raising_) return;
    const float dt = Time::UnscaledDeltaTime();
    if (!hasPrevious_) RememberState();
    if (dt > 0) {
        const Vec2 offset = CalculateOffset({});
        if (!dragging_ && (offset != Vec2{} || velocity_ != Vec2{})) {
            Vec2 position = c->AnchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                float& v = At(velocity_, axis);
                if (movement_ == MovementType::Elastic && At(offset, axis) != 0) {
                    At(position, axis) = SmoothDamp(At(position, axis), At(position, axis) + At(offset, axis), v,
                                                    elasticity_, dt);
                    if (std::fabs(v) < kSettled) v = 0;
                } else if (inertia_) {
                    // The power makes the decay independent of the frame rate: at 0.135, a
                    // velocity of 1000 is 135 after one second, however many frames that second
                    // had.
                    v *= std::pow(deceleration_, dt);
                    if (std::fabs(v) < kSettled) v = 0;
                    At(position, axis) += v * dt;
                } else {
                    v = 0;
                }
            }
            // Measured after the coasting step, so a fling that would carry past the end stops at
            // the edge.
            if (movement_ == MovementType::Clamped) position += CalculateOffset(position - c->AnchoredPosition());
            SetContentPosition(position);
        }
        if (dragging_ && inertia_) {
            const Vec2 moved = (c->AnchoredPosition() - prevPosition_) / dt;
            // Blends in a share of the latest speed, about a sixth at 60 frames per second, capped
            // at 1 so slow frames don't overshoot. A pointer held still before release lets the
            // velocity fade, and no fling follows.
            velocity_ = velocity_ + (moved - velocity_) * std::min(1.0f, dt * 10);
        }
    }
    if (c->AnchoredPosition() == prevPosition_ && ViewBounds() == prevView_ && ContentBounds() == prevContent_) return;
    // What the handlers write is taken as the state they leave, not as a new change.
    raising_ = true;
    onValueChanged_.Raise(NormalizedPosition());
    raising_ = false;
    RememberState();
}

}  // namespace engine::ui
