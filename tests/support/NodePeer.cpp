/*
 * Runs a node script as a child process and exchanges lines of JSON with it: commands go through a
 * socket to its standard input, and its standard output comes back through a pipe. A reader thread
 * turns the output lines into records, except the first, which marks the peer ready and gives its
 * port and CA. The waiting methods sleep until a record matches, the output ends or the cap
 * passes. The mutex guards the records and the ready, ended and stopping flags, which the reader
 * shares with the callers.
 */
#include "tests/support/NodePeer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

// POSIX leaves this declaration to the program; through it node gets the test's own environment.
extern char** environ;

namespace testing_support {

NodePeer::NodePeer(const std::string& script, std::vector<std::string> args, std::chrono::milliseconds readyCap) {
    const std::filesystem::path folder = MARROWICK_PEERS_DIR;
    // Checked before the spawn, so a missing setup step is named instead of showing up as a peer
    // that ended early.
    if (!std::filesystem::exists(folder / "node_modules" / "socket.io")) {
        failure_ = "the peers' npm packages are missing in " + folder.string() + " (run scripts/setup)";
        return;
    }
    int in[2];
    int out[2];
    // A socket for its input, so writing to a peer that has gone is an error, not a SIGPIPE.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in) != 0) {
        failure_ = std::string("socketpair: ") + std::strerror(errno);
        return;
    }
    if (pipe2(out, O_CLOEXEC) != 0) {
        failure_ = std::string("pipe: ") + std::strerror(errno);
        close(in[0]);
        close(in[1]);
        return;
    }
    std::vector<std::string> argv = {"node", (folder / script).string()};
    argv.insert(argv.end(), args.begin(), args.end());
    // These pointers lead into argv's strings, so argv must not change before the spawn. The list
    // has to end in null.
    std::vector<char*> pointers;
    for (std::string& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made by dup2 lose the close-on-exec flag, so node keeps its input and output
    // while the original descriptors close.
    posix_spawn_file_actions_adddup2(&actions, in[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    const int rc = posix_spawnp(&pid_, "node", &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The child's ends are closed here because read would never report the end of the output while
    // this process held the write end too.
    close(in[1]);
    close(out[1]);
    // Stored before the result is checked, so Stop closes both after a failed start as well.
    input_ = in[0];
    output_ = out[0];
    if (rc != 0) {
        pid_ = -1;
        failure_ = std::string("cannot start node: ") + std::strerror(rc);
        return;
    }
    reader_ = std::thread([this] { ReadLines(); });

    std::unique_lock lock(mutex_);
    // An early end also satisfies the wait, so a script that fails at once is reported without
    // using up the cap.
    changed_.wait_for(lock, readyCap, [this] { return readyLine_ || ended_; });
    if (!readyLine_) failure_ = ended_ ? "the peer ended before it was ready" : "the peer was not ready in time";
}

NodePeer::~NodePeer() { Stop(); }

// Each step leaves a mark (a descriptor of -1, reaped_, a joined thread), so a second call, such
// as the destructor's after an explicit Stop, finds nothing left to do.
void NodePeer::Stop() {
    if (input_ >= 0) {
        close(input_);  // the peer ends when its input closes
        input_ = -1;
    }
    if (pid_ > 0 && !reaped_) {
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(3);
        while (Clock::now() < deadline) {
            // Polled without blocking, so a peer that ignores its closed input holds the test up
            // for about 3 seconds at most before it is killed.
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                reaped_ = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!reaped_) {
            kill(pid_, SIGKILL);  // only our own child, still unreaped, so its pid is still its own
            waitpid(pid_, nullptr, 0);
            reaped_ = true;
        }
    }
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // The reader still polls output_, so it must be joined before that descriptor is closed.
    if (reader_.joinable()) reader_.join();
    if (output_ >= 0) {
        close(output_);
        output_ = -1;
    }
}

void NodePeer::ReadLines() {
    std::string pending;
    char buffer[65536];
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
        }
        pollfd p{output_, POLLIN, 0};
        // The 100 ms limit brings the loop back to stopping_ even when the pipe stays open and
        // silent.
        const int ready = poll(&p, 1, 100);
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        const ssize_t n = read(output_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // A read may stop in the middle of a line, so the tail waits for the next one: of "ab", a
        // newline and "cd", the first 3 characters are consumed and "cd" stays.
        pending.append(buffer, static_cast<size_t>(n));
        size_t start = 0;
        for (size_t end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::string_view line(pending.data() + start, end - start);
            engine::ParseResult parsed = engine::ParseJson(line);
            // A line that is not JSON is kept as a JSON string, so stray output still appears
            // among the records.
            engine::Json json = parsed.Ok() ? std::move(*parsed.value) : engine::Json(std::string(line));
            std::lock_guard lock(mutex_);
            if (!readyLine_) {
                port_ = engine::GetInt(engine::Find(json, "port"), 0);
                ca_ = engine::GetString(engine::Find(json, "ca"), "");
                readyLine_ = true;
            } else {
                records_.push_back(Record{std::move(json), Clock::now()});
            }
            changed_.notify_all();
        }
        pending.erase(0, start);
    }
    std::lock_guard lock(mutex_);
    // Set on every way out of the loop, as waiters would otherwise sleep until their cap for
    // records that cannot come.
    ended_ = true;
    changed_.notify_all();
}

std::string NodePeer::Url(bool secure, const std::string& host) const {
    return std::string(secure ? "wss://" : "ws://") + host + ":" + std::to_string(port_) +
           "/socket.io/?EIO=4&transport=websocket";
}

bool NodePeer::Command(engine::Json command, std::chrono::milliseconds cap) {
    if (input_ < 0) return false;
    // The number ties an answer to its command, so a late answer to an earlier one that timed out
    // is not taken for this one.
    const int seq = ++seq_;
    command["seq"] = seq;
    const std::string line = engine::Dump(command) + "\n";
    size_t sent = 0;
    while (sent < line.size()) {
        // One send may take only part of the line, say 10 bytes of 30; the next then starts at
        // byte 10.
        const ssize_t n = send(input_, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    const auto record = WaitFor(
        [seq](const engine::Json& r) {
            const std::string type = engine::GetString(engine::Find(r, "type"), "");
            return (type == "done" || type == "failed") && engine::GetInt(engine::Find(r, "seq"), 0) == seq;
        },
        cap);
    // False covers a peer that answered "failed", one that ended and one that stayed silent until
    // the cap.
    return record && engine::GetString(engine::Find(record->json, "type"), "") == "done";
}

std::vector<NodePeer::Record> NodePeer::Records() const {
    std::lock_guard lock(mutex_);
    // A copy, since the reader may append as soon as the lock is released.
    return records_;
}

size_t NodePeer::Size() const {
    std::lock_guard lock(mutex_);
    return records_.size();
}

size_t NodePeer::Count(const Match& match) const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (const Record& r : records_)
        if (match(r.json)) ++n;
    return n;
}

// Records already present from index `from` are checked before any sleep, so an answer that came
// before the call is found. A caller that noted a Size() of 5 passes 5 to skip records 0 to 4. The
// match runs with the mutex held, so it must not call methods of this peer that lock it.
std::optional<NodePeer::Record> NodePeer::WaitFor(const Match& match, std::chrono::milliseconds cap, size_t from) const {
    std::unique_lock lock(mutex_);
    std::optional<Record> found;
    changed_.wait_for(lock, cap, [&] {
        for (size_t i = from; i < records_.size(); ++i)
            if (match(records_[i].json)) {
                found = records_[i];
                return true;
            }
        return ended_;
    });
    if (!found)
        for (size_t i = from; i < records_.size(); ++i)
            if (match(records_[i].json)) return records_[i];
    return found;
}

bool NodePeer::WaitForCount(const Match& match, size_t count, std::chrono::milliseconds cap) const {
    std::unique_lock lock(mutex_);
    const auto enough = [&] {
        size_t n = 0;
        for (const Record& r : records_)
            if (match(r.json)) ++n;
        return n >= count;
    };
    changed_.wait_for(lock, cap, [&] { return enough() || ended_; });
    // Counted again because the wait also ends with the peer: 2 matches where 3 were wanted give
    // false.
    return enough();
}

NodePeer::Match NodePeer::Type(std::string type) {
    // The closure owns its string, so the matcher can outlive the caller's argument.
    return [type = std::move(type)](const engine::Json& r) {
        return engine::GetString(engine::Find(r, "type"), "") == type;
    };
}

NodePeer::Match NodePeer::Event(std::string name) {
    return [name = std::move(name)](const engine::Json& r) {
        return engine::GetString(engine::Find(r, "type"), "") == "event" &&
               engine::GetString(engine::Find(r, "name"), "") == name;
    };
}

}  // namespace testing_support
