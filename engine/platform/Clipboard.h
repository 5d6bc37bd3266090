#pragma once
// The system clipboard behind a seam: an in-memory one until a window puts the real one in place.

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class ClipboardBackend {
public:
    virtual ~ClipboardBackend() = default;
    virtual void SetText(std::string_view text) = 0;
    // "" when the clipboard holds no text.
    virtual std::string GetText() = 0;
};

class MemoryClipboard final : public ClipboardBackend {
public:
    void SetText(std::string_view text) override { text_.assign(text); }
    std::string GetText() override { return text_; }

private:
    std::string text_;
};

class Clipboard {
public:
    // Replaces what the clipboard held.
    static void Set(std::string_view text);
    static std::string Get();

    // Installs a backend; nullptr goes back to a fresh in-memory clipboard. The backend is owned
    // here until it is replaced.
    static void SetBackend(std::unique_ptr<ClipboardBackend> backend);
};

}  // namespace engine
