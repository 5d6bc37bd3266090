#pragma once
// Switches the image beside it between two sprites (an on and an off look).

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Image;
}

namespace Vorrendal {

class SpriteSwapper : public engine::Component {
public:
    std::string enabledSprite;
    std::string disabledSprite;
    engine::Ref<engine::ui::Image> image;

    void SwapSprite();
    void SetEnabled(bool spriteEnabled);

protected:
    void OnCreated() override;
};

}  // namespace Vorrendal
