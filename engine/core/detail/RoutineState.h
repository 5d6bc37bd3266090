#pragma once
// Book-keeping of one running routine; owned by the world's routine list.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine::detail {

enum class WaitKind { None, Seconds, NextFrame, Until, EndOfFrame, Child };

struct RoutineState {
    Routine::Handle handle;
    Ref<Component> owner;
    std::string ownerName;  // kept only when the owner is destroyed while this runs

    WaitKind wait = WaitKind::None;
    uint64_t waitFrame = 0;  // frame in which the wait was entered (EndOfFrame: frame it ends in)
    double seconds = 0;
    double elapsed = 0;
    std::function<bool()> predicate;

    std::shared_ptr<RoutineState> child;  // the routine this one awaits
    std::weak_ptr<RoutineState> parent;   // the routine awaiting this one
    std::weak_ptr<RoutineState> self;
    std::exception_ptr childError;

    bool running = false;   // on the stack right now; never freed while true
    bool finished = false;  // ended or stopped; its frame is gone
    bool stopRequested = false;
};

}  // namespace engine::detail
