#pragma once
// Screens by class name. The start-up registers every screen's factory here, so code below a screen's
// subsystem (the loading screen opening the gameplay screen, a menu opening an editor) makes it without
// including it.
#include <functional>
#include <memory>
#include <string>

#include "platform/app/FlxState.h"

namespace Screens {
using Factory = std::function<std::shared_ptr<FlxState>()>;
// Replaces any earlier factory of that name.
void add(const std::string& name, Factory factory);
template <typename T> void add(const std::string& name) {
    add(name, [] { return std::make_shared<T>(); });
}
bool has(const std::string& name);
// The factory of that name; empty when there is none.
Factory factory(const std::string& name);
// Screens opened on something the caller names (the character editor on a character). Kept apart from the
// plain factories: a screen may have both.
using ArgFactory = std::function<std::shared_ptr<FlxState>(const std::string& arg)>;
void addWithArg(const std::string& name, ArgFactory factory);
// A new screen of that name opened on arg; null when none is registered (no fallback).
std::shared_ptr<FlxState> makeWithArg(const std::string& name, const std::string& arg);
// What make() gives for a name no screen answers to (the front end's placeholder); null when unset.
void setFallback(std::function<std::shared_ptr<FlxState>(const std::string& name)> fallback);
// A new screen of that name, or the fallback's.
std::shared_ptr<FlxState> make(const std::string& name);
} // namespace Screens
