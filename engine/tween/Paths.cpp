#include "engine/tween/Paths.h"

#include <algorithm>

namespace engine {

Vec3 PathCurve::CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) * 0.5f;
}

PathCurve::PathCurve(std::span<const Vec3> points, PathType type) {
    if (points.empty()) return;
    if (type == PathType::Linear || points.size() < 3) {
        samples_.assign(points.begin(), points.end());
    } else {
        // The ends get mirrored control points, so the curve leaves and arrives along its end pieces.
        // A big fall builds hundreds of these in one frame: the samples are written in place.
        const size_t n = points.size();
        samples_.resize((n - 1) * kSamplesPerSegment + 1);
        Vec3* out = samples_.data();
        *out++ = points.front();
        for (size_t i = 0; i + 1 < n; ++i) {
            const Vec3 p0 = i == 0 ? points[0] * 2 - points[1] : points[i - 1];
            const Vec3 p3 = i + 2 < n ? points[i + 2] : points[n - 1] * 2 - points[n - 2];
            // CatmullRom's terms, worked out once per segment rather than once per sample.
            const Vec3 p1 = points[i];
            const Vec3 p2 = points[i + 1];
            const Vec3 a = p1 * 2;
            const Vec3 b = p2 - p0;
            const Vec3 c = p0 * 2 - p1 * 5 + p2 * 4 - p3;
            const Vec3 d = p1 * 3 - p0 - p2 * 3 + p3;
            for (int s = 1; s < kSamplesPerSegment; ++s) {
                const float t = static_cast<float>(s) / kSamplesPerSegment;
                const float t2 = t * t;
                const float t3 = t2 * t;
                *out++ = (a + b * t + c * t2 + d * t3) * 0.5f;
            }
            *out++ = p2;
        }
    }
    distances_.resize(samples_.size());
    float* distance = distances_.data();
    const Vec3* sample = samples_.data();
    float total = 0;
    distance[0] = 0;
    for (size_t i = 1; i < samples_.size(); ++i) {
        total += Distance(sample[i - 1], sample[i]);
        distance[i] = total;
    }
    length_ = total;
}

Vec3 PathCurve::PointAt(double fraction) const {
    if (samples_.empty()) return {};
    if (length_ <= 0 || fraction <= 0) return samples_.front();
    if (fraction >= 1) return samples_.back();
    const float d = static_cast<float>(fraction * length_);
    const auto it = std::upper_bound(distances_.begin(), distances_.end(), d);
    if (it == distances_.end()) return samples_.back();
    const size_t i = static_cast<size_t>(it - distances_.begin());  // first sample beyond d; 1 <= i < size
    const float piece = distances_[i] - distances_[i - 1];
    const float t = piece > 0 ? (d - distances_[i - 1]) / piece : 0;
    return samples_[i - 1] + (samples_[i] - samples_[i - 1]) * t;
}

}  // namespace engine
