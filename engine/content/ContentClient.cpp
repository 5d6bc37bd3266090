/*
 * Answers a request for a content bundle either at once, from a refusal or a kept copy, or later,
 * from a download. Both ways meet in one shared state: the request hands it to the awaiting
 * routine, and whoever fills in the answer marks it done. A download's result arrives on the
 * downloader thread, which only moves it into a job posted to the world; that job checks the body,
 * writes the cache and completes the state.
 */
#include "engine/content/ContentClient.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {

const LogArea kLog("Content: ");

std::shared_ptr<ContentRequest::State> Answered(std::shared_ptr<ContentBundle> bundle, std::string error,
                                                long code) {
    auto state = std::make_shared<ContentRequest::State>();
    state->done = true;
    state->answer = ContentAnswer{std::move(bundle), std::move(error), code};
    return state;
}

// Null means refused, and why may still be empty then. With no accept function every body passes.
std::shared_ptr<ContentBundle> Check(const ContentAccept& accept, std::string_view body, std::string& why) {
    return accept ? accept(body, why) : std::make_shared<ContentBundle>("");
}

// Addresses are made by the game from its settings; one that could smuggle a second line into a
// request or into the cache header is refused with the rest.
bool IsPlainHttps(std::string_view address) {
    if (!address.starts_with("https://") || address.size() <= 8) return false;
    // The cast keeps bytes above 0x7f from comparing as negative where char is signed, so they
    // pass while spaces, line breaks and other control characters do not.
    for (const char ch : address)
        if (static_cast<unsigned char>(ch) <= ' ' || ch == 0x7f) return false;
    return true;
}

}  // namespace

void ContentRequest::Awaiter::await_suspend(Routine::Handle h) const {
    // The condition holds its own reference to the state, so the wait outlives the request object
    // it came from.
    WaitForCondition(h, [s = state] { return s->done; }, true);
}

// cache_ reads options_, since the parameter has been moved from by then; this needs options_
// declared before cache_.
ContentClient::ContentClient(World& world, ContentClientOptions options)
    : world_(world), options_(std::move(options)), cache_(options_.cacheFolder) {}

ContentClient::~ContentClient() { Stop(); }

void ContentClient::Stop() {
    // The destructor comes here again after an explicit Stop(); the downloader's own Stop() then
    // returns early.
    stopped_ = true;
    if (downloader_) downloader_->Stop();
}

ContentRequest ContentClient::Request(std::string address, std::optional<int> version, ContentAccept accept) {
    if (stopped_) return ContentRequest(Answered(nullptr, "the content client has stopped", 0));
    if (!IsPlainHttps(address)) return ContentRequest(Answered(nullptr, "not an https address", 0));
    const bool cached = version && !options_.cacheFolder.empty();
    if (cached) {
        if (std::optional<std::string> body = cache_.Read(address, *version, options_.transfer.maxBytes)) {
            std::string why;
            if (std::shared_ptr<ContentBundle> bundle = Check(accept, *body, why))
                return ContentRequest(Answered(std::move(bundle), "", 0));
            kLog.Warning("a kept copy no longer passes its check and is removed (" + why + ")");
            cache_.Remove(address, *version);
        }
    }

    auto state = std::make_shared<ContentRequest::State>();
    if (!downloader_) downloader_ = std::make_unique<ContentDownloader>(options_.transfer);
    // The downloader thread only posts; the check and the cache run here, on the main thread.
    World* world = &world_;
    // The job gets copies and never touches the client, so one already posted can still run after
    // the client is gone. The world must outlive the downloader thread, which posts to it.
    const ContentCache cache = cache_;
    const std::optional<int> keep = cached ? version : std::nullopt;
    downloader_->Start(address, [world, state, address, keep, cache, accept = std::move(accept)](
                                    ContentTransferResult result) mutable {
        // The captures are moved into the job, so this callback can be used only once.
        world->Post([state, address = std::move(address), keep, cache = std::move(cache), accept = std::move(accept),
                     result = std::move(result)] {
            if (!result.error.empty()) {
                state->answer = ContentAnswer{nullptr, result.error, result.responseCode};
            } else {
                std::string why;
                std::shared_ptr<ContentBundle> bundle = Check(accept, result.body, why);
                if (!bundle) {
                    state->answer = ContentAnswer{nullptr, "content rejected" + (why.empty() ? "" : ": " + why),
                                                  result.responseCode};
                } else {
                    // A copy that cannot be kept only costs a download next time.
                    if (keep) cache.Write(address, *keep, result.body);
                    state->answer = ContentAnswer{std::move(bundle), "", result.responseCode};
                }
            }
            // Set after every branch has filled in the answer, because waiting routines look at
            // this flag alone.
            state->done = true;
        });
    });
    return ContentRequest(state);
}

}  // namespace engine
