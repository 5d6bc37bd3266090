#pragma once
// Paths for path tweens: a polyline through way points (straight, or a Catmull-Rom curve sampled
// into short pieces), measured so a tween can travel it at constant speed.

#include <span>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Math.h"

namespace engine {

enum class PathType { CatmullRom, Linear };

class PathCurve {
public:
    static constexpr int kSamplesPerSegment = 10;

    PathCurve() = default;
    // Through every point in order; fewer than two points make a path of length 0.
    PathCurve(std::span<const Vec3> points, PathType type);
    PathCurve(const std::vector<Vec3>& points, PathType type) : PathCurve(std::span<const Vec3>(points), type) {}

    float Length() const { return length_; }
    // The point at this share of the length (clamped to 0..1).
    Vec3 PointAt(double fraction) const;
    // Recycled memory: a big fall builds and drops a curve per bubble in one frame.
    using SampleList = std::vector<Vec3, BlockAllocator<Vec3>>;
    const SampleList& Samples() const { return samples_; }

    // A Catmull-Rom point between p1 (t = 0) and p2 (t = 1).
    static Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t);

private:
    SampleList samples_;
    std::vector<float, BlockAllocator<float>> distances_;  // from the first sample, one per sample
    float length_ = 0;
};

}  // namespace engine
