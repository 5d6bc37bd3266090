#pragma once
// The kinds of tweener: a value through a getter and setter, a blendable move, a path, a jump.

#include <functional>
#include <span>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/tween/Paths.h"
#include "engine/tween/detail/TweenNode.h"

namespace engine::detail {

// Float, Vec2, Vec3 or Color, read once at the start and written every update.
template <class T> class ValueTweener final : public Tweener {
public:
    ValueTweener(std::function<T()> get, std::function<void(T)> set, T value, ValueForm form, double seconds)
        : get_(std::move(get)), set_(std::move(set)), value_(value), form_(form) {
        duration = seconds;
    }
    bool SetRelative(bool relative) override {
        relative_ = relative;
        return true;
    }
    // Angles in degrees: travel the shorter way round to the target, and end on it as given.
    void SetShortestAngle() { shortestAngle_ = true; }

protected:
    void Capture() override;
    void Apply(double eased, int shift) override;

private:
    std::function<T()> get_;
    std::function<void(T)> set_;
    T value_;
    ValueForm form_;
    bool relative_ = false;
    bool shortestAngle_ = false;
    T start_{};
    T end_{};
    T exactEnd_{};  // what the first pass ends on; differs from end_ only for shortest angles
};

// Adds its share of `by` to the object's position, so several add up on one object. It only
// ever takes back what it added itself.
class BlendMoveTweener final : public Tweener {
public:
    BlendMoveTweener(GameObject* object, Vec3 by, bool local, double seconds);

protected:
    void Capture() override { applied_ = {}; }
    void Apply(double eased, int shift) override;

private:
    Ref<GameObject> object_;
    Vec3 by_;
    bool local_;
    Vec3 applied_{};
};

class PathTweener final : public Tweener {
public:
    PathTweener(GameObject* object, std::span<const Vec3> points, const PathOptions& options, double seconds);

protected:
    void Capture() override;
    void Apply(double eased, int shift) override;

private:
    Ref<GameObject> object_;
    PathCurve::SampleList points_;
    PathOptions options_;
    PathCurve curve_;
};

class JumpTweener final : public Tweener {
public:
    JumpTweener(GameObject* object, Vec3 end, float height, int count, bool local, double seconds);

protected:
    void Capture() override;
    void Apply(double eased, int shift) override;

private:
    Ref<GameObject> object_;
    Vec3 start_{};
    Vec3 end_;
    float height_;
    int count_;
    bool local_;
};

}  // namespace engine::detail
