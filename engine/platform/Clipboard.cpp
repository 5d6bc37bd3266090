/*
 * Holds one process-wide clipboard backend under a mutex that stays locked for the whole backend
 * call, so SetBackend cannot destroy a backend in use; an in-memory default and fallback keep the
 * pointer from ever being null.
 */
#include "engine/platform/Clipboard.h"

#include <mutex>

namespace engine {

namespace {
struct State {
    std::mutex mutex;
    std::unique_ptr<ClipboardBackend> backend = std::make_unique<MemoryClipboard>();
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void Clipboard::Set(std::string_view text) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.backend->SetText(text);
}

std::string Clipboard::Get() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.backend->GetText();
}

void Clipboard::SetBackend(std::unique_ptr<ClipboardBackend> backend) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.backend = backend ? std::move(backend) : std::make_unique<MemoryClipboard>();
}

}  // namespace engine
