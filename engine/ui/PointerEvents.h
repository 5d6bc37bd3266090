#pragma once
// Pointer events as UI components hear them. An event goes to the top-most raycast target under
// the pointer and from there to the nearest object, itself or an ancestor, with a component
// that handles it. Positions are logical screen pixels, y up.

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {

struct PointerEvent {
    int pointerId = 0;      // the touch's finger id, or 100 + the mouse button for buttons 1 and 2
    int button = 0;         // 0 left (and every touch), 1 right, 2 middle
    Vec2 position;
    Vec2 pressPosition;
    Vec2 delta;             // since the last event of this pointer
    GameObject* hit = nullptr;  // the raycast target under the pointer, if any
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    // Down and up on the same handler without a drag in between.
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    // Drags go to the nearest handler from the hit object up that takes them (a scroll view
    // around a button), else to the one that heard the press.
    virtual bool TakesDrags() const { return false; }
};

}  // namespace engine::ui
