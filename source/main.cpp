// Process entry: the start-up, the game object, the loop, and the handler for errors nothing caught.
#include <cstdlib>
#include <exception>
#include <string>

#include "core/Main.h"
#include "platform/app/Application.h"
#include "startup/Startup.h"

// Ask hybrid-graphics drivers for the discrete GPU; harmless elsewhere.
extern "C" {
__attribute__((visibility("default"))) int NvOptimusEnablement = 1;
__attribute__((visibility("default"))) int AmdPowerXpressRequestHighPerformance = 1;
}

static int runGame() {
    Application::changeToBaseFolder();
    const char* headless = std::getenv("MORRIK_HEADLESS");
    startGame(headless && *headless && std::string(headless) != "0");
    auto main = Main::main();
    int code = main->game->run();
    main->game.reset();
    Application::current().shutdownVideo();
    return code;
}

int main() {
    try {
        return runGame();
    } catch (const std::exception& e) {
        Application::fatalError(e.what());
    } catch (const std::string& s) {
        Application::fatalError(s);
    } catch (...) {
        Application::fatalError("null");
    }
}
