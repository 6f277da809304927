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

    // Shows "Error" with the text (and writes it to stderr), then ends the process with exit code -1.
    [[noreturn]] static void fatalError(const std::string& text);
    // Changes the working folder to the executable's, where assets/, manifest/ and mods/ live.
    static bool changeToBaseFolder();
    static bool dialogsAllowed();

private:
    std::unique_ptr<IVideo> video_;
    std::vector<std::function<void(int)>> exitListeners_;
    bool exitFired_ = false;
    AlertSink alertSink_;
};
