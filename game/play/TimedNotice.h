#pragma once
// A popup of the level screen that closes itself after a while (its own close otherwise).

#include <string>

#include "engine/core/Routine.h"
#include "game/frame/Popup.h"

namespace Vorrendal {

class TimedNotice : public Popup {
public:
    // Seconds from its first frame to its own close; 0 keeps it open until Close.
    float closeAfterSeconds = 0;

    // A full-screen popup root holding a panel with a caption; the caption object is
    // "Panel/Caption".
    static engine::GameObject* BuildPanel(const std::string& name, const std::string& caption);
    // A button under `parent` with its caption, at `y` canvas units from the panel's centre.
    static engine::GameObject* AddButton(engine::GameObject* parent, const std::string& caption, float y);

protected:
    void OnStarted() override;

private:
    engine::Routine CloseLater(float seconds);
};

}  // namespace Vorrendal
