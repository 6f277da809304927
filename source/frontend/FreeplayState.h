#pragma once
// Single songs: the rows of the free-play list file and of the unlocked weeks, each with its icon, over a
// background tinted with the selected row's colour; the stored best score and accuracy at the chosen
// difficulty; SPACE previews the song's instrumental and voices, ACCEPT plays it outside story mode, RESET
// asks to clear its score. Songs played outside story mode come back here.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/MusicBeatState.h"
#include "platform/display/FlxGroup.h"

class Alphabet;
class ColorTween;
class FlxSound;
class FlxSprite;
class FlxText;
class HealthIcon;

// One row of the list.
class SongMetadata : public Object {
public:
    // The colour is the week's from the colours file, or the default one past its end.
    SongMetadata(std::string song, int week, std::optional<std::string> songCharacter);
    const char* className() const override { return "SongMetadata"; }

    std::string songName;
    int week = 0;
    std::optional<std::string> songCharacter; // the icon's name
    uint32_t color = 0xFF9271FD;
};

class FreeplayState : public MusicBeatState {
public:
    const char* className() const override { return "FreeplayState"; }
    FLX_RECREATE(FreeplayState)

    // Per week from week 1 on: the icon names of its songs.
    static std::vector<std::vector<std::string>> songsHeads;
    // Kept between visits: the screen reopens on the same row and difficulty.
    static int curSelected;
    static int curDifficulty;
    // The week colours from the colours file, by week index.
    static std::vector<uint32_t> coolColors;
    // The voices of the song being previewed; they outlive the screen. Null when none.
    static std::shared_ptr<FlxSound> vocals;

    std::vector<std::shared_ptr<SongMetadata>> songs;
    std::shared_ptr<FlxTypedGroup<Alphabet>> grpSongs;
    std::vector<std::shared_ptr<HealthIcon>> iconArray;
    std::shared_ptr<FlxSprite> bg;
    std::shared_ptr<FlxSprite> scoreBG;
    std::shared_ptr<FlxText> scoreText;
    std::shared_ptr<FlxText> diffText;
    // Names a chart that could not be read when the song was chosen; made then, hidden by another choice.
    std::shared_ptr<FlxText> errorText;
    int lerpScore = 0;
    double lerpRating = 0;
    int intendedScore = 0;
    double intendedRating = 0;
    uint32_t intendedColor = 0;
    std::shared_ptr<ColorTween> colorTween;
    // The row whose preview plays; -1 while none started on this screen.
    int instPlaying = -1;

    void create() override;
    void update(double elapsed) override;
    // Also runs when the entry fade-in ends: re-reads the selected row (with its scroll sound).
    void closeSubState() override;

    void addSong(const std::string& songName, int weekNum, const std::optional<std::string>& songCharacter);
    // A null icon list means "dad" for every song; one icon serves every song of the week.
    void addWeek(const std::vector<std::string>& weekSongs, int weekNum,
                 const std::optional<std::vector<std::string>>& songCharacters);
    void changeSelection(int change = 0);
    void changeDiff(int change = 0);
    // The score line's right edge 6 pixels from the screen's, the box behind it, the difficulty under it.
    void positionHighscore();

    // Stops and drops the preview's voices, if any.
    static void destroyFreeplayVocals();

    struct ListLine {
        std::string song;
        std::optional<std::string> icon;
        uint32_t color = 0;
    };
    // One line of the song-list file, "song:icon:colour"; a missing or unreadable colour is 0.
    static ListLine parseListLine(const std::string& line);
    // A colour as the list files write it: "0x" hexadecimal or decimal; 0 when it has no digits.
    static uint32_t parseColor(const std::string& text);

private:
    void startPreview();
    void startSong();
    // A switch has begun: no more input.
    bool leaving_ = false;
};

// The by-name tables of this file's classes; called from registerFrontEnd().
void reflectFreeplayState();
