/*
 * Creates screens by name from registered factories, so a caller needs no header of the screen it
 * opens. Plain factories, factories taking one string and a single fallback are kept apart; the
 * fallback serves only make.
 */
#include "core/Screens.h"

#include <map>

namespace {
// A function-local static is built on first use, so registration works even from another file's
// static initialiser.
std::map<std::string, Screens::Factory>& factories() {
    static std::map<std::string, Screens::Factory> map;
    return map;
}
std::map<std::string, Screens::ArgFactory>& argFactories() {
    static std::map<std::string, Screens::ArgFactory> map;
    return map;
}
std::function<std::shared_ptr<FlxState>(const std::string&)>& fallbackFn() {
    static std::function<std::shared_ptr<FlxState>(const std::string&)> fn;
    return fn;
}
} // namespace

void Screens::add(const std::string& name, Factory factory) {
    factories()[name] = std::move(factory);
}

bool Screens::has(const std::string& name) {
    return factories().count(name) > 0;
}

Screens::Factory Screens::factory(const std::string& name) {
    // find is used because operator[] would insert an empty factory, and has would then report the
    // name as registered.
    auto it = factories().find(name);
    return it == factories().end() ? Factory() : it->second;
}

void Screens::setFallback(std::function<std::shared_ptr<FlxState>(const std::string& name)> fallback) {
    fallbackFn() = std::move(fallback);
}

std::shared_ptr<FlxState> Screens::make(const std::string& name) {
    auto it = factories().find(name);
    // An unknown name, an empty factory and a factory that returns null all lead to the fallback.
    if (it != factories().end() && it->second)
        if (auto screen = it->second()) return screen;
    return fallbackFn() ? fallbackFn()(name) : nullptr;
}

void Screens::addWithArg(const std::string& name, ArgFactory factory) {
    argFactories()[name] = std::move(factory);
}

std::shared_ptr<FlxState> Screens::makeWithArg(const std::string& name, const std::string& arg) {
    auto it = argFactories().find(name);
    return it != argFactories().end() && it->second ? it->second(arg) : nullptr;
}
