/*
 * Turns eased progress into writes on a value or on an object's position. Capture records the
 * starting state and Apply writes the result for one progress value, so Apply counts on a Capture
 * having run first. Progress plus `shift` is the multiple of the start-to-end distance travelled,
 * which lets later passes carry on from where the first one ended. The position tweeners look
 * their object up again on each call and do nothing when it is gone.
 */
#include "engine/tween/detail/Tweeners.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::detail {

namespace {

// Matching positions closer than this are one point.
constexpr float kSamePoint = 1e-4f;

Vec3 ReadPosition(const GameObject& o, bool local) { return local ? o.LocalPosition() : o.Position(); }

void WritePosition(GameObject& o, bool local, Vec3 p) {
    if (local)
        o.SetLocalPosition(p);
    else
        o.SetPosition(p);
}

}  // namespace

// ---- ValueTweener ----

template <class T> void ValueTweener<T>::Capture() {
    const T now = get_();
    switch (form_) {
    case ValueForm::To:
        start_ = now;
        end_ = relative_ ? now + value_ : value_;
        break;
    case ValueForm::From:
        // The current value becomes the destination here, and the given one only says where to
        // start.
        end_ = now;
        start_ = relative_ ? now + value_ : value_;
        break;
    case ValueForm::By:
        start_ = now;
        end_ = now + value_;
        break;
    }
    exactEnd_ = end_;
    if constexpr (std::is_same_v<T, float>) {
        // The remainder lies between -180 and 180, so going from 350 to 10 turns -340 into 20 and
        // end_ becomes 370, while exactEnd_ stays 10.
        if (shortestAngle_) end_ = start_ + std::remainder(end_ - start_, 360.0f);
    }
}

template <class T> void ValueTweener<T>::Apply(double eased, int shift) {
    // Both ends of the first pass are written as stored, because interpolating could miss the end
    // by a rounding error.
    if (shift == 0 && eased == 0) {
        set_(start_);
    } else if (shift == 0 && eased == 1) {
        set_(exactEnd_);
    } else {
        // From 10 to 20 with eased 0.25 and shift 1 this writes 10 + 10 * 1.25 = 22.5.
        set_(start_ + (end_ - start_) * static_cast<float>(eased + shift));
    }
}

// The member bodies are in this source file, so a value type used elsewhere must be instantiated
// here to link.
template class ValueTweener<float>;
template class ValueTweener<Vec2>;
template class ValueTweener<Vec3>;
template class ValueTweener<Color>;

// ---- BlendMoveTweener ----

BlendMoveTweener::BlendMoveTweener(GameObject* object, Vec3 by, bool local, double seconds)
    : object_(object), by_(by), local_(local) {
    duration = seconds;
}

void BlendMoveTweener::Apply(double eased, int shift) {
    GameObject* o = object_.Get();
    if (!o) return;
    const Vec3 want = shift == 0 && eased == 1 ? by_ : by_ * static_cast<float>(eased + shift);
    // Only the change since the last call is added, which leaves other movement of the object in
    // place. With 10 to travel, progress 0.3 and then 0.5 adds 3 and then 2; progress running
    // backwards adds a negative step.
    const Vec3 step = want - applied_;
    applied_ = want;
    WritePosition(*o, local_, ReadPosition(*o, local_) + step);
}

// ---- PathTweener ----

PathTweener::PathTweener(GameObject* object, std::span<const Vec3> points, const PathOptions& options, double seconds)
    : object_(object), points_(points.begin(), points.end()), options_(options) {
    duration = seconds;
}

void PathTweener::Capture() {
    GameObject* o = object_.Get();
    if (!o) return;
    // The path starts where the object is; a first point on that spot is not visited twice.
    const Vec3 start = ReadPosition(*o, options_.local);
    // Reused: every faller of a big fall captures its route in the same frame.
    thread_local std::vector<Vec3> route;
    // Clearing keeps the vector's capacity, so a later route of similar length needs no new
    // allocation.
    route.clear();
    route.push_back(start);
    for (size_t i = 0; i < points_.size(); ++i) {
        Vec3 p = points_[i];
        // In XY mode the whole route stays at the depth the object started from.
        if (options_.mode == PathMode::XY) p.z = start.z;
        if (i == 0 && Distance(p, start) <= kSamePoint) continue;
        route.push_back(p);
    }
    curve_ = PathCurve(route, options_.type);
}

void PathTweener::Apply(double eased, int shift) {
    GameObject* o = object_.Get();
    // An empty curve has no front or back sample to read below.
    if (!o || curve_.Samples().empty()) return;
    const auto& s = curve_.Samples();
    // A route from x 0 to x 5 is moved by 10 when shift is 2, so each pass starts where the one
    // before it ended.
    const Vec3 offset = (s.back() - s.front()) * static_cast<float>(shift);
    WritePosition(*o, options_.local, curve_.PointAt(eased) + offset);
    if (!options_.orientToPath) return;

    // The lower limit keeps the two sampled points apart, and the upper one keeps `from` at 0 or
    // above.
    const double ahead = std::clamp(static_cast<double>(options_.lookAhead), 1e-4, 1.0);
    const double e = std::clamp(eased, 0.0, 1.0);
    // Near the end there is nothing ahead: keep the heading of the last stretch.
    const double from = std::min(e, 1.0 - ahead);
    // With ahead 0.1 and e 0.95, `from` is 0.9 and the heading is taken from 0.9 to 1. The pass
    // offset would cancel out in this difference.
    const Vec3 d = curve_.PointAt(from + ahead) - curve_.PointAt(from);
    // A stretch with almost no length in XY has no usable direction, so the rotation is left as it
    // was.
    if (d.x * d.x + d.y * d.y < 1e-12f) return;
    const float degrees = static_cast<float>(std::atan2(d.y, d.x) * 180.0 / std::numbers::pi);
    if (options_.local)
        o->SetLocalRotationZ(degrees);
    else
        o->SetRotationZ(degrees);
}

// ---- JumpTweener ----

JumpTweener::JumpTweener(GameObject* object, Vec3 end, float height, int count, bool local, double seconds)
    : object_(object), end_(end), height_(height), count_(std::max(count, 1)), local_(local) {
    duration = seconds;
}

void JumpTweener::Capture() {
    if (GameObject* o = object_.Get()) start_ = ReadPosition(*o, local_);
}

void JumpTweener::Apply(double eased, int shift) {
    GameObject* o = object_.Get();
    if (!o) return;
    Vec3 p = shift == 0 && eased == 1 ? end_ : start_ + (end_ - start_) * static_cast<float>(eased + shift);
    // Each hop is a parabola over an equal share of the progress, peaking at the height.
    const double hops = std::clamp(eased, 0.0, 1.0) * count_;
    const double f = hops >= count_ ? 0.0 : hops - std::floor(hops);
    p.y += static_cast<float>(height_ * 4.0 * f * (1.0 - f));
    WritePosition(*o, local_, p);
}

}  // namespace engine::detail
