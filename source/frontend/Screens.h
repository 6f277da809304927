#pragma once
// Screens by class name, for the menus that lead to them. A name no screen answers to gives a plain
// placeholder that shows the name and goes back to the main menu on BACK, so every menu entry leads
// somewhere while its screen is still missing.
#include <functional>
#include <memory>
#include <string>

#include "core/MusicBeatState.h"

namespace Screens {
using Factory = std::function<std::shared_ptr<FlxState>()>;
// Replaces any earlier factory of that name.
void add(const std::string& name, Factory factory);
bool has(const std::string& name);
// A new screen of that name, or a placeholder.
std::shared_ptr<FlxState> make(const std::string& name);
} // namespace Screens

// Stands in for a screen that is not built yet.
class PlaceholderState : public MusicBeatState {
public:
    explicit PlaceholderState(std::string screenName = "") : screenName(std::move(screenName)) {}
    const char* className() const override { return "PlaceholderState"; }

    std::string screenName;
    void create() override;
    void update(double elapsed) override;

private:
    bool leaving_ = false;
};
