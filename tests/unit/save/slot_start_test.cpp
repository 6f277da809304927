// The whole game started with something other than a save in a slot's place: it reaches its first screen,
// says what it did with the slot, and quits when asked.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildProcess.h"

namespace fs = std::filesystem;

namespace {

struct Start {
    std::string what;
    fs::path home, file;
    std::string expected; // in the slot's trace line
    std::unique_ptr<ChildProcess> game;
};

// True once the game's stderr holds a line naming the file and saying `expected`.
bool saysSo(const ChildProcess& game, const Start& s) {
    std::string err = game.err();
    size_t at = err.find(s.file.string());
    return at != std::string::npos && err.find(s.expected, at) != std::string::npos;
}

} // namespace

TEST(SlotStart, TheGameStartsPastAPipeADeviceOrAHugeFileInEitherSlot) {
    struct Kind {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* expected;
    } kinds[] = {
        {"a named pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "left alone"},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "left alone"},
        // Valid JSON, so only its size can make it damaged.
        {"a 100 MB file",
         [](const fs::path& p) {
             std::ofstream out(p, std::ios::binary);
             out << "{\"autosave\": \"" << std::string(100 << 20, 'a') << "\"}";
         },
         "set aside"},
    };
    for (const char* slot : {"tembra", "controls"}) {
        std::vector<Start> starts;
        for (auto& k : kinds) {
            Start s;
            s.what = std::string(slot) + ": " + k.what;
            char tmpl[] = "/tmp/morrik-slot-start-XXXXXX";
            ASSERT_TRUE(mkdtemp(tmpl));
            s.home = tmpl;
            fs::path slots = s.home / "kettlebloom99" / "MorrikEngine" / "kettlebloom99";
            fs::create_directories(slots);
            s.file = slots / (std::string(slot) + ".json");
            k.make(s.file);
            s.expected = k.expected;
            // The allocator limit turns a read without end into an error instead of exhausting the machine.
            s.game = std::make_unique<ChildProcess>(
                std::vector<std::string>{std::string(MORRIK_GAME_DIR) + "/MorrikEngine"},
                std::vector<std::pair<std::string, std::optional<std::string>>>{
                    {"XDG_DATA_HOME", s.home.string()},
                    {"MORRIK_HEADLESS", "1"},
                    {"MORRIK_NO_DIALOG", "1"},
                    {"ALSOFT_DRIVERS", "null"},
                    {"ASAN_OPTIONS",
                     "detect_leaks=0:allocator_may_return_null=1:max_allocation_size_mb=1024"}});
            ASSERT_TRUE(s.game->started());
            starts.push_back(std::move(s));
        }
        // Generous: it only catches a start that hangs on the slot.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        for (auto& s : starts) {
            SCOPED_TRACE(s.what);
            while (!saysSo(*s.game, s) && s.game->running() && std::chrono::steady_clock::now() < until) {
                s.game->wait(std::chrono::milliseconds(50));
            }
            EXPECT_TRUE(saysSo(*s.game, s)) << s.game->err();
            // Still running its screens, and it ends as asked.
            EXPECT_FALSE(s.game->wait(std::chrono::milliseconds(500))) << s.game->err();
            s.game->signal(SIGTERM);
            ASSERT_TRUE(s.game->wait(std::chrono::seconds(30)));
            EXPECT_EQ(s.game->exitStatus(), 0) << s.game->err();
            if (s.expected == "left alone") {
                EXPECT_TRUE(fs::is_symlink(s.file) || fs::is_fifo(s.file)) << "never written over";
            } else {
                EXPECT_FALSE(fs::exists(s.file) && fs::file_size(s.file) > (1u << 20));
            }
        }
        for (auto& s : starts) {
            s.game.reset();
            fs::remove_all(s.home);
        }
    }
}
