/*
 * Shows the options rows and opens the page whose label is accepted. changeSelection holds the row
 * styling, and both create and closeSubState end up calling it with 0 to restyle without moving.
 * update hides the rows before a page opens, and closeSubState brings them back after saving.
 */
#include "frontend/OptionsState.h"

#include "core/ClientPrefs.h"
#include "core/Controls.h"
#include "core/Discord.h"
#include "core/Paths.h"
#include "frontend/ControlsSubstate.h"
#include "frontend/NotesSubstate.h"
#include "frontend/PreferencesSubstate.h"
#include "frontend/Screens.h"
#include "platform/app/FlxG.h"
#include "platform/display/FlxSprite.h"
#include "platform/reflect/Builder.h"
#include "platform/sound/SoundFrontEnd.h"
#include "sprites/Alphabet.h"

// Static, so the last background stays alive after its screen is gone, until the next create
// replaces it.
std::shared_ptr<FlxSprite> OptionsState::menuBG;
int OptionsState::curSelected = 0;

OptionsState::OptionsState() : options{"Notes", "Controls", "Preferences"} {}

void OptionsState::create() {
    DiscordClient::changePresence("Options Menu", std::nullopt);

    menuBG = std::make_shared<FlxSprite>();
    menuBG->loadGraphic(Paths::image("menuDesat"));
    menuBG->color = 0xFFEA71FD;
    menuBG->setGraphicSize(static_cast<int>(menuBG->width * 1.1));
    // Has to follow the scaling and precede screenCenter, which centres by the hitbox size.
    menuBG->updateHitbox();
    menuBG->screenCenter();
    menuBG->antialiasing = ClientPrefs::globalAntialiasing;
    add(menuBG);

    grpOptions = std::make_shared<FlxTypedGroup<Alphabet>>();
    add(grpOptions);
    double n = static_cast<double>(options.size());
    for (size_t i = 0; i < options.size(); ++i) {
        auto row = std::make_shared<Alphabet>(0, 0, options[i], true, false);
        row->screenCenter();
        // Spreads the rows evenly around the screen's middle: with three rows the offsets are
        // -100, 0 and 100.
        row->setY(row->y + (static_cast<double>(i) - n / 2) * 100 + 50);
        grpOptions->add(row);
    }
    changeSelection(0);

    MusicBeatState::create();
}

void OptionsState::closeSubState() {
    MusicBeatState::closeSubState();
    ClientPrefs::saveSettings();
    // Restores the alphas that ACCEPT set to 0 when it opened the page.
    changeSelection(0);
}

void OptionsState::changeSelection(int change) {
    int n = static_cast<int>(options.size());
    curSelected += change;
    // A step past an end lands on the opposite end whatever its size: from row 0 of 3, a change of
    // 5 gives row 0, not row 2.
    if (curSelected < 0) curSelected = n - 1;
    if (curSelected >= n) curSelected = 0;
    for (int i = 0; i < grpOptions->length(); ++i) {
        auto& row = grpOptions->members[static_cast<size_t>(i)];
        row->targetY = i - curSelected;
        row->setAlpha(row->targetY == 0 ? 1 : 0.6);
    }
}

void OptionsState::update(double elapsed) {
    MusicBeatState::update(elapsed);
    auto c = controls();
    // The base update has already run by now, so the screen keeps animating without controls or
    // while leaving; only input is ignored.
    if (!c || leaving_) return;
    if (c->UI_UP_P()) changeSelection(-1);
    if (c->UI_DOWN_P()) changeSelection(1);
    if (c->BACK()) {
        // Set before the switch starts, so later updates during the fade take no more input.
        leaving_ = true;
        FlxG::sound.play(Paths::sound("cancelMenu"));
        MusicBeatState::switchState(Screens::make("MainMenuState"));
        return;
    }
    if (c->ACCEPT()) {
        for (auto& row : grpOptions->members)
            row->setAlpha(0);
        // Read after the UP and DOWN handling, so a move in the same frame decides which page
        // opens.
        const std::string& label = options[static_cast<size_t>(curSelected)];
        if (label == "Notes")
            openSubState(std::make_shared<NotesSubstate>());
        else if (label == "Controls")
            openSubState(std::make_shared<ControlsSubstate>());
        else if (label == "Preferences")
            openSubState(std::make_shared<PreferencesSubstate>());
    }
}

// Exposes the two statics, the row list and changeSelection by name; leaving_ stays private to the
// class.
void reflectOptionsState() {
    REFLECT_CLASS(OptionsState, "OptionsState", MusicBeatState)
        .staticField("menuBG", &OptionsState::menuBG)
        .staticField("curSelected", &OptionsState::curSelected)
        .field("options", &OptionsState::options)
        .field("grpOptions", &OptionsState::grpOptions)
        .method("changeSelection", &OptionsState::changeSelection);
}
