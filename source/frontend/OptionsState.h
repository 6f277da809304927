#pragma once
// The root of the options: three rows ("Notes", "Controls", "Preferences"), each opening its page as an
// overlay. The pages only change the preferences in memory; this screen writes both save slots every time
// one of its overlays closes (each page on BACK, and its own fade-in when it ends).
#include <memory>
#include <string>
#include <vector>

#include "core/MusicBeatState.h"
#include "platform/display/FlxGroup.h"

class Alphabet;
class FlxSprite;

class OptionsState : public MusicBeatState {
public:
    OptionsState();
    const char* className() const override { return "OptionsState"; }
    FLX_RECREATE(OptionsState)

    // Replaced by every create.
    static std::shared_ptr<FlxSprite> menuBG;
    // Kept between visits during the run.
    static int curSelected;

    std::vector<std::string> options;
    std::shared_ptr<FlxTypedGroup<Alphabet>> grpOptions;

    void update(double elapsed) override;
    void create() override;
    void closeSubState() override;
    // Moves the selection by change rows, wrapping, and restyles the rows. Plays no sound.
    void changeSelection(int change = 0);

private:
    // BACK has started the way to the main menu: a page must not open over the fade.
    bool leaving_ = false;
};

void reflectOptionsState();
