#pragma once
// The presence backend that talks to the desktop chat client over its local socket. One thread connects,
// handshakes, sends the latest activity and reconnects with back-off; it sleeps on a wake pipe, so shutdown
// returns at once. Without a client listening it traces one line and keeps retrying quietly.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/presence/Presence.h"

class IpcPresence final : public PresenceBackend {
public:
    struct Options {
        double firstRetrySeconds = 0.5; // doubled after every failed attempt
        double maxRetrySeconds = 60;
    };

    enum Opcode : uint32_t { HANDSHAKE = 0, FRAME = 1, CLOSE = 2, PING = 3, PONG = 4 };
    // Larger frames from the server drop the connection; nothing the game sends comes close.
    static constexpr uint32_t MAX_FRAME = 64 * 1024;

    IpcPresence();
    explicit IpcPresence(Options options);
    ~IpcPresence() override;

    void initialize(const std::string& applicationId, PresenceHandlers handlers) override;
    void updatePresence(const PresenceActivity& activity) override;
    void runCallbacks() override;
    void shutdown() override;

    // True while the current connection has seen the server's READY.
    bool ready() const { return ready_; }

    // The socket paths tried, in order: the runtime folder (or the temp folder), directly and under the
    // sandboxed installs' folders, sockets 0 to 9.
    static std::vector<std::string> candidatePaths();
    // One frame, whole; false when the peer is gone or stops reading for half a second. Never raises SIGPIPE.
    static bool writeFrame(int fd, uint32_t op, const std::string& payload);
    // The SET_ACTIVITY command for an activity, as sent.
    static std::string activityCommand(const PresenceActivity& activity, int pid, const std::string& nonce);

private:
    struct Event {
        enum Kind { Ready, Errored, Disconnected } kind;
        int code = 0;
        std::string message;
    };

    void run();
    int connectAny() const;
    // One connection, from handshake to close. True when it reached READY.
    bool session(int fd);
    bool handleFrame(int fd, uint32_t op, const std::string& payload, bool& isReady, bool& reported);
    bool sendFrame(int fd, uint32_t op, const std::string& payload);
    void push(Event e);
    void wake();
    void waitForWake(double seconds);
    void drainWake();
    bool stopping() const { return stop_.load(); }

    Options options_;
    std::string applicationId_;
    std::vector<std::string> paths_;
    PresenceHandlers handlers_;

    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> ready_{false};
    int wakeRead_ = -1;
    int wakeWrite_ = -1;

    std::mutex mutex_; // guards everything below
    std::vector<Event> events_;
    PresenceActivity activity_;
    bool haveActivity_ = false;
    bool activityDirty_ = false;
    long nonce_ = 0;
};
