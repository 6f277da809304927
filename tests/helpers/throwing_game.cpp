// The game's real process (GameMain::run) with a first screen that throws from its update, and from its
// destroy as the teardown runs. The argument picks what is thrown: "exception", "string" or "other".
// The destroy writes "destroy ran" to stderr, so a test sees whether the error was reported first.
#include <cstdio>
#include <stdexcept>
#include <string>

#include "core/Main.h"
#include "startup/GameMain.h"
#include "startup/Startup.h"

namespace {

std::string kind;

class ThrowingState : public FlxState {
public:
    void update(double) override {
        if (kind == "string") throw std::string("a string broke the screen");
        if (kind == "other") throw 42;
        throw std::runtime_error("the screen broke on purpose");
    }
    void destroy() override {
        if (destroyed()) return;
        FlxState::destroy();
        std::fprintf(stderr, "destroy ran\n");
        throw std::runtime_error("the destroy broke too");
    }
};

} // namespace

int main(int argc, char** argv) {
    kind = argc > 1 ? argv[1] : "exception";
    // The registrations name the title screen first; this screen replaces it, and run's own call does
    // nothing.
    registerGame();
    Main::titleFactory = [] { return std::make_shared<ThrowingState>(); };
    return GameMain::run();
}
