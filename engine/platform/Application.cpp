/*
 * Vets outgoing links, passes quit requests to the running world, and keeps the installed back end
 * and the target frame rate in one function-local static. OpenUrl and IsOpenableUrl both ask
 * Refusal, so they cannot disagree on which links may go out. Backend makes a null platform when
 * nothing is installed yet, so its reference is valid before Install has run.
 */
#include "engine/platform/Application.h"

#include <cctype>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/NullPlatform.h"

namespace engine {

namespace {

const LogArea kLog("OpenURL: ");
constexpr size_t kLoggedSchemeMax = 32;

struct State {
    std::unique_ptr<PlatformBackend> backend;
    int targetFrameRate = Application::kDefaultFrameRate;
};
State& S() {
    static State s;
    return s;
}

std::string_view SchemeOf(std::string_view url) {
    const size_t colon = url.find(':');
    return colon == std::string_view::npos ? std::string_view{} : url.substr(0, colon);
}

bool IsValidScheme(std::string_view scheme) {
    // isalpha and its kin are undefined for negative values, hence the cast to unsigned char
    // before each call.
    if (scheme.empty() || !std::isalpha(static_cast<unsigned char>(scheme[0]))) return false;
    for (const char c : scheme)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    return true;
}

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

bool HasControlCharacters(std::string_view text) {
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) return true;
    }
    return false;
}

bool IsAllowedScheme(std::string_view scheme) { return SameLetters(scheme, "https") || SameLetters(scheme, "mailto"); }

// Why a link is refused, naming nothing but its scheme; empty when it may be opened.
std::string Refusal(std::string_view url) {
    const std::string_view scheme = SchemeOf(url);
    if (!IsValidScheme(scheme)) return "refused a link without a valid scheme";
    std::string named(1, '"');
    // The scheme comes from the link, so a 40-letter one is cut to its first 32 letters before it
    // reaches the log.
    named.append(scheme.substr(0, kLoggedSchemeMax)).push_back('"');
    if (!IsAllowedScheme(scheme)) return "refused a link with the scheme " + named;
    if (HasControlCharacters(url)) return "refused a " + named + " link holding control characters";
    // The extra 1 is the colon: "https:" has 6 characters, 5 + 1, and is refused, while "https:x"
    // passes.
    if (url.size() == scheme.size() + 1) return "refused an empty " + named + " link";
    return {};
}

}  // namespace

bool IsOpenableUrl(std::string_view url) { return Refusal(url).empty(); }

bool Application::OpenUrl(std::string_view url) {
    if (const std::string why = Refusal(url); !why.empty()) {
        kLog.Warning(why);
        return false;
    }
    return Backend().OpenUrl(std::string(url));
}

void Application::Quit() {
    if (World* world = World::TryCurrent()) {
        world->Quit();
        return;
    }
    Log::Warning("Application: quit asked with no world running");
}

int Application::TargetFrameRate() { return S().targetFrameRate; }

void Application::SetTargetFrameRate(int framesPerSecond) {
    S().targetFrameRate = framesPerSecond >= 1 ? framesPerSecond : kDefaultFrameRate;
}

void Application::Install(std::unique_ptr<PlatformBackend> backend) {
    State& s = S();
    s.backend = backend ? std::move(backend) : std::make_unique<NullPlatform>();
    // Clipboard owns its backend separately, so it has to be switched along with the platform. A
    // null result makes Clipboard use a fresh in-memory one.
    Clipboard::SetBackend(s.backend->MakeClipboard());
}

PlatformBackend& Application::Backend() {
    State& s = S();
    // Unlike Install, this fallback leaves the current clipboard alone.
    if (!s.backend) s.backend = std::make_unique<NullPlatform>();
    return *s.backend;
}

}  // namespace engine
