// The content client against the real test store (tests/peers/content-peer.js over HTTPS).

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/content/ContentClient.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "tests/support/ContentFixture.h"
#include "tests/support/ContentStore.h"
#include "tests/support/TestRig.h"

using engine::ContentAnswer;
using engine::ContentBundle;
using engine::ContentClient;
using engine::ContentClientOptions;
using engine::ContentRequest;
using testing_support::ContentStore;
using testing_support::TestRig;
using namespace std::chrono_literals;

namespace {

// The longest wait for an answer. It has to stay above the 1.5 s time-out of the failure test, or
// the hang would be cut off here first.
constexpr auto kCap = 20s;

// Bodies beginning "bad" fail the game's check; the rest become a bundle holding the text.
std::shared_ptr<ContentBundle> Accept(std::string_view body, std::string& why) {
    if (body.starts_with("bad")) {
        why = "the body is bad";
        return nullptr;
    }
    auto bundle = std::make_shared<ContentBundle>("text");
    // The view is copied into a string of its own, so the bundle does not depend on how long the
    // downloaded bytes live.
    bundle->Add("body", std::make_shared<std::string>(body));
    return bundle;
}

// Gives an empty string both for no bundle and for a bundle without a body, so tests of failure
// look at the bundle itself.
std::string BodyOf(const ContentAnswer& answer) {
    if (!answer.bundle) return "";
    const std::shared_ptr<std::string> body = answer.bundle->Get<std::string>("body");
    return body ? *body : "";
}

// Awaits a request as the game does, from a routine of a component.
class Awaiting : public engine::Component {
public:
    void Start(ContentRequest request) { StartRoutine(Wait(std::move(request), this)); }
    std::optional<ContentAnswer> answer;

private:
    // The request is taken by value because the coroutine outlives the call that starts it; a
    // reference could dangle once the routine is suspended. The component behind self has to live
    // until the answer is stored.
    static engine::Routine Wait(ContentRequest request, Awaiting* self) { self->answer = co_await request; }
};

class ContentClientTest : public testing::Test {
protected:
    ContentClientTest() {
        store.Write("chapter6", "chapter six");
        store.Write("chapter_count", "seven");
    }

    // Clients made here share one cache folder, so a second one finds what the first kept. The
    // store's own authority file is what lets its certificate pass, and bodies over 1 MiB are
    // refused.
    std::unique_ptr<ContentClient> Make(std::chrono::milliseconds total = 120s) {
        ContentClientOptions options;
        options.transfer.caFile = store.CaFile();
        options.transfer.totalTimeout = total;
        options.transfer.maxBytes = 1024 * 1024;
        options.cacheFolder = store.CacheFolder();
        return std::make_unique<ContentClient>(rig.World(), std::move(options));
    }

    std::string Url(const std::string& path) const { return store.Address() + path; }

    ContentAnswer Await(const ContentRequest& request) {
        // EXPECT is used since ASSERT cannot stand in a function that returns a value. If the wait
        // runs out, the answer is still read and the test goes on, marked as failed.
        EXPECT_TRUE(rig.PumpUntil([&] { return request.IsDone(); }, kCap));
        return request.Answer();
    }
    // A version of nullopt asks for a download that is not kept. Without on, the fixture's current
    // client is used, even after a test has replaced it.
    ContentAnswer Get(const std::string& path, std::optional<int> version, ContentClient* on = nullptr) {
        return Await((on ? on : client.get())->Request(Url(path), version, Accept));
    }

    TestRig rig;
    ContentStore store;
    // The initialiser calls Make, which uses the rig and the store, so client has to be declared
    // after both. It is then destroyed first, while the world it was given still exists.
    std::unique_ptr<ContentClient> client = Make();
};

}  // namespace

TEST_F(ContentClientTest, AVersionedBundleIsDownloadedOnceThenServedFromTheCache) {
    ASSERT_TRUE(store.Ready()) << store.Failure();
    const ContentAnswer first = Get("/b41/chapter6", 5);
    EXPECT_EQ(first.error, "");
    EXPECT_EQ(first.responseCode, 200);
    EXPECT_EQ(BodyOf(first), "chapter six");
    EXPECT_EQ(store.Requests("/b41/chapter6"), 1u);
    EXPECT_EQ(store.CachedFiles(), 1u);

    // Again, offline, and from a new process: answered at once from disk, code 0, nothing sent.
    const ContentRequest again = client->Request(Url("/b41/chapter6"), 5, Accept);
    // Done before a frame has been stepped: a hit is answered inside Request. Code 0 means that no
    // HTTP response was involved.
    EXPECT_TRUE(again.IsDone());
    EXPECT_EQ(again.Answer().responseCode, 0);
    EXPECT_EQ(BodyOf(again.Answer()), "chapter six");
    ASSERT_TRUE(store.Offline());
    client = Make();
    const ContentAnswer offline = Get("/b41/chapter6", 5);
    EXPECT_EQ(offline.error, "");
    EXPECT_EQ(offline.responseCode, 0);
    EXPECT_EQ(BodyOf(offline), "chapter six");
    ASSERT_TRUE(store.Online());
    EXPECT_EQ(store.Requests("/b41/chapter6"), 1u);

    // A new version is a new download, kept beside the old one.
    store.Write("chapter6", "chapter six, again");
    // The version is part of the key: asking for 6 misses the copy kept for 5 and leaves it in
    // place, which makes two files.
    const ContentAnswer bumped = Get("/b41/chapter6", 6);
    EXPECT_EQ(bumped.responseCode, 200);
    EXPECT_EQ(BodyOf(bumped), "chapter six, again");
    EXPECT_EQ(store.Requests("/b41/chapter6"), 2u);
    EXPECT_EQ(store.CachedFiles(), 2u);
}

TEST_F(ContentClientTest, AnUnversionedRequestAlwaysGoesToTheStoreAndKeepsNothing) {
    ASSERT_TRUE(store.Ready()) << store.Failure();
    for (int i = 1; i <= 2; ++i) {
        const ContentAnswer answer = Get("/b41/chapter_count", std::nullopt);
        EXPECT_EQ(answer.responseCode, 200);
        EXPECT_EQ(BodyOf(answer), "seven");
        EXPECT_EQ(store.Requests("/b41/chapter_count"), static_cast<size_t>(i));
    }
    EXPECT_EQ(store.CachedFiles(), 0u);
    ASSERT_TRUE(store.Offline());
    const ContentAnswer offline = Get("/b41/chapter_count", std::nullopt);
    // Nothing was kept, so there is no old answer to fall back on. A cache hit has code 0 too; the
    // error text tells the two apart.
    EXPECT_NE(offline.error, "");
    EXPECT_EQ(offline.responseCode, 0);
    EXPECT_EQ(offline.bundle, nullptr);
}

// Every way a download fails: the answer's code and text, and nothing kept.
TEST_F(ContentClientTest, FailedDownloadsGiveTheirCodeAndKeepNothing) {
    ASSERT_TRUE(store.Ready()) << store.Failure();
    client = Make(1500ms);
    store.Write("big", std::string(2 * 1024 * 1024, 'x'));
    store.Write("chapter7", std::string(2 * 1024 * 1024, 'x'));
    store.Write("chapter8", "bad content");
    struct Case {
        const char* what;
        engine::Json command;  // null: none
        std::string path;
        long code;
        std::string errorStart;
    };
    // Code 0 marks a time-out or a body cut short, while oversized and rejected bodies keep the
    // 200 that the store sent. Chapter7 holds 2 MiB against a limit of 1 MiB; in chunks no size is
    // announced, so the excess has to be noticed as the bytes come in. An empty errorStart matches
    // any text.
    const Case cases[] = {
        {"not found", nullptr, "/b41/chapter9", 404, "HTTP 404"},
        {"server error", {{"cmd", "status"}, {"path", "/b41/chapter6"}, {"code", 500}}, "/b41/chapter6", 500,
         "HTTP 500"},
        {"no such path", nullptr, "/b41/../etc/passwd", 404, "HTTP 404"},
        {"a hang past the time-out", {{"cmd", "hang"}, {"path", "/b41/chapter6"}}, "/b41/chapter6", 0, "Timeout"},
        {"a cut body", {{"cmd", "cut"}, {"path", "/b41/chapter6"}, {"bytes", 4}}, "/b41/chapter6", 0, ""},
        {"too large, announced", nullptr, "/b41/chapter7", 200, "too large"},
        {"too large, chunked", {{"cmd", "chunked"}, {"path", "/b41/chapter7"}}, "/b41/chapter7", 200, "too large"},
        {"refused by the game's check", nullptr, "/b41/chapter8", 200, "content rejected: the body is bad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reset comes before the case's own command, so that each case starts without the
        // command of the one before.
        ASSERT_TRUE(store.Command({{"cmd", "reset"}}));
        if (!c.command.is_null()) {
            ASSERT_TRUE(store.Command(c.command));
        }
        // With a version, a successful answer would be kept, so the empty cache checked below
        // means something.
        const ContentAnswer answer = Get(c.path, 5);
        EXPECT_EQ(answer.responseCode, c.code);
        EXPECT_NE(answer.error, "");
        EXPECT_TRUE(answer.error.starts_with(c.errorStart)) << answer.error;
        EXPECT_EQ(answer.bundle, nullptr);
        EXPECT_EQ(store.CachedFiles(), 0u);
    }
    ASSERT_TRUE(store.Offline());
    const ContentAnswer offline = Get("/b41/chapter6", 5);
    EXPECT_EQ(offline.responseCode, 0);
    EXPECT_NE(offline.error, "");
    EXPECT_EQ(store.CachedFiles(), 0u);
}

TEST_F(ContentClientTest, ADamagedCacheFileIsRemovedAndDownloadedAgain) {
    ASSERT_TRUE(store.Ready()) << store.Failure();
    ASSERT_EQ(Get("/b41/chapter6", 5).responseCode, 200);
    const std::filesystem::path file = client->Cache().PathOf(Url("/b41/chapter6"), 5);
    std::string bytes = testing_support::ReadFile(file);
    ASSERT_FALSE(bytes.empty());
    // The final x, 0x78, becomes y, 0x79. The length still fits, so the digest is what fails.
    bytes.back() ^= 0x01;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

    const ContentAnswer answer = Get("/b41/chapter6", 5);
    EXPECT_EQ(answer.responseCode, 200);
    EXPECT_EQ(BodyOf(answer), "chapter six");
    EXPECT_EQ(store.Requests("/b41/chapter6"), 2u);
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Warning, "does not match its digest"), 1);
    // A kept copy that no longer passes the check is a miss too.
    bytes = testing_support::ReadFile(file);
    // The store's content turns bad as well, so the download that follows the refused copy cannot
    // put a good file back.
    store.Write("chapter6", "bad now");
    // Format gives the copy a correct header and digest: the cache lets it through, and Accept is
    // what turns it down. The 200 below then shows that the client went on to the store.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        << engine::ContentCache::Format(Url("/b41/chapter6"), 5, "bad copy");
    const ContentAnswer refused = Get("/b41/chapter6", 5);
    EXPECT_EQ(refused.responseCode, 200);
    EXPECT_EQ(refused.bundle, nullptr);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(ContentClientTest, OnlyAVerifiedHttpsStoreIsReached) {
    ASSERT_TRUE(store.Ready()) << store.Failure();
    for (const char* certificate : {"self-signed", "wrong-host"}) {
        SCOPED_TRACE(certificate);
        ASSERT_TRUE(store.Command({{"cmd", "cert"}, {"name", certificate}}));
        const ContentAnswer answer = Get("/b41/chapter6", 5);
        EXPECT_EQ(answer.responseCode, 0);
        EXPECT_NE(answer.error, "");
        EXPECT_EQ(answer.bundle, nullptr);
    }
    ASSERT_TRUE(store.Command({{"cmd", "reset"}}));
    // Without the test authority, the system's store does not know the certificate.
    ContentClientOptions system;
    // The authority file is left unset here. Nothing has been cached so far, so this request
    // cannot be answered from the shared folder.
    system.cacheFolder = store.CacheFolder();
    ContentClient untrusting(rig.World(), system);
    EXPECT_EQ(Get("/b41/chapter6", 5, &untrusting).responseCode, 0);

    const size_t before = store.Requests();
    const std::string plain = "http://127.0.0.1:" + std::to_string(store.Peer().Port()) + "/b41/chapter6";
    const ContentRequest refused = client->Request(plain, 5, Accept);
    ASSERT_TRUE(refused.IsDone());
    EXPECT_EQ(refused.Answer().error, "not an https address");
    // A redirect may only lead to https.
    ASSERT_TRUE(store.Command({{"cmd", "redirect"}, {"path", "/b41/chapter6"}, {"to", plain}}));
    const ContentAnswer redirected = Get("/b41/chapter6", 5);
    EXPECT_EQ(redirected.responseCode, 0);
    EXPECT_NE(redirected.error, "");
    // The one request is the https call that was answered with the redirect; the plain address was
    // fetched neither directly nor through it.
    EXPECT_EQ(store.Requests(), before + 1);
    EXPECT_EQ(store.CachedFiles(), 0u);
}

TEST_F(ContentClientTest, ARoutineResumesInTheFrameItsAnswerArrives) {
    ASSERT_TRUE(store.Ready()) << store.Failure();
    auto* waiting = rig.World().CreateObject("Waiting")->AddComponent<Awaiting>();
    const ContentRequest request = client->Request(Url("/b41/chapter6"), std::nullopt, Accept);
    waiting->Start(request);
    EXPECT_FALSE(waiting->answer);
    ASSERT_TRUE(rig.PumpUntil([&] { return request.IsDone(); }, kCap));
    // PumpUntil stops once the request is done, and no step follows, so the routine must have
    // resumed in that same frame.
    ASSERT_TRUE(waiting->answer);
    EXPECT_EQ(BodyOf(*waiting->answer), "chapter six");
}

// Quitting cancels what is in flight and joins the downloader; no answer comes afterwards.
TEST_F(ContentClientTest, StopCancelsTransfersInFlight) {
    ASSERT_TRUE(store.Ready()) << store.Failure();
    ASSERT_TRUE(store.Command({{"cmd", "hang"}, {"path", "*"}}));
    std::vector<ContentRequest> requests;
    for (int i = 0; i < 5; ++i) requests.push_back(client->Request(Url("/b41/chapter" + std::to_string(i)), 5, Accept));
    // The store must have seen all five requests before Stop, or the test might cancel some that
    // had not been sent yet.
    ASSERT_TRUE(store.Peer().WaitForCount(
        [](const engine::Json& j) { return j.value("type", "") == "request"; }, 5, kCap));
    client->Stop();
    rig.Step(3);
    // The cancelled requests are not even given an error: they stay undone. One made after Stop is
    // answered at once, with an error.
    for (const ContentRequest& r : requests) EXPECT_FALSE(r.IsDone());
    const ContentRequest after = client->Request(Url("/b41/chapter6"), 5, Accept);
    EXPECT_TRUE(after.IsDone());
    EXPECT_NE(after.Answer().error, "");
}
