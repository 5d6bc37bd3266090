#include "engine/platform/DeviceId.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <random>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DecimalText.h"
#include "engine/platform/Random.h"

namespace engine {

namespace {

constexpr size_t kIdLength = 36;

std::string ErrorText(int error) { return std::error_code(error, std::generic_category()).message(); }

enum class ReadResult { Ok, Missing, Bad };

// The file's id (one trailing newline allowed), reading no more than a valid file can hold.
ReadResult ReadIdFile(const std::filesystem::path& path, std::string& id) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Bad;
    std::array<char, kIdLength + 2> buffer{};
    size_t size = 0;
    for (;;) {
        const ssize_t n = read(fd, buffer.data() + size, buffer.size() - size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n < 0) size = buffer.size();  // unreadable (a folder, say): bad
            break;
        }
        size += static_cast<size_t>(n);
        if (size == buffer.size()) break;
    }
    close(fd);
    std::string_view text(buffer.data(), size);
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    if (!DeviceId::IsValid(text)) return ReadResult::Bad;
    id.assign(text);
    return ReadResult::Ok;
}

enum class WriteResult { Written, AlreadyThere, Failed };

// Written whole under a temporary name first, so no reader ever sees half an id. A new file is
// linked into place, which fails if another process made one meanwhile; a bad one is renamed over.
WriteResult WriteIdFile(const std::filesystem::path& path, const std::string& id, bool replace) {
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path temporary =
        path.string() + ".tmp-" + DecimalText::Format(getpid()) + "-" + DecimalText::Format(counter++);
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int error = errno;
        Log::Error("Device id: cannot write " + temporary.string() + ": " + ErrorText(error));
        return WriteResult::Failed;
    }
    const std::string content = id + "\n";
    const bool written =
        write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size()) && fsync(fd) == 0;
    int error = errno;
    close(fd);
    WriteResult result = WriteResult::Failed;
    if (written) {
        const int placed = replace ? rename(temporary.c_str(), path.c_str()) : link(temporary.c_str(), path.c_str());
        error = errno;
        if (placed == 0) result = WriteResult::Written;
        else if (!replace && error == EEXIST) result = WriteResult::AlreadyThere;
    }
    unlink(temporary.c_str());  // gone already after a rename
    if (result == WriteResult::Failed)
        Log::Error("Device id: cannot store " + path.string() + ": " + ErrorText(error));
    return result;
}

// Made once per run, for when no file can hold the id.
std::string RunOnlyId() {
    static std::once_flag once;
    static std::string id;
    std::call_once(once, [] { id = DeviceId::MakeRandom(); });
    return id;
}

}  // namespace

std::string DeviceId::Get() {
    static std::mutex mutex;
    std::lock_guard lock(mutex);

    const std::optional<std::filesystem::path> folder = DataFolder::Ensure();
    if (!folder) {
        Log::Error("Device id: no data folder; using an id for this run only");
        return RunOnlyId();
    }
    const std::filesystem::path path = *folder / kFileName;
    // A second round only when another process stored its id between our read and our write.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string id;
        const ReadResult read = ReadIdFile(path, id);
        if (read == ReadResult::Ok) return id;
        if (read == ReadResult::Bad)
            Log::Warning("Device id: " + path.string() + " does not hold a valid id; replacing it with a new one");
        id = MakeRandom();
        switch (WriteIdFile(path, id, read == ReadResult::Bad)) {
        case WriteResult::Written: return id;
        case WriteResult::AlreadyThere: continue;
        case WriteResult::Failed: break;
        }
        break;
    }
    Log::Error("Device id: using an id for this run only");
    return RunOnlyId();
}

std::string DeviceId::MakeRandom() {
    // The system's entropy, not the game's generator: a seeded test run must not make every
    // installation the same device, nor an id shift the game's draws.
    std::array<uint8_t, 16> bytes{};
    try {
        std::random_device device;
        for (size_t i = 0; i < bytes.size(); i += 4) {
            const uint32_t word = device();
            for (size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<uint8_t>(word >> (8 * k));
        }
    } catch (...) {
        for (size_t i = 0; i < bytes.size(); i += 8) {
            const uint64_t word = Random::Next() ^ static_cast<uint64_t>(
                                                      std::chrono::steady_clock::now().time_since_epoch().count());
            for (size_t k = 0; k < 8; ++k) bytes[i + k] = static_cast<uint8_t>(word >> (8 * k));
        }
    }
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // variant 10xx
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(kIdLength);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(kHex[bytes[i] >> 4]);
        out.push_back(kHex[bytes[i] & 0x0F]);
    }
    return out;
}

bool DeviceId::IsValid(std::string_view text) {
    if (text.size() != kIdLength) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return text[14] == '4' && (text[19] == '8' || text[19] == '9' || text[19] == 'a' || text[19] == 'b');
}

}  // namespace engine
