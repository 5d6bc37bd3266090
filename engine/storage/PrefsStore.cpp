#include "engine/storage/PrefsStore.h"

#include "engine/storage/MemoryPrefsStore.h"

namespace engine {

namespace {
std::unique_ptr<PrefsStore>& Installed() {
    static std::unique_ptr<PrefsStore> store;
    return store;
}
}  // namespace

PrefsStore& PrefsStore::Current() {
    auto& store = Installed();
    if (!store) store = std::make_unique<MemoryPrefsStore>();
    return *store;
}

void PrefsStore::Install(std::unique_ptr<PrefsStore> store) {
    Installed() = store ? std::move(store) : std::make_unique<MemoryPrefsStore>();
}

}  // namespace engine
