#include "core/Screens.h"

#include <map>

namespace {
std::map<std::string, FlxGame::StateFactory, std::less<>>& factories() {
    static std::map<std::string, FlxGame::StateFactory, std::less<>> all;
    return all;
}
} // namespace

void Screens::add(const std::string& name, FlxGame::StateFactory factory) {
    factories()[name] = std::move(factory);
}

FlxGame::StateFactory Screens::factory(const std::string& name) {
    auto it = factories().find(name);
    return it == factories().end() ? FlxGame::StateFactory() : it->second;
}

std::shared_ptr<FlxState> Screens::make(const std::string& name) {
    auto f = factory(name);
    return f ? f() : nullptr;
}
