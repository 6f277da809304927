/*
 * Registers every subsystem once, then prepares the assets, the application's details and the
 * window.
 */
#include "startup/Startup.h"

#include "core/Registrations.h"
#include "editors/Registrations.h"
#include "frontend/Registrations.h"
#include "gameplay/Registrations.h"
#include "platform/Backends.h"
#include "platform/Registrations.h"
#include "platform/app/Application.h"
#include "platform/assets/Assets.h"
#include "scripting/Scripting.h"
#include "sprites/Registrations.h"

void registerGame() {
    static bool done = false;
    if (done) return;
    // Set before the registrations run, so a nested call returns at once, and a call after one
    // that threw doesn't start them again.
    done = true;
    registerPlatform();
    registerSdlBackend();
    registerOpenALBackend();
    registerCore();
    registerSprites();
    registerGameplay();
    registerScripting();
    registerFrontEnd();
    registerEditors();
}

void startGame(bool headless) {
    // Does nothing when the caller has already registered, as the test main does.
    registerGame();
    Assets::init();
    auto& app = Application::current();
    app.meta = {"kettlebloom99", "MorrikEngine", "Tembrasil: VORNHALLOW", MORRIK_VERSION};
    WindowConfig window;
    // Read from meta, which must therefore be filled in first.
    window.title = app.meta.title;
    window.width = 1280;
    window.height = 720;
    window.resizable = true;
    window.vsync = false;
    app.init(window, headless);
}
