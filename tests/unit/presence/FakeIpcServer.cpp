/*
 * Plays the chat client's side of the presence connection on a Unix socket. A thread of its own
 * accepts one client at a time, cuts the byte stream into frames and stores them, while the test
 * waits for frames, reads copies of them and sends its own. A frame is a 4-byte op, a 4-byte
 * payload length and the payload. One mutex guards the client descriptor and the frame list, which
 * both threads use.
 */
#include "FakeIpcServer.h"

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// Writes the lowest byte first, whatever the machine's own order: 300 becomes 2C 01 00 00.
void put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
// The caller must make sure that four bytes are there. The cast to unsigned char keeps a byte such
// as 0x90 from being sign-extended and spilling ones into the higher bytes.
uint32_t get32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(static_cast<unsigned char>(s[at + i])) << (8 * i);
    return v;
}
template <typename F> bool waitFor(F done, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}
} // namespace

FakeIpcServer::FakeIpcServer(const std::string& socketPath, bool ready)
    : answerReady(ready), path_(socketPath) {
    listen_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path_.c_str(), sizeof addr.sun_path - 1);
    ::unlink(path_.c_str());
    // bind fails if the path already exists, which is why a leftover socket file is removed first.
    // Listening starts here, so a client can connect as soon as the constructor returns.
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_, 4) != 0)
        std::abort();
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) std::abort();
    // Started last, because run() uses both the listening socket and the pipe.
    thread_ = std::thread([this] { run(); });
}

FakeIpcServer::~FakeIpcServer() {
    // Set before the byte is written, so the thread sees it on waking. The descriptors are closed
    // only after the join, when run() can no longer use them.
    stop_ = true;
    char c = 1;
    [[maybe_unused]] auto n = ::write(wake_[1], &c, 1);
    thread_.join();
    if (client_ >= 0) ::close(client_);
    ::close(listen_);
    ::close(wake_[0]);
    ::close(wake_[1]);
    ::unlink(path_.c_str());
}

bool FakeIpcServer::waitFrames(size_t n, double seconds) {
    return waitFor(
        [&] {
            std::lock_guard<std::mutex> lock(mutex_);
            return frames_.size() >= n;
        },
        seconds);
}

bool FakeIpcServer::waitConnections(int n, double seconds) {
    return waitFor([&] { return connections_ >= n; }, seconds);
}

std::vector<FakeIpcServer::Frame> FakeIpcServer::frames() {
    std::lock_guard<std::mutex> lock(mutex_);
    return frames_;
}

// Builds the whole frame first, so header and payload go out in one call. The lock keeps client_
// from being closed or replaced meanwhile; with no client connected, the frame is dropped.
void FakeIpcServer::send(uint32_t op, const std::string& payload) {
    std::string f;
    put32(f, op);
    put32(f, static_cast<uint32_t>(payload.size()));
    f += payload;
    std::lock_guard<std::mutex> lock(mutex_);
    if (client_ >= 0) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a signal that would
        // end the test process.
        [[maybe_unused]] auto n = ::send(client_, f.data(), f.size(), MSG_NOSIGNAL);
    }
}

void FakeIpcServer::sendReady() {
    send(
        1,
        R"({"cmd":"DISPATCH","evt":"READY","data":{"v":1,"user":{"id":"1","username":"tester"}},"nonce":null})");
}

void FakeIpcServer::dropClient() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (client_ >= 0) {
        ::close(client_);
        client_ = -1;
    }
}

void FakeIpcServer::run() {
    std::string in;
    while (!stop_) {
        int client;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            client = client_;
        }
        // The third entry counts only when there is a client. The 20 ms limit makes the loop come
        // round to read client_ again even if nothing happens.
        pollfd fds[3] = {{listen_, POLLIN, 0}, {wake_[0], POLLIN, 0}, {client, POLLIN, 0}};
        ::poll(fds, client >= 0 ? 3 : 2, 20);
        if (stop_) break;
        if (fds[0].revents & POLLIN) {
            int c = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            std::lock_guard<std::mutex> lock(mutex_);
            // A new connection replaces the old one, and the bytes left from the old one are
            // thrown away so they cannot be joined to the new stream.
            if (client_ >= 0) ::close(client_);
            client_ = c;
            in.clear();
            ++connections_;
            continue;
        }
        // A hang-up is let through as well, so that recv reports the end and the descriptor gets
        // closed below.
        if (client < 0 || !(fds[2].revents & (POLLIN | POLLHUP))) continue;
        char buf[4096];
        ssize_t n = ::recv(client, buf, sizeof buf, MSG_DONTWAIT);
        if (n <= 0) {
            std::lock_guard<std::mutex> lock(mutex_);
            // dropClient may have closed this client already, so it is closed here only if it is
            // still the current one.
            if (client_ == client) {
                ::close(client_);
                client_ = -1;
            }
            continue;
        }
        in.append(buf, static_cast<size_t>(n));
        // One read may bring part of a frame or several. With a payload length of 9 a frame needs
        // 17 bytes: 12 stay in the buffer until the rest arrives, and at 40 the first 17 are cut
        // off and the loop looks again.
        while (in.size() >= 8 && in.size() >= 8 + get32(in, 4)) {
            Frame f{get32(in, 0), in.substr(8, get32(in, 4))};
            in.erase(0, 8 + f.json.size());
            {
                std::lock_guard<std::mutex> lock(mutex_);
                frames_.push_back(f);
            }
            // Comes after the lock is released, because send() takes the same mutex.
            if (f.op == 0 && answerReady) sendReady();
        }
    }
}

TempRuntimeDir::TempRuntimeDir() {
    char tmpl[] = "/tmp/morrik-ipc-XXXXXX";
    // mkdtemp fills in the name inside tmpl and returns a pointer to it; path keeps its own copy.
    path = ::mkdtemp(tmpl);
    if (const char* o = std::getenv("XDG_RUNTIME_DIR")) {
        // Remembers that the variable was set, so that the destructor can tell an empty value from
        // none and restore or unset it accordingly.
        hadOld_ = true;
        old_ = o;
    }
    ::setenv("XDG_RUNTIME_DIR", path.c_str(), 1);
}

TempRuntimeDir::~TempRuntimeDir() {
    if (hadOld_)
        ::setenv("XDG_RUNTIME_DIR", old_.c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}
