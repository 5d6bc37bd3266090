#pragma once
// Drawing helpers for UI graphics: quads in an object's local units, mapped into world units on
// the way out (a null object draws in world units as given).

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace engine::ui::detail {

// Local rectangle x0..x1, y0..y1 and the matching part of the sprite, as fractions measured from
// its bottom-left (u across, f up). Empty rectangles are skipped.
void LocalQuad(QuadSink& sink, const GameObject* o, Sprites::Id sprite, Rgba8 color, float x0, float y0, float x1,
               float y1, float u0 = 0, float f0 = 0, float u1 = 1, float f1 = 1);

// Nine quads: the sprite's slice borders keep their pixel size (one unit per pixel) unless the
// rectangle is too small for both, then they shrink together.
void SlicedQuads(QuadSink& sink, const GameObject* o, Sprites::Id sprite, Rgba8 color, float x0, float y0, float x1,
                 float y1);

// Signed distance of p from the edge of a rounded box (negative inside).
float RoundedBoxDistance(Vec2 center, Vec2 size, float radius, Vec2 p);

}  // namespace engine::ui::detail
