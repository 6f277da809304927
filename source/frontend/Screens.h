#pragma once
// The menus reach screens by class name (core/Screens.h). A name no screen answers to gives a plain
// placeholder that shows the name and goes back to the main menu on BACK, so every menu entry leads
// somewhere while its screen is still missing.
#include <functional>
#include <memory>
#include <string>

#include "core/MusicBeatState.h"
#include "core/Screens.h"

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
