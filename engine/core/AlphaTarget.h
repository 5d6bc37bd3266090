#pragma once

namespace engine {

// A settable alpha the animator can drive. Components that fade (canvas groups, images, texts,
// sprites) implement it; the group and graphic kinds are animated by separate tracks.
class AlphaTarget {
public:
    enum class Kind { Group, Graphic };
    virtual ~AlphaTarget() = default;
    virtual Kind AlphaKind() const = 0;
    virtual float Alpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

}  // namespace engine
