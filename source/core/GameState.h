#pragma once
// What outlives one screen and several screens read: the chart to play, story-week progress, the flags the
// pause overlay toggles, and the pixel-art zoom. The gameplay screen derives from this, so `PlayState::SONG`
// and the by-name path "PlayState.SONG" reach these same fields; code below gameplay reads them from here.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/util/Dynamic.h"

struct GameState {
    static Dynamic SONG; // the chart record, or null
    static bool isStoryMode;
    static int32_t storyWeek;
    static std::vector<std::string> storyPlaylist;
    static int32_t storyDifficulty;
    static bool practiceMode;
    static bool usedPractice;
    static bool changedDifficulty;
    static bool cpuControlled;
    static int32_t campaignScore;
    static int32_t campaignMisses;
    static bool seenCutscene;
    static int32_t deathCounter;
    static double daPixelZoom;
    // Which story weeks are open (seven entries at start; the story menu reads it by the name
    // StoryMenuState.weekUnlocked). The title screen forces the first open; the end of a week writes it.
    static std::vector<bool> weekUnlocked;
};
