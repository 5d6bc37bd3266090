#pragma once
// The base of every component a camera draws. RenderSystem walks the hierarchy once a frame and
// asks each drawn renderer for its quads in world units; it maps them to the screen, culls and
// sorts them (sorting layer, order in layer, then hierarchy).

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprites.h"

namespace engine {

class Camera;

// A component beside a renderer that wants to hear when some camera starts drawing it, and when
// none draws it any more (an invisible renderer: disabled, inactive, culled or masked out).
class VisibilityListener {
public:
    virtual ~VisibilityListener() = default;
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
};

// Collects one renderer's quads in world units.
class QuadSink {
public:
    virtual ~QuadSink() = default;
    // Corners in order bottom-left, bottom-right, top-right, top-left; uv likewise.
    virtual void Quad(Sprites::Id sprite, const Vec3 (&corners)[4], const Vec2 (&uv)[4], const Rgba8 (&colors)[4]) = 0;
    // Quads from now on are cut to `clip` (world units, x and y), or not at all (null).
    virtual void SetClip(const ClipRect* clip) { (void)clip; }

    // The whole sprite as one quad of `size` world units centred on `center`, turned by
    // `degrees` about it, in one colour (particles and skeleton looks).
    void CenteredQuad(Sprites::Id sprite, Vec3 center, Vec2 size, float degrees, Rgba8 color);
};

class Renderer : public Component {
public:
    // The component as a renderer, or null: a dynamic_cast once per component type, so a frame
    // walking every component of every object stays cheap.
    static const Renderer* As(const Component* c);

    // Drawing order inside the sorting layer; higher draws later (on top).
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    const std::string& SortingLayer() const { return sortingLayer_; }
    void SetSortingLayer(std::string layer);
    // The layer's place in the sorting order, looked up again only when the layers change.
    int SortingLayerIndex() const;

    // Enabled, and its object active in the hierarchy.
    bool IsDrawn() const { return IsActiveAndEnabled(); }

    virtual void EmitQuads(QuadSink& sink) const = 0;
    // Whether this camera draws it, once its layer is seen (a canvas shown by one camera only).
    virtual bool DrawnBy(const Camera& camera) const {
        (void)camera;
        return true;
    }

    // Drawn by at least one camera in the last frame.
    bool IsVisible() const { return visible_; }
    // For the render system: the change is told to the object's visibility listeners once.
    void SetVisible(bool visible);
    void MarkDrawn(uint64_t pass) { drawnPass_ = pass; }
    bool DrawnIn(uint64_t pass) const { return drawnPass_ == pass; }

private:
    bool visible_ = false;
    uint64_t drawnPass_ = 0;
    int sortingOrder_ = 0;
    std::string sortingLayer_ = "Default";
    mutable int layerIndex_ = 0;
    mutable uint64_t layerGeneration_ = 0;  // of SortingLayers when layerIndex_ was found; 0: never
};

}  // namespace engine
