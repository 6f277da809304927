#pragma once
// Screens by name. The start-up registers every screen's factory here, so code below a screen's subsystem
// (the loading screen opening the gameplay screen, a menu opening an editor) makes it without including it.
#include <memory>
#include <string>

#include "platform/app/FlxGame.h"

class Screens {
public:
    static void add(const std::string& name, FlxGame::StateFactory factory);
    template <typename T> static void add(const std::string& name) {
        add(name, [] { return std::make_shared<T>(); });
    }
    // An empty factory when nothing of that name is registered.
    static FlxGame::StateFactory factory(const std::string& name);
    // A new screen of that name, or null when nothing of that name is registered.
    static std::shared_ptr<FlxState> make(const std::string& name);
};
