#pragma once
// Puts the canvas on its object on the "UI" sorting layer, above the world's sprites.

#include "engine/core/Component.h"

namespace Vorrendal {

class OverrideCanvasSortingLayer : public engine::Component {
protected:
    void OnActivated() override;
};

}  // namespace Vorrendal
