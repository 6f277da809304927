// Writers of the pack's images and sheets, grouped by the screens that load them.
#pragma once

#include <string>
#include <vector>

namespace ag {

class Pack;

// alphabet.cpp (Part 2.104)
void writeAlphabet(Pack& pack);
std::vector<std::string> alphabetPrefixes();

// sheets_gameplay.cpp (Parts 3.103-3.128)
void writeNoteSheets(Pack& pack);       // NOTE_assets, HURTNOTE_assets, noteSplashes, HURTnoteSplashes
void writePixelNoteSheets(Pack& pack);  // weeb/pixelUI/NOTE_assets(ENDS)
void writeHud(Pack& pack);              // healthBar, timeBar, ratings, digits, countdown
void writePauseAndGameOver(Pack& pack); // pauseAlt/*
void writeAchievements(Pack& pack);     // achievementgrid, lockedachievement

// sheets_stage.cpp (Part 3.102, 6.107)
void writeStage(Pack& pack);
void writeEditorBackdrops(Pack& pack);  // stageback, stagefront, weeb/weeb*
void writeStageProps(Pack& pack);       // limo/limoDancer, weeb/bgFreaks, weeb/senpaiCrazy

// sheets_menus.cpp (Parts 5.101-5.112, 1.110, 6.101, 6.102)
void writeTitle(Pack& pack);
void writeMenus(Pack& pack);
void writeStoryMenu(Pack& pack);
void writeCredits(Pack& pack);
void writeOptions(Pack& pack);
void writeEditorUi(Pack& pack);
void writeDialogueBoxes(Pack& pack);    // speech_bubble, weeb/pixelUI/dialogueBox-*, hand_textbox
std::vector<std::string> creditIconKeys();

}  // namespace ag
