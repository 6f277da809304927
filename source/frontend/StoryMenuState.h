#pragma once
// The week picker: a black bar with the week score and title, the week's band with its three characters,
// and below it the track list, the week title rows and the difficulty selector. ACCEPT hands the week to
// gameplay through the shared statics and enters it a second later; RESET asks to clear the week's score
// for the selected difficulty; BACK returns to the main menu. Gameplay comes back here at the end of a week.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/MusicBeatState.h"
#include "platform/display/FlxGroup.h"

class FlxSprite;
class FlxText;
class MenuCharacter;
class MenuItem;

class StoryMenuState : public MusicBeatState {
public:
    const char* className() const override { return "StoryMenuState"; }
    FLX_RECREATE(StoryMenuState)

    // Kept between visits, so the menu reopens on the week and difficulty last used.
    static int curWeek;
    static int curDifficulty;

    // Per week: the left, middle and right slot's character ("" for an empty slot).
    std::vector<std::vector<std::string>> weekCharacters = {{"", "bf", "gf"}, {"", "bf", "gf"}};
    std::vector<std::string> weekNames = {"", "Vizor Uzireza's Last Show"};
    // Per week: the band's picture, "menubackgrounds/menu_" + entry.
    std::vector<std::string> weekBackground = {"stage", "stage"};

    std::shared_ptr<FlxText> scoreText;
    std::shared_ptr<FlxText> txtWeekTitle;
    std::shared_ptr<FlxSprite> bgSprite;
    std::shared_ptr<FlxText> txtTracklist;
    std::shared_ptr<FlxTypedGroup<MenuItem>> grpWeekText;
    std::shared_ptr<FlxTypedGroup<MenuCharacter>> grpWeekCharacters;
    // One lock per locked week; its ID is the week index.
    std::shared_ptr<FlxTypedGroup<FlxSprite>> grpLocks;
    // The arrows and the difficulty pictures; the pictures are also a member of the screen.
    std::shared_ptr<FlxGroup> difficultySelectors;
    std::shared_ptr<FlxTypedGroup<FlxSprite>> sprDifficultyGroup;
    std::shared_ptr<FlxSprite> leftArrow;
    std::shared_ptr<FlxSprite> rightArrow;
    // Shown when the chosen week's chart cannot be read.
    std::shared_ptr<FlxText> errorText;

    // Either ends all input for the rest of the screen's life.
    bool movedBack = false;
    bool selectedWeek = false;
    // The confirm effects have run.
    bool stopspamming = false;
    int lerpScore = 0;
    int intendedScore = 0;

    void create() override;
    void update(double elapsed) override;
    // Also runs when the entry fade-in ends: refreshes the selected week.
    void closeSubState() override;

    // Move the selection with wrap-around and refresh what depends on it; neither plays a sound.
    void changeWeek(int change = 0);
    void changeDifficulty(int change = 0);
    // The characters, the track list and the stored score of the selected week.
    void updateText();
    // Starts the selected week unless it is locked or its first chart cannot be read.
    void selectWeek();

    static bool weekIsUnlocked(int week);
    // The week's songs as the track list shows them: one per line, capitals, dashes as spaces.
    static std::string trackList(int week);
};

// The by-name tables of this file's classes; called from registerFrontEnd().
void reflectStoryMenuState();
