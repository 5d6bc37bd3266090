#pragma once
// The persistent key-value store of the player's settings and progress: int, float and text
// values under text keys. A read of a missing key, or of a key holding another type, returns the
// caller's default. A set of another type replaces the value. Outside a batch writes are
// committed at once; inside one they are committed together when the outermost batch ends.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PrefsStore {
public:
    virtual ~PrefsStore() = default;

    virtual int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
    // Without a default an absent key reads "".
    std::string GetString(std::string_view key) const { return GetString(key, std::string_view()); }

    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    virtual bool HasKey(std::string_view key) const = 0;  // for a value of any type
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // Writes that stand or fall together: one transaction for a store that has them. Reads inside
    // see the batch's writes; a batch opened inside another joins it. When the outermost one ends
    // its writes commit, or, after a failure (or an exception leaving it), are all rolled back with
    // an error line. Main thread only; no store is installed while a batch is open.
    class Batch {
    public:
        explicit Batch(PrefsStore& store = PrefsStore::Current());
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

        // Runs after the outermost batch commits; dropped when it rolls back.
        void AfterCommit(std::function<void()> action);

    private:
        PrefsStore& store_;
        int exceptions_;
    };

    bool InBatch() const { return batchDepth_ > 0; }

    // Writes that could not be stored yet (the file locked by another program, a full disk) are
    // tried again; cheap when nothing waits. The program calls it once a frame.
    virtual void Retry() {}

    // A key or a stored value as a log line may show it: quoted, at most 80 bytes, control
    // characters as '?'. Keys and values are any bytes and must not reach the log unfiltered.
    static std::string Printable(std::string_view text);

    // The store of this process (a memory store until one is installed). Main thread only.
    static PrefsStore& Current();
    // Replaces the store, destroying (and so closing) the one installed before; null installs an
    // empty memory store.
    static void Install(std::unique_ptr<PrefsStore> store);

protected:
    // The outermost batch opens and ends. A store that cannot hold writes back applies them at once
    // and has nothing to do here. EndBatch returns whether the writes were committed.
    virtual void BeginBatch() {}
    virtual bool EndBatch(bool commit) { return commit; }
    // A write inside the open batch failed: the batch can no longer commit whole.
    void FailBatch() { batchFailed_ = true; }
    bool BatchFailed() const { return batchFailed_; }

private:
    void Leave(bool failed);

    int batchDepth_ = 0;
    bool batchFailed_ = false;
    std::vector<std::function<void()>> afterCommit_;
};

}  // namespace engine
