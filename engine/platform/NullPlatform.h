#pragma once
// The null platform back end, for headless runs and tests: nothing leaves the process, and
// what the game asked for is recorded.
//
//   [x] toast            queued, 2 s each (Toasts); each one recorded with its frame as it comes up
//   [x] clipboard        in memory; every text set is recorded
//   [x] open URL         after the allow-list (Application); recorded, never opened, answers true
//   [x] quit             the world's quit path (Application)
//   [x] screen and safe area  the logical screen (Screen); whatever a test sets
//   [x] target frame rate     kept (Application); headless frames are fixed steps anyway

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/PlatformBackend.h"

namespace engine {

class NullPlatform final : public PlatformBackend {
public:
    struct ToastRecord {
        std::string text;
        uint64_t frame = 0;  // the world frame it came up in
        bool operator==(const ToastRecord&) const = default;
    };

    NullPlatform();

    const char* Name() const override { return "null"; }
    std::unique_ptr<ClipboardBackend> MakeClipboard() override;
    bool OpenUrl(const std::string& url) override;
    void ToastShown(const std::string& text) override;

    std::vector<ToastRecord> ShownToasts() const;
    std::vector<std::string> OpenedUrls() const;
    std::vector<std::string> ClipboardSets() const;

private:
    // Shared with the clipboard it made, which the Clipboard seam may keep after this goes.
    struct Records {
        mutable std::mutex mutex;
        std::vector<ToastRecord> toasts;
        std::vector<std::string> urls;
        std::vector<std::string> clipboardSets;
    };
    std::shared_ptr<Records> records_;
};

}  // namespace engine
