/*
 * Turns queued events into the state that is read during a frame. Queue only appends; the hook
 * placed by Attach runs Step, which clears the previous frame's edges, passes events to Apply in
 * order until one is refused, then works out how far each touch moved. Apply returns true for an
 * event it ignores as well as for one it uses. It must refuse before changing any state, because a
 * refused event is applied again next frame.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/detail/InputState.h"

namespace engine {

namespace {

using detail::InputState;
using detail::TouchSlot;

bool HasEnded(const TouchSlot& slot) {
    return slot.touch.phase == TouchPhase::Ended || slot.touch.phase == TouchPhase::Cancelled;
}

// Skips ended slots, so a system id that is used again does not match its old touch. The mouse has
// one live touch at most, so its id is not compared. The pointer goes stale once the list grows or
// shrinks.
TouchSlot* LiveTouch(InputState& s, bool fromMouse, int64_t systemId) {
    for (auto& slot : s.touches)
        if (!HasEnded(slot) && slot.fromMouse == fromMouse && (fromMouse || slot.systemId == systemId)) return &slot;
    return nullptr;
}

// The lowest id no listed touch holds, ended ones included: they are still read this frame.
int FreeFingerId(const InputState& s) {
    // Ends at the first gap: with ids 0 and 2 listed, the new touch gets 1.
    for (int id = 0;; ++id) {
        const bool used = std::any_of(s.touches.begin(), s.touches.end(),
                                      [id](const TouchSlot& slot) { return slot.touch.fingerId == id; });
        if (!used) return id;
    }
}

void BeginTouch(InputState& s, bool fromMouse, int64_t systemId, Vec2 position) {
    TouchSlot slot;
    slot.fromMouse = fromMouse;
    slot.systemId = systemId;
    slot.touch.fingerId = FreeFingerId(s);
    slot.touch.position = position;
    slot.touch.phase = TouchPhase::Began;
    slot.frameStart = position;
    s.touches.push_back(slot);
}

bool ValidButton(int64_t button) { return button >= 0 && button < Input::kMouseButtons; }

// Applies one event; false when it has to wait for the next frame (see the header).
bool Apply(InputState& s, const InputEvent& e) {
    switch (e.type) {
    case InputEventType::MouseDown: {
        if (!ValidButton(e.id)) return true;
        const auto b = static_cast<size_t>(e.id);
        // A second down without an up is swallowed; otherwise it would begin another mouse touch
        // beside the live one.
        if (s.mouseHeld[b]) return true;
        // An up followed by a new down in one frame lands here: this frame shows the up, the next
        // one the down.
        if (s.mouseDown[b] || s.mouseUp[b]) return false;
        s.mousePosition = e.position;
        s.mouseHeld[b] = s.mouseDown[b] = true;
        if (b == 0) BeginTouch(s, true, 0, e.position);
        return true;
    }
    case InputEventType::MouseMove:
        s.mousePosition = e.position;
        // Only the position changes here; Step chooses between Moved and Stationary once all
        // events are in.
        if (TouchSlot* t = LiveTouch(s, true, 0)) t->touch.position = e.position;
        return true;
    case InputEventType::MouseUp: {
        if (!ValidButton(e.id)) return true;
        const auto b = static_cast<size_t>(e.id);
        if (!s.mouseHeld[b]) return true;
        if (s.mouseDown[b]) return false;
        s.mousePosition = e.position;
        s.mouseHeld[b] = false;
        s.mouseUp[b] = true;
        if (TouchSlot* t = b == 0 ? LiveTouch(s, true, 0) : nullptr) {
            t->touch.position = e.position;
            t->touch.phase = TouchPhase::Ended;
        }
        return true;
    }
    case InputEventType::FingerDown: {
        if (LiveTouch(s, false, e.id)) return true;
        // No live slot has this id by now, so a match is a touch that ended this frame. Waiting
        // keeps one finger from holding two slots at once.
        const bool endedThisFrame = std::any_of(s.touches.begin(), s.touches.end(), [&e](const TouchSlot& slot) {
            return !slot.fromMouse && slot.systemId == e.id;
        });
        if (endedThisFrame) return false;
        BeginTouch(s, false, e.id, e.position);
        return true;
    }
    case InputEventType::FingerMove:
        if (TouchSlot* t = LiveTouch(s, false, e.id)) t->touch.position = e.position;
        return true;
    case InputEventType::FingerUp: {
        TouchSlot* t = LiveTouch(s, false, e.id);
        if (!t) return true;
        // A move in the frame of the press leaves the phase at Began, so the release still waits
        // after it.
        if (t->touch.phase == TouchPhase::Began) return false;
        t->touch.position = e.position;
        t->touch.phase = TouchPhase::Ended;
        return true;
    }
    case InputEventType::KeyDown:
        if (e.key == Key::Unknown) return true;
        // The held list filters out system repeats. The check on keysDown below covers down, up,
        // down within one frame, which would otherwise list the key twice.
        if (std::find(s.keysHeld.begin(), s.keysHeld.end(), e.key) != s.keysHeld.end()) return true;
        s.keysHeld.push_back(e.key);
        if (std::find(s.keysDown.begin(), s.keysDown.end(), e.key) == s.keysDown.end()) s.keysDown.push_back(e.key);
        return true;
    case InputEventType::KeyUp:
        // A key's release never waits, because keysDown keeps the press readable until the next
        // step.
        std::erase(s.keysHeld, e.key);
        return true;
    case InputEventType::FocusLost: {
        const bool beganThisFrame =
            std::any_of(s.touches.begin(), s.touches.end(),
                        [](const TouchSlot& slot) { return slot.touch.phase == TouchPhase::Began; }) ||
            std::any_of(std::begin(s.mouseDown), std::end(s.mouseDown), [](bool down) { return down; });
        if (beganThisFrame) return false;
        for (auto& slot : s.touches)
            if (!HasEnded(slot)) slot.touch.phase = TouchPhase::Cancelled;
        // No up edge: the press was not finished by the player, so nothing may take it as a click.
        std::fill(std::begin(s.mouseHeld), std::end(s.mouseHeld), false);
        s.keysHeld.clear();
        return true;
    }
    case InputEventType::Text:
        s.typed += e.text;
        return true;
    }
    return true;
}

void Step(InputState& s) {
    // Has to come before the phases are reset below, or ended touches would turn Stationary and
    // live on.
    std::erase_if(s.touches, HasEnded);
    for (auto& slot : s.touches) {
        slot.frameStart = slot.touch.position;
        slot.touch.deltaPosition = {};
        slot.touch.phase = TouchPhase::Stationary;
    }
    std::fill(std::begin(s.mouseDown), std::end(s.mouseDown), false);
    std::fill(std::begin(s.mouseUp), std::end(s.mouseUp), false);
    s.keysDown.clear();
    s.typed.clear();

    // A refused event stays at the front and holds back the rest. It passes next frame, since the
    // edges that blocked it are cleared first. Down, up, down, up of one button queued together
    // therefore takes four frames.
    size_t applied = 0;
    while (applied < s.queue.size() && Apply(s, s.queue[applied])) ++applied;
    s.queue.erase(s.queue.begin(), s.queue.begin() + static_cast<std::ptrdiff_t>(applied));

    for (auto& slot : s.touches) {
        // A touch that begins at x 10 and moves to 14 in the same frame reads position 14 and
        // delta zero; the next frame measures from 14.
        if (slot.touch.phase == TouchPhase::Began) continue;
        slot.touch.deltaPosition = slot.touch.position - slot.frameStart;
        // An ended touch gets its last delta but keeps its phase. One that moved away and came
        // back within the frame stays Stationary.
        if (slot.touch.phase == TouchPhase::Stationary && slot.touch.deltaPosition != Vec2{})
            slot.touch.phase = TouchPhase::Moved;
    }
}

}  // namespace

void InputSystem::Attach(World& world) {
    InputState& s = detail::TheInputState();
    // The count is carried over the reset so that it keeps rising. After two attaches it is 2, and
    // the first hook, which captured 1, does nothing.
    const uint64_t generation = s.generation + 1;
    s = InputState{};
    s.generation = generation;
    // A step left in an earlier world (or attached twice) sees another generation and stays idle.
    world.AddPhaseHook(FramePhase::Input, [generation] {
        InputState& state = detail::TheInputState();
        if (state.generation == generation) Step(state);
    });
}

void InputSystem::Queue(const InputEvent& event) { detail::TheInputState().queue.push_back(event); }

void InputSystem::WindowHidden(World& world) {
    InputState& s = detail::TheInputState();
    if (s.windowHidden) return;
    s.windowHidden = true;
    // Goes through the queue, so presses queued earlier are still seen before they are cancelled;
    // the pause takes effect at once.
    Queue(InputEvent::Focus());
    world.SetPaused(true);
}

void InputSystem::WindowShown(World& world) {
    InputState& s = detail::TheInputState();
    // Without a hide before it, a show leaves the world's pause state alone.
    if (!s.windowHidden) return;
    s.windowHidden = false;
    world.SetPaused(false);
}

bool InputSystem::IsWindowHidden() { return detail::TheInputState().windowHidden; }

}  // namespace engine
