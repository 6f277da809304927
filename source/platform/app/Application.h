#pragma once
// The process-level application: its meta data, its window (or none, headless), the exit event, alerts and
// the fatal-error path.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Video.h"

struct AppMeta {
    std::string company;
    std::string file;
    std::string title;
    std::string version;
};

class Application {
public:
    static Application& current();

    AppMeta meta;
    // Opens the window, or the null video when headless is set or no window can be opened.
    void init(const WindowConfig& config, bool headless);
    IVideo& window();
    // Why the last init that wanted a window got the null video instead ("" when it got one).
    const std::string& windowError() const { return windowError_; }
    bool hasWindow() const { return video_ != nullptr; }
    // For tests: replace the video backend.
    void setVideo(std::unique_ptr<IVideo> video) { video_ = std::move(video); }
    void shutdownVideo() { video_.reset(); }

    int stageWidth() { return window().width(); }
    int stageHeight() { return window().height(); }

    // Exit listeners run once, on window close or a normal end, before teardown.
    void addExitListener(std::function<void(int code)> fn);
    void fireExit(int code);

    // A non-fatal message box. Tests install a sink; MORRIK_NO_DIALOG=1 or no display sends it to stderr
    // only.
    using AlertSink = std::function<void(const std::string& message, const std::string& title)>;
    void setAlertSink(AlertSink sink) { alertSink_ = std::move(sink); }
    void alert(const std::string& message, const std::string& title);

    // Writes the text to stderr and shows it in a box captioned "Error" (where dialogs are allowed).
    static void reportError(const std::string& text);
    // reportError, then ends the process with exit code -1 at once.
    [[noreturn]] static void fatalError(const std::string& text);

    // SIGTERM and SIGINT ask the loop to end (a second one ends the process at once); a broken pipe is an
    // error return, not a death. Installed before anything else so no library puts its own in first.
    static void installSignalHandlers();
    static bool quitSignalled();
    // Changes the working folder to the executable's, where assets/, manifest/ and mods/ live.
    static bool changeToBaseFolder();
    static bool dialogsAllowed();

private:
    std::unique_ptr<IVideo> video_;
    std::string windowError_;
    std::vector<std::function<void(int)>> exitListeners_;
    bool exitFired_ = false;
    AlertSink alertSink_;
};
