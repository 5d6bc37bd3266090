#pragma once
// `engine::ContentDownloader`: one thread running every HTTPS transfer on libcurl's multi
// interface. Peer and host verification stay on; only https is followed, through at most three
// redirects. A transfer ends with its outcome handed to its callback on the downloader thread;
// Stop() cancels whatever is still running (those callbacks never come) and joins the thread.

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

struct ContentTransferOptions {
    std::string caFile;  // PEM file of trusted authorities; empty: the system's store
    std::chrono::milliseconds connectTimeout{10000};
    std::chrono::milliseconds stallTimeout{20000};  // this long below 1 KB/s ends the transfer
    std::chrono::milliseconds totalTimeout{120000};
    std::size_t maxBytes = 4 * 1024 * 1024;  // announced or received, more is refused
};

struct ContentTransferResult {
    long responseCode = 0;  // the HTTP status; 0 when no answer came
    std::string error;      // empty for a complete 200
    std::string body;
};

class ContentDownloader {
public:
    using Done = std::function<void(ContentTransferResult)>;

    explicit ContentDownloader(ContentTransferOptions options);
    ~ContentDownloader();
    ContentDownloader(const ContentDownloader&) = delete;
    ContentDownloader& operator=(const ContentDownloader&) = delete;

    // libcurl's one-time set-up; the program calls it before any thread starts, and the first
    // downloader does so if it has not happened.
    static void GlobalInit();

    // From the owning thread.
    void Start(std::string address, Done done);
    void Stop();

private:
    struct Transfer;
    void Run();

    const ContentTransferOptions options_;
    void* multi_ = nullptr;  // CURLM
    std::mutex mutex_;
    std::vector<Transfer*> incoming_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine
