/*
 * Holds the process-wide backend behind a mutex and creates the IPC client on demand; shared
 * ownership keeps a replaced backend alive while callers still hold it.
 */
#include "platform/presence/Presence.h"

#include <mutex>

#include "platform/presence/IpcPresence.h"

namespace {
std::mutex backendMutex;
std::shared_ptr<PresenceBackend> installed;
} // namespace

std::shared_ptr<PresenceBackend> Presence::backend() {
    std::lock_guard<std::mutex> lock(backendMutex);
    if (!installed) installed = std::make_shared<IpcPresence>();
    return installed;
}

void Presence::setBackend(std::shared_ptr<PresenceBackend> backend) {
    std::lock_guard<std::mutex> lock(backendMutex);
    installed = std::move(backend);
}
