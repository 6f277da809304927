#pragma once
// The yes/no question "Reset the score of <name> (<difficulty>)?" over a darkening backdrop. Opened for a
// song (with its icon) or for a week. Only ACCEPT on "Yes" clears anything; every way out plays the cancel
// sound and closes, after which the screen below re-reads its score.
#include <memory>
#include <string>
#include <vector>

#include "core/MusicBeatSubstate.h"

class Alphabet;
class FlxSprite;
class HealthIcon;

class ResetScoreSubState : public MusicBeatSubstate {
public:
    // A week index of -1 means the song is reset.
    ResetScoreSubState(std::string song, int difficulty, const std::string& character, int week = -1);
    const char* className() const override { return "ResetScoreSubState"; }

    std::shared_ptr<FlxSprite> bg;
    std::vector<std::shared_ptr<Alphabet>> alphabetArray; // the two question rows
    std::shared_ptr<HealthIcon> icon;                     // a song's only
    bool onYes = false;
    std::shared_ptr<Alphabet> yesText;
    std::shared_ptr<Alphabet> noText;
    std::string song;
    int difficulty = 0;
    int week = -1;

    // The question's second row: the song or week name and the difficulty, "Week 1 (Evil)?".
    static std::string questionText(const std::string& song, int difficulty, int week);

    void update(double elapsed) override;
    // Sizes and fades the two answers (and sets the icon's face) for the answer chosen.
    void updateOptions();
};

// The by-name tables of this file's classes; called from registerFrontEnd().
void reflectResetScoreSubState();
