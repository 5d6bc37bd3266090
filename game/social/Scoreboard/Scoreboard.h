#pragma once
// A level's scoreboard inside a popup. Until friends and bots exist it shows one entry, the
// player's stored best score; while a win's climb is still to play it stands at its old rank.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Notice.h"
#include "engine/core/Object.h"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace Vorrendal {

class Scoreboard : public engine::Component {
public:
    static constexpr float kClimbDelaySeconds = 0.2f;
    static constexpr float kClimbSeconds = 0.3f;
    static constexpr const char* kEntryName = "PlayerEntry";
    // Where the entry stands: its new rank at the top, its old rank one row lower.
    static constexpr engine::Vec2 kTopSlot{0, -60};
    static constexpr engine::Vec2 kOldSlot{0, -160};

    // Raised once per climb, when the entry has arrived; also when the board went away meanwhile,
    // since the win popup waits for it.
    static inline engine::Notice<> ScoreBoardAnimCompleteEvent;

    // The board's scoreboard, added to the object when it has none.
    static Scoreboard* AttachTo(engine::GameObject* board);

    void Load(int levelNum, bool animate);
    // Moves the entry to its new rank after a short pause, then raises the notice.
    void AnimateScoreBoardItemToPosition();

    int levelNumber() const { return levelNum_; }
    engine::ui::RectTransform* Entry() const { return entry_.Get(); }
    engine::ui::Text* EntryScore() const { return entryScore_.Get(); }

private:
    void EnsureEntry();
    void ShowScore(int score);

    engine::Ref<engine::ui::RectTransform> entry_;
    engine::Ref<engine::ui::Text> entryScore_;
    int levelNum_ = 0;
};

}  // namespace Vorrendal
