#pragma once
// A content rect moved inside a viewport by dragging, flinging and code. The normalised position
// runs 0..1 on each axis: 0 shows the content's left (or bottom) edge, 1 its right (or top) edge.
//
// Elastic ends: dragged past an end, the content follows on a rubber band, showing
// (1 - 1 / (0.55 d / v + 1)) v for a drag d past the end of a view of size v, and springs back
// (a smooth damp over `elasticity` seconds) once released. A position written outside 0..1 holds
// until the next spring-back step. Released inside, the content coasts on with its velocity,
// which decays by the deceleration rate per second.
//
// onValueChanged raises once a frame, in LateUpdate, when the position or either rect changed
// since the last raise. A handler may write the position and velocity: that neither raises again
// nor is seen as a change at the next raise.
//
// Drags reach the view from anywhere inside it, also from a button in the content (whose click
// the drag cancels).

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Notice.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class ScrollView : public Component, public PointerHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    static constexpr float kRubberFactor = 0.55f;

    RectTransform* Content() const { return content_.Get(); }
    void SetContent(RectTransform* content) { content_ = content; }
    // The view's own rect unless set.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport) { viewport_ = viewport; }

    // Each axis can be switched at any time; a switched-off axis neither drags nor springs.
    bool Horizontal() const { return horizontal_; }
    void SetHorizontal(bool on) { horizontal_ = on; }
    bool Vertical() const { return vertical_; }
    void SetVertical(bool on) { vertical_ = on; }
    MovementType Movement() const { return movement_; }
    void SetMovement(MovementType m) { movement_ = m; }
    float Elasticity() const { return elasticity_; }
    void SetElasticity(float seconds) { elasticity_ = seconds; }
    bool Inertia() const { return inertia_; }
    void SetInertia(bool on) { inertia_ = on; }
    // The share of the velocity left after one second of coasting.
    float DecelerationRate() const { return deceleration_; }
    void SetDecelerationRate(float rate) { deceleration_ = rate; }

    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x) { SetAxis(0, x); }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y) { SetAxis(1, y); }

    // The content's velocity in the viewport's units per second.
    Vec2 Velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool IsDragging() const { return dragging_; }

    // The normalised position, at most once a frame.
    Notice<Vec2>& OnValueChanged() { return onValueChanged_; }
    Notice<const PointerEvent&>& OnBeginDragNotice() { return onBeginDrag_; }
    Notice<const PointerEvent&>& OnEndDragNotice() { return onEndDrag_; }

    // The shown overscroll for a drag `distance` past an end of a view `viewSize` long.
    static float RubberDelta(float distance, float viewSize);

    bool TakesDrags() const override { return true; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void LateUpdate() override;

private:
    struct Bounds {
        Vec2 min, max;
        Vec2 Size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;
    // How far the content must move to be back inside, were its anchored position moved by delta.
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetAxis(int axis, float value);
    void SetContentPosition(Vec2 anchored);
    // A screen point in the viewport's local units.
    Vec2 ToViewport(Vec2 screen) const;
    void RememberState();

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movement_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float deceleration_ = 0.135f;

    Vec2 velocity_{};
    bool dragging_ = false;
    int dragPointer_ = -1;
    Vec2 pointerStart_{};
    Vec2 contentStart_{};

    // What the last raise saw.
    bool hasPrevious_ = false;
    Vec2 prevPosition_{};
    Bounds prevView_{}, prevContent_{};
    bool raising_ = false;

    Notice<Vec2> onValueChanged_;
    Notice<const PointerEvent&> onBeginDrag_;
    Notice<const PointerEvent&> onEndDrag_;
};

}  // namespace engine::ui
