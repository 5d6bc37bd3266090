#pragma once
// The base of everything the UI traversal draws and hit-tests (Image, Text, CutoutOverlay...). A
// graphic covers its rect transform's rect; it writes its quads in world units, so the same code
// serves overlay canvases (world units are logical pixels there) and canvases a camera draws.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {


class Graphic : public Component {
public:
    // A raycast target takes pointer hits over its rect, even where it is clear.
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    // Appends the graphic's quads in world units; `alpha` is what the canvas groups above leave
    // (the graphic multiplies in its own colour's alpha).
    virtual void EmitUi(QuadSink& sink, float alpha) const = 0;
    // Whether a point in the object's local units, inside its rect, takes a hit: all of it unless
    // a graphic has holes.
    virtual bool HitsLocal(Vec2 local, const UiRect& rect) const;

protected:
    explicit Graphic(bool raycastTarget) : raycastTarget_(raycastTarget) {}
    // The rect transform's rect, false without one.
    bool OwnRect(UiRect& out) const;
    // A colour with the groups' alpha multiplied in.
    static Rgba8 Faded(Color c, float alpha) {
        c.a *= alpha;
        return Rgba8::From(c);
    }

private:
    bool raycastTarget_;
};

}  // namespace engine::ui
