#include "engine/storage/PrefsStore.h"

#include <exception>
#include <utility>

#include "engine/core/Log.h"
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

PrefsStore::Batch::Batch(PrefsStore& store) : store_(store), exceptions_(std::uncaught_exceptions()) {
    if (store_.batchDepth_++ == 0) {
        store_.batchFailed_ = false;
        store_.BeginBatch();
    }
}

// An exception that leaves a batch leaves its writes half done: they are rolled back.
PrefsStore::Batch::~Batch() { store_.Leave(std::uncaught_exceptions() > exceptions_); }

std::string PrefsStore::Printable(std::string_view text) {
    constexpr size_t kMax = 80;
    std::string out = "'";
    for (size_t i = 0; i < text.size() && i < kMax; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
    }
    if (text.size() > kMax) out += "...";
    return out + "'";
}

void PrefsStore::Batch::AfterCommit(std::function<void()> action) {
    if (action) store_.afterCommit_.push_back(std::move(action));
}

void PrefsStore::Leave(bool failed) {
    if (failed) batchFailed_ = true;
    if (--batchDepth_ > 0) return;
    const bool committed = EndBatch(!batchFailed_);
    batchFailed_ = false;
    // Taken out first: an action may open a batch of its own.
    std::vector<std::function<void()>> actions = std::move(afterCommit_);
    afterCommit_.clear();
    if (!committed) return;
    for (auto& action : actions) {
        // Each action runs whatever an earlier one did; a destructor must not throw.
        try {
            action();
        } catch (const std::exception& e) {
            Log::Error(std::string("Prefs: an action after a batch failed: ") + e.what());
        } catch (...) {
            Log::Error("Prefs: an action after a batch failed");
        }
    }
}

}  // namespace engine
