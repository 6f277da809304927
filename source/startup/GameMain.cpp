#include "startup/GameMain.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "core/Main.h"
#include "platform/app/Application.h"
#include "platform/util/Trace.h"
#include "startup/Startup.h"

namespace {

std::string describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (const std::string& s) {
        return s;
    } catch (...) {
        return "null";
    }
}

// Teardown after an error has been reported: a second error here must not hide the first or abort.
template <typename F> void tearDownQuietly(const char* what, F&& fn) {
    try {
        fn();
    } catch (...) {
        trace("error while ", what,
              " was torn down after the error above: ", describe(std::current_exception()));
    }
}

} // namespace

bool GameMain::headlessRequested() {
    const char* headless = std::getenv("MORRIK_HEADLESS");
    return headless && *headless && std::string(headless) != "0";
}

int GameMain::run() {
    Application::installSignalHandlers();
    auto& app = Application::current();
    // Held out here so that an error leaves the game standing until it has been reported.
    std::shared_ptr<Main> main;
    try {
        Application::changeToBaseFolder();
        bool headless = headlessRequested();
        startGame(headless);
        if (!headless && app.window().isNull()) {
            std::fprintf(
                stderr,
                "%s needs a display, and none could be opened (%s). Start it in a graphical session, "
                "or set MORRIK_HEADLESS=1 to run without a window.\n",
                app.meta.title.c_str(), app.windowError().c_str());
            return 1;
        }
        main = Main::main();
        int code = main->game->run();
        main->game->shutdown();
        main->game.reset();
        app.shutdownVideo();
        return code;
    } catch (...) {
        Application::reportError(describe(std::current_exception()));
    }
    if (main && main->game) {
        tearDownQuietly("the game", [&] { main->game->shutdown(); });
        tearDownQuietly("the game", [&] { main->game.reset(); });
    }
    tearDownQuietly("the window", [&] { app.shutdownVideo(); });
    std::fflush(stdout);
    std::fflush(stderr);
    // Static destructors would run whatever survived the teardown; the error has been reported.
    std::_Exit(255);
}
