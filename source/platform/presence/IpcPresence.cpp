/*
 * Runs a reconnecting client for the chat program's local socket on a worker thread.
 * updatePresence stores the newest activity and writes a byte to a pipe; the worker wakes, and
 * session sends the activity once READY has arrived. Traffic the other way becomes events queued
 * under the mutex, which runCallbacks hands to the handlers on its caller's thread. run holds each
 * socket from connectAny until it closes it, and backs off between attempts. shutdown must set the
 * stop flag before it wakes the worker, so that the woken thread sees it.
 */
#include "platform/presence/IpcPresence.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/util/Json.h"
#include "platform/util/Trace.h"

namespace {

// How long a send may wait for room in the socket before the connection counts as dead.
constexpr int SEND_TIMEOUT_MS = 500;

// Appends the lowest byte first, whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
void putLe32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The caller makes sure that four bytes exist from `at`. The cast to unsigned char keeps a byte
// such as 0xFF from sign-extending into the higher bits.
uint32_t getLe32(const std::string& in, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return v;
}

void setText(const Dynamic& record, const char* key, const std::optional<std::string>& text) {
    if (text && !text->empty()) record.set(key, *text);
}

Dynamic int64Value(int64_t v) {
    // Seconds since 1970 outgrow an Int in 2038; a double holds them exactly.
    if (v >= INT32_MIN && v <= INT32_MAX) return Dynamic(static_cast<int>(v));
    return Dynamic(static_cast<double>(v));
}

} // namespace

IpcPresence::IpcPresence() : IpcPresence(Options{}) {}
IpcPresence::IpcPresence(Options options) : options_(options) {}
IpcPresence::~IpcPresence() {
    shutdown();
}

std::vector<std::string> IpcPresence::candidatePaths() {
    std::string base = "/tmp";
    for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR", "TMP", "TEMP"}) {
        const char* v = std::getenv(name);
        if (v && *v) {
            base = v;
            break;
        }
    }
    // Trailing slashes go, but a lone "/" stays: "/run/user/1000/" gives
    // "/run/user/1000/discord-ipc-0" as the first path.
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    std::vector<std::string> out;
    for (const char* sub : {"", "app/com.discordapp.Discord/", "snap.discord/"}) {
        for (int i = 0; i < 10; ++i) {
            std::string p = base + "/" + sub + "discord-ipc-" + std::to_string(i);
            // Strictly shorter than sun_path, so that the terminating zero fits too; connectAny
            // copies size() + 1 bytes and relies on this.
            if (p.size() < sizeof(sockaddr_un::sun_path)) out.push_back(std::move(p));
        }
    }
    return out;
}

std::string IpcPresence::activityCommand(const PresenceActivity& a, int pid, const std::string& nonce) {
    Dynamic activity = Dynamic::record();
    setText(activity, "details", a.details);
    setText(activity, "state", a.state);
    if (a.startTimestamp != 0 || a.endTimestamp != 0) {
        Dynamic ts = Dynamic::record();
        if (a.startTimestamp != 0) ts.set("start", int64Value(a.startTimestamp));
        if (a.endTimestamp != 0) ts.set("end", int64Value(a.endTimestamp));
        activity.set("timestamps", ts);
    }
    Dynamic assets = Dynamic::record();
    setText(assets, "large_image", a.largeImageKey);
    setText(assets, "large_text", a.largeImageText);
    setText(assets, "small_image", a.smallImageKey);
    setText(assets, "small_text", a.smallImageText);
    if (assets.recordPtr()->size() > 0) activity.set("assets", assets);
    activity.set("instance", false);
    Dynamic command = Dynamic::record({{"cmd", "SET_ACTIVITY"},
                                       {"args", Dynamic::record({{"pid", pid}, {"activity", activity}})},
                                       {"nonce", nonce}});
    return Json::stringify(command);
}

void IpcPresence::initialize(const std::string& applicationId, PresenceHandlers handlers) {
    if (thread_.joinable()) return;
    int fds[2];
    // Both ends are non-blocking: wake must not stall its caller on a full pipe, and drainWake
    // ends its loop when read finds nothing left.
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        trace("rich presence off: no wake pipe (", std::strerror(errno), ")");
        return;
    }
    wakeRead_ = fds[0];
    wakeWrite_ = fds[1];
    applicationId_ = applicationId;
    // Read the environment here, not on the thread: the main thread may change it.
    paths_ = candidatePaths();
    {
        // The activity and its flags are left alone, so a status given before initialize is still
        // sent at the first READY.
        std::lock_guard<std::mutex> lock(mutex_);
        handlers_ = std::move(handlers);
        events_.clear();
    }
    stop_ = false;
    thread_ = std::thread([this] { run(); });
}

// Replaces an activity that is not sent yet, so three quick calls may lead to one command with the
// last status. The flag is set before the wake-up, so the woken worker finds it.
void IpcPresence::updatePresence(const PresenceActivity& activity) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        activity_ = activity;
        haveActivity_ = true;
        activityDirty_ = true;
    }
    wake();
}

void IpcPresence::runCallbacks() {
    std::vector<Event> events;
    PresenceHandlers handlers;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        events.swap(events_);
        // A copy, so that a handler may call shutdown, which clears handlers_, without destroying
        // the function being run.
        handlers = handlers_;
    }
    // Handlers may call updatePresence, so they run without the lock.
    for (auto& e : events) {
        switch (e.kind) {
        case Event::Ready:
            if (handlers.ready) handlers.ready();
            break;
        case Event::Errored:
            if (handlers.errored) handlers.errored(e.code, e.message);
            break;
        case Event::Disconnected:
            if (handlers.disconnected) handlers.disconnected(e.code, e.message);
            break;
        }
    }
}

void IpcPresence::shutdown() {
    if (!thread_.joinable()) return;
    stop_ = true;
    wake();
    // The worker polls the read end until it exits, so the pipe may be closed only after the join.
    thread_.join();
    ::close(wakeRead_);
    ::close(wakeWrite_);
    wakeRead_ = wakeWrite_ = -1;
    ready_ = false;
    std::lock_guard<std::mutex> lock(mutex_);
    events_.clear();
    haveActivity_ = false;
    activityDirty_ = false;
    handlers_ = {};
}

void IpcPresence::wake() {
    int fd = wakeWrite_;
    if (fd < 0) return;
    char c = 1;
    // A full pipe already holds a wake-up.
    [[maybe_unused]] ssize_t n = ::write(fd, &c, 1);
}

void IpcPresence::waitForWake(double seconds) {
    // Only shutdown cuts the wait short; a status update waits for the next attempt like everything else.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!stopping()) {
        // The time left is worked out again after each wake-up: a status update 0.2 s into a 0.5 s
        // wait leaves about 0.3 s to go.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0) return;
        pollfd p{wakeRead_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) > 0) drainWake();
    }
}

void IpcPresence::drainWake() {
    char buf[64];
    while (::read(wakeRead_, buf, sizeof buf) > 0) {
    }
}

void IpcPresence::push(Event e) {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(std::move(e));
}

int IpcPresence::connectAny() const {
    for (const auto& path : paths_) {
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) return -1;
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return fd;
        ::close(fd);
    }
    return -1;
}

bool IpcPresence::writeFrame(int fd, uint32_t op, const std::string& payload) {
    std::string frame;
    frame.reserve(8 + payload.size());
    // The header is the opcode and the payload's length without the header. Opcode 1 with 5 bytes
    // goes out as 01 00 00 00 05 00 00 00 and the payload, 13 bytes in all.
    putLe32(frame, op);
    putLe32(frame, static_cast<uint32_t>(payload.size()));
    frame += payload;
    size_t sent = 0;
    while (sent < frame.size()) {
        // MSG_NOSIGNAL: a client that went away must not take the game down with SIGPIPE.
        ssize_t n = ::send(fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // The socket's buffer is full, so wait for room; each wait has its own timeout. After a
        // false the frame may be cut off midway, so the connection cannot carry another.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, SEND_TIMEOUT_MS) > 0) continue;
        }
        return false;
    }
    return true;
}

void IpcPresence::run() {
    double retry = options_.firstRetrySeconds;
    bool reportedMissing = false;
    while (!stopping()) {
        int fd = connectAny();
        if (fd < 0) {
            if (!reportedMissing) {
                trace("rich presence: no chat client is listening; retrying quietly");
                reportedMissing = true;
            }
        } else {
            bool reachedReady = session(fd);
            ::close(fd);
            ready_ = false;
            // Only a connection that got as far as READY resets the back-off; a client that
            // accepts and hangs up is retried ever more slowly.
            if (reachedReady) retry = options_.firstRetrySeconds;
        }
        if (stopping()) break;
        waitForWake(retry);
        // With the default options the waits are 0.5, 1, 2, 4, 8, 16 and 32 seconds, then 60,
        // which caps the doubled 64.
        retry = std::min(retry * 2, options_.maxRetrySeconds);
    }
}

bool IpcPresence::session(int fd) {
    Dynamic hello = Dynamic::record({{"v", 1}, {"client_id", applicationId_}});
    if (!sendFrame(fd, HANDSHAKE, Json::stringify(hello))) return false;
    bool isReady = false;
    bool reported = false; // a CLOSE frame already told the handlers why
    std::string in;
    auto readFrames = [&]() -> bool {
        char buf[4096];
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) return true;
        if (n <= 0) return false;
        in.append(buf, static_cast<size_t>(n));
        while (in.size() >= 8) {
            uint32_t op = getLe32(in, 0);
            uint32_t len = getLe32(in, 4);
            // Checked before the body is awaited, so that an announced length cannot make the
            // buffer grow without bound.
            if (len > MAX_FRAME) {
                traceLimited("rich presence: dropping the connection after a ", len, "-byte frame");
                return false;
            }
            // A frame may arrive in pieces. With len 100 it needs 108 bytes; if 60 are here, they
            // stay in the buffer for the next read.
            if (in.size() < 8 + static_cast<size_t>(len)) break;
            std::string payload = in.substr(8, len);
            in.erase(0, 8 + static_cast<size_t>(len));
            if (!handleFrame(fd, op, payload, isReady, reported)) return false;
        }
        return true;
    };
    while (!stopping()) {
        if (isReady) {
            std::string command;
            {
                // Taking the activity and clearing its flag happen under one lock, so no update
                // falls between them. The send comes after the unlock, so updatePresence does not
                // wait for the socket.
                std::lock_guard<std::mutex> lock(mutex_);
                if (activityDirty_) {
                    activityDirty_ = false;
                    command =
                        activityCommand(activity_, static_cast<int>(::getpid()), std::to_string(++nonce_));
                }
            }
            // A failed send does not lose the status: the next READY marks the kept activity as
            // dirty again.
            if (!command.empty() && !sendFrame(fd, FRAME, command)) break;
        }
        pollfd fds[2] = {{fd, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        // No timeout is needed: an update made after the dirty check above has left a byte in the
        // pipe, so poll returns at once and the loop checks again.
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[1].revents & POLLIN) drainWake();
        if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) && !readFrames()) break;
    }
    // Queued only if this connection reached READY, and not after a CLOSE frame or during
    // shutdown.
    if (isReady && !reported && !stopping()) push({Event::Disconnected, 0, "Connection closed"});
    return isReady;
}

bool IpcPresence::sendFrame(int fd, uint32_t op, const std::string& payload) {
    return !stopping() && writeFrame(fd, op, payload);
}

bool IpcPresence::handleFrame(int fd, uint32_t op, const std::string& payload, bool& isReady,
                              bool& reported) {
    // Answered before any parsing: the payload goes back byte for byte and need not be JSON.
    if (op == PING) return sendFrame(fd, PONG, payload);
    if (op == PONG) return true;
    Dynamic message;
    try {
        message = Json::parse(payload);
    } catch (const JsonError& e) {
        traceLimited("rich presence: unreadable frame from the chat client: ", e.what());
        return false;
    }
    if (op == CLOSE) {
        // Keeps session from queuing a second Disconnected when the false returned below ends its
        // loop.
        reported = true;
        push({Event::Disconnected, message.get("code").asInt(), message.get("message").asString()});
        return false;
    }
    if (op != FRAME) return true;
    std::string evt = message.get("evt").asString();
    if (message.get("cmd").asString() == "DISPATCH" && evt == "READY") {
        isReady = true;
        // isReady belongs to this session alone; ready_ shows the same to other threads until run
        // clears it after the connection ends.
        ready_ = true;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // A new connection shows nothing until told again.
            if (haveActivity_) activityDirty_ = true;
        }
        push({Event::Ready, 0, ""});
    } else if (evt == "ERROR") {
        Dynamic data = message.get("data");
        push({Event::Errored, data.get("code").asInt(), data.get("message").asString()});
    }
    return true;
}
