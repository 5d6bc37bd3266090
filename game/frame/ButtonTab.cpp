/*
 * Stores the selected state and shows it at once through sprite and label colour, skipping
 * whichever reference is empty.
 */
#include "game/frame/ButtonTab.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Vorrendal {

void ButtonTab::selected(bool value) {
    _selected = value;
    if (engine::ui::Image* image = imgButton.Get()) image->SetSprite(value ? refSelected : refUnselected);
    if (engine::ui::Text* label = txtTab.Get()) label->SetColor(value ? kSelectedTextColor : kUnselectedTextColor);
}

}  // namespace Vorrendal
