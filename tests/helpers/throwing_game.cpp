// A game whose first screen throws from its update: the fatal-error path must end the process with status
// 255 and the error's text on stderr.
#include <cstdlib>
#include <stdexcept>

#include "core/Main.h"
#include "platform/app/Application.h"
#include "startup/Startup.h"

namespace {
class ThrowingState : public FlxState {
public:
    void update(double) override { throw std::runtime_error("the screen broke on purpose"); }
};
} // namespace

int main() {
    try {
        registerGame();
        auto& app = Application::current();
        app.init(WindowConfig{}, true);
        Main::titleFactory = [] { return std::make_shared<ThrowingState>(); };
        auto m = Main::main();
        m->game->step(1.0 / 60, 3);
        return 0;
    } catch (const std::exception& e) {
        Application::fatalError(e.what());
    }
}
