/*
 * Finds a level pin by its child index under the pin parent; a missing parent and a number without
 * a child both give null, and the warning tells the two cases apart.
 */
#include "game/board/Chapter.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Vorrendal {

engine::GameObject* Chapter::getPinNumber(int pinNumber) const {
    const engine::GameObject* pins = GOButtonsParent.Get();
    engine::GameObject* pin = pins ? pins->GetChild(pinNumber) : nullptr;
    if (!pin)
        engine::Log::Warning("Chapter '" + GetGameObject()->Name() + "' has no pin " + std::to_string(pinNumber) +
                             (pins ? " (" + std::to_string(pins->ChildCount()) + " pins)" : " (no pin parent)"));
    return pin;
}

}  // namespace Vorrendal
