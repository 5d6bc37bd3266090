#pragma once
// Cuts the drawing and the hit testing of its object and everything under it to its rect
// transform's rect; masks inside masks cut to the intersection. The cut is axis-aligned: a
// rotated mask clips to the bounds of its turned rect.

#include "engine/core/Component.h"
#include "engine/render/DrawList.h"

namespace engine::ui {

class RectMask : public Component {
public:
    // The rect's world corners' bounds (x and y); empty without a rect transform.
    ClipRect WorldClip() const;
};

}  // namespace engine::ui
