#pragma once
// A tab header: its image and label colour show whether it is the selected tab.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace Vorrendal {

class ButtonTab : public engine::Component {
public:
    static constexpr engine::Color kSelectedTextColor{1, 1, 1, 1};
    static constexpr engine::Color kUnselectedTextColor{0.86f, 0.83f, 0.984f, 1};

    engine::Ref<engine::ui::Image> imgButton;
    std::string refSelected;
    std::string refUnselected;
    engine::Ref<engine::ui::Text> txtTab;

    bool selected() const { return _selected; }
    void selected(bool value);

private:
    bool _selected = false;
};

}  // namespace Vorrendal
