#pragma once
// The hub between the title and the rest of the front end: three animated entries (story mode, credits,
// options) over a background that slides with the selection, and the version lines. ACCEPT flickers the
// chosen entry and opens its screen; BACK returns to a new title screen.
#include <memory>
#include <string>
#include <vector>

#include "core/MusicBeatState.h"
#include "platform/display/FlxGroup.h"

class FlxCamera;
class FlxObject;
class FlxSprite;

class MainMenuState : public MusicBeatState {
public:
    const char* className() const override { return "MainMenuState"; }

    // Kept between visits, so the menu reopens on the entry last chosen.
    static int curSelected;
    static std::string quorlEngineVersion;

    std::vector<std::string> optionShit = {"story_mode", "credits", "options"};
    std::shared_ptr<FlxTypedGroup<FlxSprite>> menuItems;
    std::shared_ptr<FlxSprite> magenta;
    std::shared_ptr<FlxCamera> camGame;
    // The centre of the selected entry, and the point the camera is locked on, easing toward it.
    std::shared_ptr<FlxObject> camFollow;
    std::shared_ptr<FlxObject> camFollowPos;
    // An entry was confirmed: no input is read from then on.
    bool selectedSomethin = false;

    void create() override;
    void update(double elapsed) override;
    // Moves the selection by huh entries, wrapping, and restyles every entry. Plays no sound.
    void changeItem(int huh = 0);

    // The screen an entry opens, by its name; "" for a name that opens nothing.
    static std::string screenFor(const std::string& entry);

private:
    // BACK has started the way back to the title.
    bool leaving_ = false;
};

void reflectMainMenuState();
