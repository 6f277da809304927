/*
 * Starts the game: main builds a Main, init lets setupGame run once, and setupGame fits the area
 * to the stage, creates the game object and lays the frame-rate counter over it. The size and zoom
 * fields are input and result at once, since the fitted values are written back. By name,
 * initialState is read and written as a class and translated to and from a factory.
 */
#include "core/Main.h"

#include <cmath>

#include "core/ClientPrefs.h"
#include "core/Screens.h"
#include "platform/app/Application.h"
#include "platform/reflect/Builder.h"
#include "platform/reflect/Reflect.h"
#include "platform/util/Numbers.h"
#include "platform/util/Trace.h"

std::shared_ptr<FPS> Main::fpsVar;
FlxGame::StateFactory Main::titleFactory;

std::shared_ptr<Main> Main::main() {
    auto m = std::make_shared<Main>();
    m->init();
    return m;
}

namespace {
FlxGame::StateFactory firstScreen() {
    return Main::titleFactory ? Main::titleFactory : Screens::factory("TitleState");
}
} // namespace

Main::Main() {
    initialState = firstScreen();
}

void Main::init() {
    // A second call would otherwise build another FlxGame in place of the running one.
    if (initialised_) return;
    initialised_ = true;
    setupGame();
}

Main::Fit Main::fit(int stageWidth, int stageHeight, int gameWidth, int gameHeight, double zoom) {
    if (zoom != -1) return {zoom, gameWidth, gameHeight};
    double ratioX = static_cast<double>(stageWidth) / gameWidth;
    double ratioY = static_cast<double>(stageHeight) / gameHeight;
    // The smaller ratio lets the whole area fit, and the other side grows to fill the stage. For
    // 1280x720 on a 1920x1200 stage the ratios are 1.5 and about 1.67, so the zoom is 1.5 and the
    // area 1280x800.
    double z = std::min(ratioX, ratioY);
    return {z, ceilInt(stageWidth / z), ceilInt(stageHeight / z)};
}

void Main::setupGame() {
    auto& app = Application::current();
    Fit f = fit(app.stageWidth(), app.stageHeight(), gameWidth, gameHeight, zoom);
    zoom = f.zoom;
    gameWidth = f.width;
    gameHeight = f.height;
    // Asked for again, so a titleFactory set after the constructor ran still takes effect.
    initialState = firstScreen();
    initialStateClass = "TitleState";
    game = std::make_unique<FlxGame>(gameWidth, gameHeight, initialState, zoom, framerate, framerate,
                                     skipSplash, startFullscreen);
    fpsVar = std::make_shared<FPS>(10, 3, 0xFFFFFF);
    game->addOverlay(fpsVar);
    fpsVar->visible = ClientPrefs::showFPS;
}

namespace {
// initialState by name is a class value: a screen class whose instances can be made without arguments.
bool setInitialState(Main& m, const Dynamic& v) {
    const ClassInfo* info = Reflect::isClass(v) ? Reflect::classInfoOf(v) : nullptr;
    // All three are needed: a known class, derived from the screen base, that can be made without
    // arguments.
    if (!info || !info->isA("flixel.FlxState") || !info->make) {
        trace("Refused a write to initialState: ", v.toString(), " is not a screen class");
        return false;
    }
    // The name and the factory must change together, because a by-name read resolves the name and
    // cannot recover a class from the factory.
    m.initialStateClass = info->registeredName;
    m.initialState = [make = info->make] { return std::dynamic_pointer_cast<FlxState>(make()); };
    return true;
}
} // namespace

void reflectMain() {
    REFLECT_CLASS(Main, "Main")
        .field("gameWidth", &Main::gameWidth)
        .field("gameHeight", &Main::gameHeight)
        .dynamicField(
            "initialState",
            [](const ObjectPtr& o) {
                auto* m = dynamic_cast<Main*>(o.get());
                return m ? Reflect::resolveClass(m->initialStateClass) : Dynamic();
            },
            [](const ObjectPtr& o, const Dynamic& v) {
                auto* m = dynamic_cast<Main*>(o.get());
                return m && setInitialState(*m, v);
            })
        .field("zoom", &Main::zoom)
        .field("framerate", &Main::framerate)
        .field("skipSplash", &Main::skipSplash)
        .field("startFullscreen", &Main::startFullscreen)
        .staticField("fpsVar", &Main::fpsVar);
}
