#pragma once
// The pause overlay: over a darkened copy of the frozen game, the song's name, difficulty and death count,
// the practice and bot-play labels, a pause track that fades in slowly, and a menu of five rows. The rows
// resume, restart the song, toggle practice mode or bot play, or leave for a menu; they act only through the
// shared statics and the screen switches.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/MusicBeatSubstate.h"
#include "platform/display/FlxGroup.h"

class Alphabet;
class FlxSound;
class FlxText;

class PauseSubState : public MusicBeatSubstate {
public:
    const char* className() const override { return "PauseSubState"; }

    // The player character's screen position; not used.
    PauseSubState(double x = 0, double y = 0);

    std::shared_ptr<FlxTypedGroup<Alphabet>> grpMenuShit;
    std::vector<std::string> menuItems;
    std::vector<std::string> menuItemsOG{"Resume", "Restart Song", "Toggle Practice Mode", "Botplay",
                                         "Exit to menu"};
    int32_t curSelected = 0;
    std::shared_ptr<FlxSound> pauseMusic;
    std::shared_ptr<FlxText> practiceText;
    std::shared_ptr<FlxText> botplayText;

    void update(double elapsed) override;
    // Moves the selection by change rows, wrapping, plays the scroll sound and restyles the rows.
    void changeSelection(int32_t change = 0);
    // Rebuilds the rows from menuItems and selects the first.
    void regenMenu();
    void destroy() override;

private:
    void addRows();
};

// The by-name table of the class; called from registerGameplay().
void reflectPauseSubState();
