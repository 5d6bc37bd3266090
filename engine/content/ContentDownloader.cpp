/*
 * Runs all transfers on one worker thread around a libcurl multi handle. The owning thread queues
 * a transfer under the mutex and wakes the worker, which takes the whole queue, sets up an easy
 * handle for each entry, drives them together and reports those that ended. The mutex guards the
 * queue and the stop flag; while the worker runs, the owning thread uses the multi handle only to
 * wake it, which libcurl allows from another thread. Stopping joins the worker before the
 * leftovers are freed.
 */
#include "engine/content/ContentDownloader.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>

namespace engine {

namespace {

CURLM* Multi(void* multi) { return static_cast<CURLM*>(multi); }

}  // namespace

// One download, held as a raw pointer while queued and by a unique_ptr otherwise. It must not move
// in memory once set up, as libcurl keeps pointers to it and to errorText.
struct ContentDownloader::Transfer {
    CURL* easy = nullptr;
    std::string address;
    Done done;
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};

    // The easy handle must have left the multi handle before this runs.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
    }

    static size_t Write(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        // The body never grows past maxBytes, so the subtraction below cannot wrap. With a cap of
        // 100 and 90 bytes held, a piece of 10 is taken and one of 11 is refused.
        const size_t n = size * count;
        // Checked on the decoded bytes too: a body without a length, or a compressed one, is
        // still held to the cap.
        if (n > t->maxBytes - t->body.size()) {
            // Returning less than n makes libcurl abort with a write error; the flag lets Run()
            // report the real reason.
            t->tooLarge = true;
            return 0;
        }
        t->body.append(data, n);
        return n;
    }
};

void ContentDownloader::GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

ContentDownloader::ContentDownloader(ContentTransferOptions options) : options_(std::move(options)) {
    GlobalInit();
    multi_ = curl_multi_init();
    // Started last, because Run() uses multi_ and the options straight away.
    thread_ = std::thread([this] { Run(); });
}

ContentDownloader::~ContentDownloader() {
    Stop();
    curl_multi_cleanup(Multi(multi_));
}

void ContentDownloader::Start(std::string address, Done done) {
    auto transfer = std::make_unique<Transfer>();
    transfer->address = std::move(address);
    transfer->done = std::move(done);
    transfer->maxBytes = options_.maxBytes;
    {
        std::lock_guard lock(mutex_);
        // The transfer is freed on this return and its callback is never called.
        if (stopping_) return;
        incoming_.push_back(transfer.release());
    }
    // A wakeup sent while the worker is not polling makes its next poll return at once, so a new
    // entry does not wait out the timeout.
    curl_multi_wakeup(Multi(multi_));
}

void ContentDownloader::Stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ && !thread_.joinable()) return;
        stopping_ = true;
    }
    curl_multi_wakeup(Multi(multi_));
    if (thread_.joinable()) thread_.join();
    // These were queued but never picked up. With the worker joined and stopping_ set, nothing
    // else adds to or takes from the list.
    for (Transfer* t : incoming_) delete t;
    incoming_.clear();
}

void ContentDownloader::Run() {
    CURLM* multi = Multi(multi_);
    std::vector<std::unique_ptr<Transfer>> running;
    // libcurl takes whole seconds here and 0 would switch the stall check off, so 500 ms becomes 1
    // and 20000 ms becomes 20.
    const long stallSeconds = std::max<long>(1, static_cast<long>(options_.stallTimeout.count() / 1000));
    for (;;) {
        std::vector<Transfer*> fresh;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
            // Swapped out under the lock so that the set-up below runs without holding up Start().
            fresh.swap(incoming_);
        }
        for (Transfer* raw : fresh) {
            std::unique_ptr<Transfer> t(raw);
            t->easy = curl_easy_init();
            CURL* e = t->easy;
            curl_easy_setopt(e, CURLOPT_URL, t->address.c_str());
            // Keeps libcurl from using signals for time-outs, which do not mix with threads.
            curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
            curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
            curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(e, CURLOPT_MAXREDIRS, 3L);
            curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
            curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
            if (!options_.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, options_.caFile.c_str());
            curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options_.connectTimeout.count()));
            curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1024L);
            curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, stallSeconds);
            curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(options_.totalTimeout.count()));
            // Ends a transfer early when the announced length is over the cap; Transfer::Write
            // covers the rest.
            curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.maxBytes));
            curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
            curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::Write);
            curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
            curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
            // Lets the completion loop get from a finished easy handle back to its transfer.
            curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
            if (curl_multi_add_handle(multi, e) != CURLM_OK) {
                ContentTransferResult result;
                result.error = "the transfer could not be started";
                t->done(std::move(result));
                continue;
            }
            running.push_back(std::move(t));
        }

        int active = 0;
        curl_multi_perform(multi, &active);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* e = message->easy_handle;
            Transfer* t = nullptr;
            curl_easy_getinfo(e, CURLINFO_PRIVATE, &t);
            ContentTransferResult result;
            long status = 0;
            curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
            // Copied out now, because removing the handle below invalidates the message.
            const CURLcode code = message->data.result;
            // Tested before the general failure branch, since a body refused by Transfer::Write
            // also arrives as a failed transfer.
            if (t->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
                result.responseCode = status;
                result.error = "too large: more than " + std::to_string(options_.maxBytes) + " bytes";
            } else if (code != CURLE_OK) {
                // The response code stays 0 here even if a status had arrived before the transfer
                // broke off.
                result.error = curl_easy_strerror(code);
                if (t->errorText[0]) result.error += std::string(": ") + t->errorText;
            } else if (status != 200) {
                result.responseCode = status;
                result.error = "HTTP " + std::to_string(status);
            } else {
                result.responseCode = status;
                result.body = std::move(t->body);
            }
            // Must come before finished is destroyed, which cleans up the easy handle.
            curl_multi_remove_handle(multi, e);
            const auto it = std::find_if(running.begin(), running.end(), [t](const auto& r) { return r.get() == t; });
            // Ownership leaves the list before the erase, so the transfer lives until its callback
            // has returned.
            std::unique_ptr<Transfer> finished = std::move(*it);
            running.erase(it);
            finished->done(std::move(result));
        }
        // Sleeps until a socket is ready, a wakeup comes, a libcurl timer is due or one second has
        // passed.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Cancelled: nothing more is reported.
    for (const auto& t : running) curl_multi_remove_handle(multi, t->easy);
}

}  // namespace engine
