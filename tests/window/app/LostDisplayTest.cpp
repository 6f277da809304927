// The game's own binary under a virtual display of its own: the display going away while the game runs ends
// it within a few seconds with its message, also with a SIGTERM at the same moment; SIGTERM and SIGINT end a
// running game cleanly, windowed or headless. The save slot is as it was in every case.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildProcess.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string GAME = std::string(MORRIK_GAME_DIR) + "/MorrikEngine";
const std::string SAVE = R"({"flashing":true,"marker":"kept"})";

std::string readFile(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// A virtual display for one run.
struct VirtualDisplay {
    std::string folder = fs::temp_directory_path() /
                         ("morrik-x-" + std::to_string(getpid()) + "-" +
                          std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id())));
    std::unique_ptr<ChildProcess> server;
    std::string name;

    bool start() {
        fs::create_directories(folder);
        std::string file = folder + "/display";
        fs::remove(file);
        server = std::make_unique<ChildProcess>(std::vector<std::string>{
            "/bin/sh", "-c", "exec Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x720x24 3>" + file});
        for (int i = 0; i < 400 && name.empty(); ++i) {
            std::string d = readFile(file);
            if (!d.empty() && d.back() == '\n')
                name = ":" + d.substr(0, d.size() - 1);
            else
                std::this_thread::sleep_for(10ms);
        }
        return !name.empty();
    }
    // True once a window with this title is on the display.
    bool hasWindow(const std::string& title) const {
        ChildProcess probe({"/usr/bin/xdotool", "search", "--name", "^" + title + "$"}, {{"DISPLAY", name}});
        probe.wait(5s);
        return probe.exitStatus() == 0 && !probe.out().empty();
    }
    bool stop() {
        server->signal(SIGTERM);
        return server->wait(10s);
    }
    ~VirtualDisplay() {
        server.reset();
        fs::remove_all(folder);
    }
};

// A game with a save slot of its own.
struct Game {
    fs::path data;
    std::unique_ptr<ChildProcess> process;

    explicit Game(const std::string& folder, const std::optional<std::string>& display)
        : data(folder + "/data") {
        fs::create_directories(slotFolder());
        std::ofstream(slotFolder() / "tembra.json") << SAVE;
        process = std::make_unique<ChildProcess>(
            std::vector<std::string>{GAME},
            std::vector<std::pair<std::string, std::optional<std::string>>>{
                {"DISPLAY", display},
                {"WAYLAND_DISPLAY", std::nullopt},
                {"MORRIK_HEADLESS", display ? std::nullopt : std::optional<std::string>("1")},
                {"XDG_DATA_HOME", data.string()},
                {"MORRIK_NO_DIALOG", "1"},
                {"LIBGL_ALWAYS_SOFTWARE", "1"},
                {"ALSOFT_DRIVERS", "null"},
                {"ASAN_OPTIONS", "detect_leaks=0"}});
    }
    fs::path slotFolder() const { return data / "kettlebloom99" / "MorrikEngine"; }
    std::string slot() const { return readFile(slotFolder() / "tembra.json"); }
    // True once the process catches SIGTERM: from then on it is the game's to handle.
    bool handlesSigterm() const {
        std::ifstream status("/proc/" + std::to_string(process->pid()) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("SigCgt:", 0) == 0)
                return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
        return false;
    }
};

bool waitUntil(const std::function<bool()>& ready) {
    for (int i = 0; i < 600; ++i) {
        if (ready()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

// One run: the game's window is up, then the display goes (and, if asked, a SIGTERM follows at once).
void loseTheDisplay(int run, bool sigterm) {
    SCOPED_TRACE("run " + std::to_string(run));
    // A fresh server that turns the game away before its window opens (many at once on a busy machine) is
    // not the case under test: try again with another.
    std::unique_ptr<VirtualDisplay> display;
    std::unique_ptr<Game> started;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        display = std::make_unique<VirtualDisplay>();
        ASSERT_TRUE(display->start());
        auto g = std::make_unique<Game>(display->folder, display->name);
        ASSERT_TRUE(g->process->started());
        ASSERT_TRUE(
            waitUntil([&] { return display->hasWindow("Tembrasil: VORNHALLOW") || g->process->wait(0ms); }));
        if (g->process->running())
            started = std::move(g);
        else
            ASSERT_NE(g->process->err().find("needs a display"), std::string::npos) << g->process->err();
    }
    ASSERT_TRUE(started) << "no window on three displays";
    VirtualDisplay& x = *display;
    Game& game = *started;
    // The window comes before the title screen has loaded; let that finish (a loaded machine is slow), and
    // land the loss at different points of the frame.
    std::this_thread::sleep_for(1500ms + std::chrono::milliseconds(run % 5 * 37));
    ASSERT_TRUE(x.stop());
    if (sigterm) game.process->signal(SIGTERM);
    // A hang never ends; a sanitized build on a loaded machine can take a while to tear down.
    ASSERT_TRUE(game.process->wait(30s)) << "still running 30 s after the display went";
    EXPECT_EQ(game.process->exitStatus(), 1) << game.process->err();
    EXPECT_NE(game.process->err().find("Lost the connection to the display"), std::string::npos)
        << game.process->err();
    EXPECT_EQ(game.slot(), SAVE);
}

// Runs `runs` repetitions in a few lanes at once, each with its own display.
void repeat(int runs, const std::function<void(int)>& one) {
    const int lanes = 4;
    std::vector<std::thread> threads;
    for (int lane = 0; lane < lanes; ++lane)
        threads.emplace_back([&, lane] {
            for (int run = lane; run < runs; run += lanes)
                one(run);
        });
    for (auto& t : threads)
        t.join();
}

TEST(LostDisplay, EndsTheGameWithItsMessage) {
    repeat(20, [](int run) { loseTheDisplay(run, false); });
}

TEST(LostDisplay, EndsTheGameWithItsMessageDespiteASimultaneousSigterm) {
    repeat(20, [](int run) { loseTheDisplay(run, true); });
}

TEST(QuitSignals, EndARunningGameCleanly) {
    struct Case {
        bool windowed;
        int sig;
    } cases[] = {{true, SIGTERM}, {true, SIGINT}, {false, SIGTERM}, {false, SIGINT}};
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.windowed ? "windowed " : "headless ") + strsignal(c.sig));
        VirtualDisplay x;
        ASSERT_TRUE(x.start());
        Game game(x.folder, c.windowed ? std::optional<std::string>(x.name) : std::nullopt);
        if (c.windowed)
            ASSERT_TRUE(
                waitUntil([&] { return x.hasWindow("Tembrasil: VORNHALLOW") || game.process->wait(0ms); }));
        else
            ASSERT_TRUE(waitUntil([&] { return game.handlesSigterm() || game.process->wait(0ms); }));
        ASSERT_TRUE(game.process->running()) << game.process->err();
        game.process->signal(c.sig);
        ASSERT_TRUE(game.process->wait(30s));
        EXPECT_EQ(game.process->exitStatus(), 0) << game.process->err();
        EXPECT_EQ(game.process->termSignal(), 0);
        EXPECT_EQ(game.process->err().find("ERROR"), std::string::npos) << game.process->err();
        EXPECT_EQ(game.slot(), SAVE);
        EXPECT_TRUE(x.stop());
    }
}

} // namespace
