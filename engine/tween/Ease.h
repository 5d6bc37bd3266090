#pragma once
// Easing curves: map the linear progress of a tween (0..1) to the progress of its value.

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// What a tween eases with when nobody sets one. Sequences run their timeline linearly instead,
// so their members keep the times they were placed at.
constexpr Ease kDefaultEase = Ease::OutQuad;

// The overshoot of the Back family.
constexpr double kBackOvershoot = 1.70158;

// Eased progress for linear progress t; t is clamped to 0..1, and 0 and 1 map to exactly 0 and 1.
// Back eases leave 0..1 in between.
double Evaluate(Ease ease, double t);

const char* EaseName(Ease ease);

}  // namespace engine
