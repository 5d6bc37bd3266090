/*
 * Collects steps stamped with a frame number and plays them into the input system when that frame
 * comes. The builder calls may come in any frame order, since TakeDue sorts before it removes what
 * is due. Pointer steps are mouse events, so button 0 also produces a touch. Deliver queues events
 * for the input step, but passes window changes on immediately.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>

namespace engine {

ScriptedInput& ScriptedInput::Add(uint64_t frame, Kind kind, InputEvent event) {
    steps_.push_back(Step{frame, kind, std::move(event)});
    return *this;
}

ScriptedInput& ScriptedInput::Press(uint64_t frame, Vec2 point, int button) {
    return Add(frame, Kind::Event, InputEvent::Mouse(InputEventType::MouseDown, button, point));
}

ScriptedInput& ScriptedInput::Move(uint64_t frame, Vec2 point) {
    return Add(frame, Kind::Event, InputEvent::Mouse(InputEventType::MouseMove, 0, point));
}

ScriptedInput& ScriptedInput::Release(uint64_t frame, Vec2 point, int button) {
    return Add(frame, Kind::Event, InputEvent::Mouse(InputEventType::MouseUp, button, point));
}

ScriptedInput& ScriptedInput::Hold(uint64_t from, uint64_t to, Vec2 point, int button) {
    Press(from, point, button);
    return Release(to, point, button);
}

// From frame 10 to 14 with x going 0 to 100, the moves are 25, 50, 75 and 100 on frames 11 to 14,
// and the release follows the last move on 14.
ScriptedInput& ScriptedInput::Drag(uint64_t from, uint64_t to, Vec2 start, Vec2 end, int button) {
    Press(from, start, button);
    const uint64_t frames = to > from ? to - from : 1;
    for (uint64_t f = from + 1; f <= to; ++f) {
        const float t = static_cast<float>(f - from) / static_cast<float>(frames);
        Move(f, start + (end - start) * t);
    }
    // When `to` is not after `from`, no move is made and the release falls on the frame after the
    // press. Released earlier than the press, it would be ignored and the button would stay held.
    return Release(std::max(to, from + 1), end, button);
}

// Both can share a frame because a key's release does not erase its press.
ScriptedInput& ScriptedInput::KeyPress(uint64_t frame, Key key) {
    KeyDown(frame, key);
    return KeyUp(frame, key);
}

ScriptedInput& ScriptedInput::KeyDown(uint64_t frame, Key key) {
    return Add(frame, Kind::Event, InputEvent::KeyEvent(InputEventType::KeyDown, key));
}

ScriptedInput& ScriptedInput::KeyUp(uint64_t frame, Key key) {
    return Add(frame, Kind::Event, InputEvent::KeyEvent(InputEventType::KeyUp, key));
}

ScriptedInput& ScriptedInput::Type(uint64_t frame, std::string text) {
    return Add(frame, Kind::Event, InputEvent::TextEvent(std::move(text)));
}

ScriptedInput& ScriptedInput::FocusLost(uint64_t frame) { return Add(frame, Kind::Event, InputEvent::Focus()); }
ScriptedInput& ScriptedInput::Minimise(uint64_t frame) { return Add(frame, Kind::Minimise); }
ScriptedInput& ScriptedInput::Restore(uint64_t frame) { return Add(frame, Kind::Restore); }

std::vector<ScriptedInput::Step> ScriptedInput::TakeDue(uint64_t frame) {
    // Frame order first, then the order the steps were set (a release set before a later press
    // on the same frame stays first).
    std::stable_sort(steps_.begin(), steps_.end(), [](const Step& a, const Step& b) { return a.frame < b.frame; });
    // Overdue steps are taken too: with steps on 5, 7 and 9, asking for 7 returns the first two
    // and keeps 9.
    const auto due = std::find_if(steps_.begin(), steps_.end(), [frame](const Step& s) { return s.frame > frame; });
    std::vector<Step> now(steps_.begin(), due);
    steps_.erase(steps_.begin(), due);
    return now;
}

void ScriptedInput::Deliver(World& world, uint64_t frame) {
    for (const Step& s : TakeDue(frame)) {
        switch (s.kind) {
        case Kind::Event:
            InputSystem::Queue(s.event);
            break;
        case Kind::Minimise:
            InputSystem::WindowHidden(world);
            break;
        case Kind::Restore:
            InputSystem::WindowShown(world);
            break;
        }
    }
}

}  // namespace engine
