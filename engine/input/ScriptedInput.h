#pragma once
// Input for tests and tools: presses, moves, holds, releases and keys at logical screen points
// on given frames, a lost focus, and the window minimised and restored. Frames are the world's
// frame numbers: what is set for frame N is seen by frame N's input step.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputSystem.h"

namespace engine {

class World;

class ScriptedInput {
public:
    ScriptedInput& Press(uint64_t frame, Vec2 point, int button = 0);
    ScriptedInput& Move(uint64_t frame, Vec2 point);
    ScriptedInput& Release(uint64_t frame, Vec2 point, int button = 0);
    // Pressed on `from`, held still, released on `to`.
    ScriptedInput& Hold(uint64_t from, uint64_t to, Vec2 point, int button = 0);
    // Pressed on `from`, moved in equal steps on every frame after it, released at `end` on `to`.
    ScriptedInput& Drag(uint64_t from, uint64_t to, Vec2 start, Vec2 end, int button = 0);
    // Down and up on one frame: a single press of the key.
    ScriptedInput& KeyPress(uint64_t frame, Key key);
    ScriptedInput& KeyDown(uint64_t frame, Key key);
    ScriptedInput& KeyUp(uint64_t frame, Key key);
    // Text as the system composes it from typing (what a focused text field reads), UTF-8.
    ScriptedInput& Type(uint64_t frame, std::string text);
    ScriptedInput& FocusLost(uint64_t frame);
    ScriptedInput& Minimise(uint64_t frame);
    ScriptedInput& Restore(uint64_t frame);

    // Hands over everything due by `frame` (the frame about to run), in the order it was set.
    // The frame driver calls it right before each frame, where the window's event pump runs.
    void Deliver(World& world, uint64_t frame);
    bool HasPending() const { return !steps_.empty(); }
    void Clear() { steps_.clear(); }

    enum class Kind : uint8_t { Event, Minimise, Restore };
    struct Step {
        uint64_t frame;
        Kind kind;
        InputEvent event;
    };
    // Takes out everything due by `frame`, in the order Deliver would hand it over, for a driver
    // that delivers it another way (a window rig turns it into system events).
    std::vector<Step> TakeDue(uint64_t frame);

private:
    ScriptedInput& Add(uint64_t frame, Kind kind, InputEvent event = {});

    std::vector<Step> steps_;
};

}  // namespace engine
