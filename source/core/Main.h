#pragma once
// The entry class: fits the 1280x720 game area into the window, creates the game object with the title
// screen first, and puts the frame-rate counter above it.
#include <functional>
#include <memory>
#include <string>

#include "platform/app/FPS.h"
#include "platform/app/FlxGame.h"
#include "platform/util/Object.h"

class Main : public Object {
public:
    const char* className() const override { return "Main"; }

    int gameWidth = 1280;
    int gameHeight = 720;
    FlxGame::StateFactory initialState;
    // The registered class initialState makes, as scripts read it.
    std::string initialStateClass = "TitleState";
    double zoom = -1;
    int framerate = 60;
    bool skipSplash = true;
    bool startFullscreen = false;

    static std::shared_ptr<FPS> fpsVar;
    // The running game object, made by setupGame.
    std::unique_ptr<FlxGame> game;

    // Builds a Main and sets it up at once: the display root is always on the stage here.
    static std::shared_ptr<Main> main();
    Main();
    void init();
    void setupGame();

    struct Fit {
        double zoom;
        int width;
        int height;
    };
    // The zoom and game area for a stage; a zoom other than -1 is kept and the area stays as given.
    static Fit fit(int stageWidth, int stageHeight, int gameWidth, int gameHeight, double zoom);

    // The first screen's factory, settable so tests can start elsewhere; when empty, the screen registered as
    // "TitleState".
    static FlxGame::StateFactory titleFactory;

private:
    bool initialised_ = false;
};

// The by-name tables of this file's classes; called from registerCore().
void reflectMain();
