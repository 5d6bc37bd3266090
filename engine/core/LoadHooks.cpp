/*
 * Collects callbacks and runs them once, in registration order; a std::exception from one is
 * logged and the next still runs.
 */
#include "engine/core/LoadHooks.h"

#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {
struct Hooks {
    std::vector<std::function<void()>> list;
    bool ran = false;
};
Hooks& H() {
    // Built on first use, so static initialisers in any source file may register.
    static Hooks h;
    return h;
}
}  // namespace

bool LoadHooks::Register(std::function<void()> hook) {
    H().list.push_back(std::move(hook));
    return true;
}

void LoadHooks::RunOnce() {
    Hooks& h = H();
    if (h.ran) return;
    // Set first, so HaveRun is already true inside the hooks.
    h.ran = true;
    for (auto& hook : h.list) {
        try {
            hook();
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in load-time hook: ") + e.what());
        }
    }
}

bool LoadHooks::HaveRun() { return H().ran; }

}  // namespace engine
