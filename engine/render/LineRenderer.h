#pragma once
// A polyline through points in world space or in its object's local space, its width and colour
// running from the start values to the end ones along its length.

#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    const std::vector<Vec3>& Points() const { return points_; }
    void SetPoints(std::vector<Vec3> points) { points_ = std::move(points); }
    int PositionCount() const { return static_cast<int>(points_.size()); }
    void SetPosition(int index, Vec3 p);

    bool UseWorldSpace() const { return worldSpace_; }
    void SetUseWorldSpace(bool world) { worldSpace_ = world; }

    float StartWidth() const { return startWidth_; }
    float EndWidth() const { return endWidth_; }
    void SetWidths(float start, float end) { startWidth_ = start, endWidth_ = end; }
    float WidthMultiplier() const { return widthMultiplier_; }
    void SetWidthMultiplier(float m) { widthMultiplier_ = m; }
    Color StartColor() const { return startColor_; }
    Color EndColor() const { return endColor_; }
    void SetColors(Color start, Color end) { startColor_ = start, endColor_ = end; }

    void EmitQuads(QuadSink& sink) const override;

private:
    std::vector<Vec3> points_;
    bool worldSpace_ = true;
    float startWidth_ = 0.1f, endWidth_ = 0.1f, widthMultiplier_ = 1;
    Color startColor_ = Color::White(), endColor_ = Color::White();
};

}  // namespace engine
