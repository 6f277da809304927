// Process entry: application set-up, the game object, the loop, and the handler for errors nothing caught.
#include <cstdlib>
#include <exception>
#include <string>

#include "core/Main.h"
#include "platform/app/Application.h"
#include "platform/assets/Assets.h"
#include "scripting/Scripting.h"

// Ask hybrid-graphics drivers for the discrete GPU; harmless elsewhere.
extern "C" {
__attribute__((visibility("default"))) int NvOptimusEnablement = 1;
__attribute__((visibility("default"))) int AmdPowerXpressRequestHighPerformance = 1;
}

static int runGame() {
    Application::changeToBaseFolder();
    Assets::init();
    registerScripting();
    auto& app = Application::current();
    app.meta = {"kettlebloom99", "MorrikEngine", "Tembrasil: VORNHALLOW", "0.2.7"};
    WindowConfig window;
    window.title = app.meta.title;
    window.width = 1280;
    window.height = 720;
    window.resizable = true;
    window.vsync = false;
    const char* headless = std::getenv("MORRIK_HEADLESS");
    app.init(window, headless && *headless && std::string(headless) != "0");
    auto main = Main::main();
    int code = main->game->run();
    main->game.reset();
    app.shutdownVideo();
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
