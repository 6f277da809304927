/*
 * Runs a presence backend on one background thread and builds the activities sent to it.
 * initialize() starts the thread, pump() connects and then alternates between delivering events
 * and a wait that can be interrupted, and shutdown() signals, joins and closes, after which
 * initialize() may start again. Activity updates go to whichever backend is installed at that
 * moment, not necessarily the one being pumped.
 */
#include "core/Discord.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/presence/Presence.h"
#include "platform/reflect/Builder.h"
#include "platform/util/Numbers.h"
#include "platform/util/Trace.h"

std::string DiscordClient::applicationId = "1187450326619832470";

namespace {

// How often the presence thread delivers the backend's events.
constexpr auto PUMP_INTERVAL = std::chrono::seconds(2);

// Guards pumpThread, pumped and exitHooked, and is held across the join. Code running on the
// presence thread, the backend's callbacks included, must therefore not call initialize() or
// shutdown().
std::mutex threadMutex;
std::thread pumpThread;
// Guards stopRequested alone. It is separate from threadMutex because pump() needs it while
// shutdown() holds the other and waits.
std::mutex stopMutex;
std::condition_variable stopSignal;
bool stopRequested = false;
bool exitHooked = false;
// The backend the running thread pumps; shutdown closes this one even if another was installed since.
std::shared_ptr<PresenceBackend> pumped;

void pump(std::shared_ptr<PresenceBackend> backend) {
    trace("Discord Client starting...");
    // applicationId is read here on the new thread, so it must be set before initialize() is
    // called.
    backend->initialize(DiscordClient::applicationId,
                        {DiscordClient::onReady, DiscordClient::onError, DiscordClient::onDisconnected});
    trace("Discord Client started.");
    std::unique_lock<std::mutex> lock(stopMutex);
    while (!stopRequested) {
        // Released while callbacks run, so shutdown() can set the flag without waiting for them.
        lock.unlock();
        backend->runCallbacks();
        lock.lock();
        // The predicate ends the wait at once if the stop came before it began, and ignores
        // spurious wake-ups.
        stopSignal.wait_for(lock, PUMP_INTERVAL, [] { return stopRequested; });
    }
}

double nowMs() {
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

int64_t wholeSeconds(double ms) {
    double s = ms / 1000;
    // Only NaN differs from itself; it becomes 0.
    if (!(s == s)) return 0;
    // Converting a double outside the int64 range is undefined, so values near the limits saturate
    // before the cast.
    if (s >= 9.2e18 || s <= -9.2e18) return s > 0 ? INT64_MAX : INT64_MIN;
    return static_cast<int64_t>(s); // toward zero
}

} // namespace

void DiscordClient::initialize() {
    std::lock_guard<std::mutex> guard(threadMutex);
    if (pumpThread.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(stopMutex);
        // Left true by an earlier shutdown(), the flag would make the new thread leave its loop
        // without delivering any events.
        stopRequested = false;
    }
    // A thread still running when statics are torn down would abort the process.
    if (!exitHooked) {
        exitHooked = true;
        std::atexit([] { DiscordClient::shutdown(); });
    }
    pumped = Presence::backend();
    pumpThread = std::thread(pump, pumped);
    trace("Discord Client initialized");
}

void DiscordClient::shutdown() {
    std::lock_guard<std::mutex> guard(threadMutex);
    if (!pumpThread.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(stopMutex);
        stopRequested = true;
    }
    stopSignal.notify_all();
    pumpThread.join();
    // Closed only after the join, when the thread can no longer be inside runCallbacks().
    pumped->shutdown();
    pumped = nullptr;
}

PresenceActivity DiscordClient::songStatus(bool hasStartTimestamp, std::optional<double> endTimestamp,
                                           double now) {
    double start = hasStartTimestamp ? now : 0;
    double end = endTimestamp.value_or(0);
    // With a start of 1,700,000,000,000 ms, an end of 90,000 is sent as 1,700,000,090 s. Without a
    // start the same end is sent as 90, and a zero or negative end is not shifted.
    if (end > 0) end = start + end;
    PresenceActivity a;
    a.details = "EVIL Boyfriend vs Morrik Vizor Uzireza FINAL BATTLE!";
    a.state = "Vizor Uzireza's Last Show";
    a.largeImageKey = "cover";
    a.largeImageText = "The Vornhallow";
    a.smallImageKey = "dd";
    a.smallImageText = "Vizor Uzireza";
    a.startTimestamp = wholeSeconds(start);
    a.endTimestamp = wholeSeconds(end);
    return a;
}

void DiscordClient::changePresence(const std::string&, const std::optional<std::string>&,
                                   const std::optional<std::string>&, bool hasStartTimestamp,
                                   std::optional<double> endTimestamp) {
    Presence::backend()->updatePresence(songStatus(hasStartTimestamp, endTimestamp, nowMs()));
}

void DiscordClient::onReady() {
    PresenceActivity a;
    a.details = "In the Menus";
    a.largeImageKey = "cover";
    a.largeImageText = "Morrikion: Vornhallow";
    Presence::backend()->updatePresence(a);
}

void DiscordClient::onError(int errorCode, const std::string& message) {
    trace("Error! ", errorCode, " : ", message);
}

void DiscordClient::onDisconnected(int errorCode, const std::string& message) {
    trace("Disconnected! ", errorCode, " : ", message);
}

void reflectDiscord() {
    REFLECT_CLASS(DiscordClient, "DiscordClient")
        .staticMethod("initialize", &DiscordClient::initialize)
        .staticMethod("shutdown", &DiscordClient::shutdown)
        .staticMethod(
            "changePresence",
            +[](std::string details, std::optional<std::string> state,
                std::optional<std::string> smallImageKey, bool hasStartTimestamp, Dynamic endTimestamp) {
                std::optional<double> end;
                // A null from a script stays an absent end, which songStatus() turns into 0.
                if (!endTimestamp.isNull()) end = endTimestamp.asFloat();
                DiscordClient::changePresence(details, state, smallImageKey, hasStartTimestamp, end);
            })
        .staticMethod("onReady", &DiscordClient::onReady)
        .staticMethod(
            "onError", +[](int code, std::string message) { DiscordClient::onError(code, message); })
        .staticMethod(
            "onDisconnected",
            +[](int code, std::string message) { DiscordClient::onDisconnected(code, message); })
        .instantiable();
}
