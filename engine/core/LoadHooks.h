#pragma once
// Steps that run once per process, before the first scene is loaded.

#include <functional>

#include "engine/core/Templates.h"  // ENGINE_CONCAT

namespace engine {

class LoadHooks {
public:
    static bool Register(std::function<void()> hook);
    // Runs every registered hook once; later calls do nothing.
    static void RunOnce();
    static bool HaveRun();
};

}  // namespace engine

#define ENGINE_LOAD_HOOK(fn) \
    static const bool ENGINE_CONCAT(engineLoadHookRegistered_, __LINE__) = ::engine::LoadHooks::Register(fn)
