#pragma once
// One chapter's area of the map: where its pin path starts and ends, and the object whose
// children are its level pins, in pin order.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace Vorrendal {

class Chapter : public engine::Component {
public:
    engine::Ref<engine::ui::RectTransform> rectPathStart;
    engine::Ref<engine::ui::RectTransform> rectPathEnd;
    engine::Ref<engine::GameObject> GOButtonsParent;

    // Pin `pinNumber` (from 0); null, with a log line, when there is no such pin.
    engine::GameObject* getPinNumber(int pinNumber) const;
};

}  // namespace Vorrendal
