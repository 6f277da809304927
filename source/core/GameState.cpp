/*
 * Gives the state shared between screens its starting values: no chart, difficulty index 1 and a
 * pixel zoom of 6.
 */
#include "core/GameState.h"

Dynamic GameState::SONG;
bool GameState::isStoryMode = false;
int32_t GameState::storyWeek = 0;
std::vector<std::string> GameState::storyPlaylist;
int32_t GameState::storyDifficulty = 1;
bool GameState::practiceMode = false;
bool GameState::usedPractice = false;
bool GameState::changedDifficulty = false;
bool GameState::cpuControlled = false;
int32_t GameState::campaignScore = 0;
int32_t GameState::campaignMisses = 0;
bool GameState::seenCutscene = false;
int32_t GameState::deathCounter = 0;
double GameState::daPixelZoom = 6;
// Count first, then value: seven entries, each open.
std::vector<bool> GameState::weekUnlocked(7, true);
