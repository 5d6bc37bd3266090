/*
 * Appends what the game asks for to lists in one shared Records, and hands out copies of those
 * lists. Each append and each read of them takes the same mutex, so a reader gets a whole list
 * even while another thread adds to it. The clipboard reports its sets through a callback that
 * holds the same Records.
 */
#include "engine/platform/NullPlatform.h"

#include <functional>

#include "engine/core/World.h"

namespace engine {

namespace {

// The result is built before the lock is released, so later appends don't touch it.
template <class T> std::vector<T> Copy(std::mutex& mutex, const std::vector<T>& list) {
    std::lock_guard lock(mutex);
    return list;
}

class RecordingClipboard final : public ClipboardBackend {
public:
    using Sink = std::function<void(std::string_view)>;
    explicit RecordingClipboard(Sink sink) : sink_(std::move(sink)) {}
    void SetText(std::string_view text) override {
        text_.assign(text);
        sink_(text);
    }
    std::string GetText() override { return text_; }

private:
    Sink sink_;
    std::string text_;
};

}  // namespace

NullPlatform::NullPlatform() : records_(std::make_shared<Records>()) {}

std::unique_ptr<ClipboardBackend> NullPlatform::MakeClipboard() {
    // Captures the shared pointer by value instead of this, so a set made after the platform is
    // destroyed still has records to write to.
    return std::make_unique<RecordingClipboard>([records = records_](std::string_view text) {
        std::lock_guard lock(records->mutex);
        records->clipboardSets.emplace_back(text);
    });
}

bool NullPlatform::OpenUrl(const std::string& url) {
    std::lock_guard lock(records_->mutex);
    records_->urls.push_back(url);
    return true;
}

void NullPlatform::ToastShown(const std::string& text) {
    // Without a current world the toast is still recorded, with frame 0.
    const World* world = World::TryCurrent();
    std::lock_guard lock(records_->mutex);
    records_->toasts.push_back(ToastRecord{text, world ? world->FrameCount() : 0});
}

std::vector<NullPlatform::ToastRecord> NullPlatform::ShownToasts() const { return Copy(records_->mutex, records_->toasts); }
std::vector<std::string> NullPlatform::OpenedUrls() const { return Copy(records_->mutex, records_->urls); }
std::vector<std::string> NullPlatform::ClipboardSets() const { return Copy(records_->mutex, records_->clipboardSets); }

}  // namespace engine
