/*
 * Owns the window, the exit event, message boxes and the process's signal handling. init picks a
 * real or a null video, and window() makes a null one on demand, so callers always get an object.
 * Signals only set a flag, which quitSignalled reports to whoever polls it.
 */
#include "platform/app/Application.h"

#include <SDL.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "platform/util/Trace.h"

std::unique_ptr<IVideo> (*openWindowVideo)(const WindowConfig& config, std::string* error) = nullptr;

Application& Application::current() {
    // Never destroyed: exit() may run from inside a library, and a static destructor must not tear the window
    // down then. The teardown is explicit (shutdownVideo).
    static Application* app = new Application;
    return *app;
}

namespace {

volatile std::sig_atomic_t quitSignal = 0;

void onQuitSignal(int sig) {
    if (quitSignal) {
        // Only write and _exit are used here, because stdio and exit() are not safe to call inside
        // a signal handler. A second SIGINT (2) gives status 130.
        const char msg[] = "Interrupted again: ending at once.\n";
        [[maybe_unused]] auto n = write(STDERR_FILENO, msg, sizeof msg - 1);
        _exit(128 + sig);
    }
    quitSignal = sig;
}

} // namespace

void Application::installSignalHandlers() {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = onQuitSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    // Keeps SDL from turning SIGINT and SIGTERM into its own quit events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

bool Application::quitSignalled() {
    return quitSignal != 0;
}

void Application::init(const WindowConfig& config, bool headless) {
    // One window at a time: a second context beside the first would render into nothing.
    video_.reset();
    windowError_.clear();
    // A new set-up is a new run, which ends once again (tests set up many).
    exitFired_ = false;
    if (!headless && openWindowVideo) video_ = openWindowVideo(config, &windowError_);
    if (!headless && !openWindowVideo) windowError_ = "no window backend";
    // Covers headless runs, a missing backend and a failed opening alike, so video_ is set once
    // init returns.
    if (!video_) video_ = std::make_unique<NullVideo>(config);
}

IVideo& Application::window() {
    if (!video_) video_ = std::make_unique<NullVideo>(WindowConfig{});
    return *video_;
}

void Application::addExitListener(std::function<void(int)> fn) {
    exitListeners_.push_back(std::move(fn));
}

void Application::fireExit(int code) {
    if (exitFired_) return;
    // Set before the listeners run, so one that calls fireExit again returns at once instead of
    // recursing.
    exitFired_ = true;
    // Iterating over a copy lets a listener add another without invalidating the loop; the added
    // one is not called in this round.
    auto listeners = exitListeners_;
    for (auto& fn : listeners)
        fn(code);
}

bool Application::dialogsAllowed() {
    const char* off = std::getenv("MORRIK_NO_DIALOG");
    // Unset, empty or "0" leaves dialogs allowed; any other value turns them off.
    if (off && *off && std::string(off) != "0") return false;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (display && *display) || (wayland && *wayland);
}

void Application::alert(const std::string& message, const std::string& title) {
    if (alertSink_) {
        alertSink_(message, title);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
    if (dialogsAllowed())
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), message.c_str(), nullptr);
}

void Application::reportError(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    if (dialogsAllowed()) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", text.c_str(), nullptr);
}

void Application::fatalError(const std::string& text) {
    reportError(text);
    // _Exit skips atexit handlers and static destructors and need not flush stdio, so buffered
    // output is written out first.
    std::fflush(stdout);
    std::_Exit(-1);
}

bool Application::changeToBaseFolder() {
    char* base = SDL_GetBasePath();
    if (!base) return false;
    bool ok = chdir(base) == 0;
    if (!ok) trace("cannot enter the game folder ", base);
    // SDL allocated the path, so it is freed here, after the trace that still reads it.
    SDL_free(base);
    return ok;
}
