#pragma once
// A yes/no question; what yes does is its opener's (over the pause popup: a quit that costs a
// life and leaves the level).

#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "game/frame/Popup.h"

namespace engine::ui {
class Text;
}

namespace Vorrendal {

class ConfirmationPopup : public Popup {
public:
    static constexpr const char* kTemplatePath = "Popups/ConfirmationPopup";

    engine::Ref<engine::ui::Text> primaryText;
    engine::Ref<engine::ui::Text> secondaryText;
    // What yes does; false when it cannot be done now, and the question stays open.
    std::function<bool()> onAccept;

    void SetInfo(const std::string& primary, const std::string& secondary);
    void OnAcceptButtonPressed();
    void OnCancelButtonPressed();
};

}  // namespace Vorrendal
