#pragma once
// What sprite painters draw with: anti-aliased shapes filled on a CPU image by signed distance
// (negative inside, in pixels), lit spheres, sliceable panels and gradients. Image rows grow
// downwards, so "up" is -y. Register a painter with Sprites::Register.

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

namespace engine::Paint {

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

// The centre of a square image of `size` pixels, and a clear one.
Vec2 Mid(int size);
Image Blank(int size);

void Circle(Image& image, Vec2 c, float r, Color color);
void Ring(Image& image, Vec2 c, float r, float width, Color color);
void Line(Image& image, Vec2 a, Vec2 b, float width, Color color);
void Polygon(Image& image, std::vector<Vec2> points, Color color);
void RoundRect(Image& image, Vec2 min, Vec2 max, float radius, Color color);
// An arrow from a to b with a triangular head.
void Arrow(Image& image, Vec2 a, Vec2 b, float width, Color color);

// A rounded, sliceable box: a lighter top half over the base colour, a dark rim. The light fades
// out over the lower part of that half, so a box sliced and stretched tall shows no seam in its middle.
Image Panel(Color base, int size, float radius);
// The same box at any width and height, for a sprite painted at the size it is drawn.
Image Panel(Color base, int width, int height, float radius);
// A vertical blend from `top` to `bottom`, stretched over whatever it covers.
Image Gradient(int width, int height, Color top, Color bottom);

}  // namespace engine::Paint
