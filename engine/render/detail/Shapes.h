#pragma once
// Anti-aliased shape filling on a CPU image, by signed distance (negative inside, in pixels).
// The painters draw every procedural sprite with these.

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

namespace engine::detail {

using Sdf = std::function<float(Vec2)>;

// Blends `color` wherever the shape covers a pixel centre, with a one-pixel soft edge.
void FillShape(Image& image, const Sdf& shape, Color color);
// Spheres lit from the upper left: darker towards the rim, a soft highlight.
void FillSphere(Image& image, Vec2 centre, float radius, Color base);

float CircleSdf(Vec2 p, Vec2 centre, float radius);
float RoundRectSdf(Vec2 p, Vec2 min, Vec2 max, float radius);
float SegmentSdf(Vec2 p, Vec2 a, Vec2 b, float halfWidth);
float PolygonSdf(Vec2 p, const std::vector<Vec2>& points);
std::vector<Vec2> StarPoints(Vec2 centre, float outer, float inner, int tips = 5);

Color Shade(Color c, float factor);

}  // namespace engine::detail
