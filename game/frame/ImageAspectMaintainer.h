#pragma once
// Keeps a square picture covering the screen's longer side, with its bottom strip and caption
// stretched to match.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class RectTransform;
}

namespace Vorrendal {

class ImageAspectMaintainer : public engine::Component {
public:
    engine::Ref<engine::ui::RectTransform> RTImage;
    engine::Ref<engine::GameObject> GOBottom;
    engine::Ref<engine::GameObject> GOText;

protected:
    void OnCreated() override;
};

}  // namespace Vorrendal
