#pragma once
// Rich presence: a status shown beside the player's name in a desktop chat client. The backend connects and
// talks on its own thread; handlers run only inside runCallbacks, on whichever thread pumps them.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct PresenceActivity {
    // Unset and empty texts are left out of what is sent, as are zero timestamps.
    std::optional<std::string> details;
    std::optional<std::string> state;
    std::optional<std::string> largeImageKey;
    std::optional<std::string> largeImageText;
    std::optional<std::string> smallImageKey;
    std::optional<std::string> smallImageText;
    int64_t startTimestamp = 0; // seconds since 1970
    int64_t endTimestamp = 0;
};

struct PresenceHandlers {
    std::function<void()> ready;
    std::function<void(int code, const std::string& message)> errored;
    std::function<void(int code, const std::string& message)> disconnected;
};

class PresenceBackend {
public:
    virtual ~PresenceBackend() = default;
    // Starts connecting in the background. A second call while started does nothing.
    virtual void initialize(const std::string& applicationId, PresenceHandlers handlers) = 0;
    // Any thread. The latest activity is kept and sent once connected, and again after a reconnect.
    virtual void updatePresence(const PresenceActivity& activity) = 0;
    // Delivers the events that arrived since the last call to the handlers, on the calling thread.
    virtual void runCallbacks() = 0;
    // Closes the connection and joins the backend's thread. Safe to call twice or before initialize.
    virtual void shutdown() = 0;
};

class NullPresence final : public PresenceBackend {
public:
    void initialize(const std::string&, PresenceHandlers) override {}
    void updatePresence(const PresenceActivity&) override {}
    void runCallbacks() override {}
    void shutdown() override {}
};

namespace Presence {
// The process's backend: the local IPC client unless a test installed another.
std::shared_ptr<PresenceBackend> backend();
// Tests: install a recording backend; nullptr goes back to the IPC client. Shut the old one down first.
void setBackend(std::shared_ptr<PresenceBackend> backend);
} // namespace Presence
