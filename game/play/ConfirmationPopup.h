#pragma once
// The yes/no question over the pause popup: accepting a quit costs a life and leaves the level.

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

    void SetInfo(const std::string& primary, const std::string& secondary);
    // On the level screen: one life, the failed level stored, then off to the map.
    void OnAcceptButtonPressed();
    void OnCancelButtonPressed();
};

}  // namespace Vorrendal
