// Writers of the pack's images and sheets, grouped by the screens that load them.
#pragma once

#include <string>
#include <vector>

namespace ag {

class Pack;

// alphabet.cpp (bitmap font)
void writeAlphabet(Pack& pack);
std::vector<std::string> alphabetPrefixes();

// sheets_gameplay.cpp (gameplay HUD, achievements)
void writeNoteSheets(Pack& pack);       // NOTE_assets, HURTNOTE_assets, noteSplashes, HURTnoteSplashes
void writePixelNoteSheets(Pack& pack);  // weeb/pixelUI/NOTE_assets(ENDS)
void writeHud(Pack& pack);              // healthBar, timeBar, ratings, digits, countdown
void writePauseAndGameOver(Pack& pack); // pauseAlt/*
void writeAchievements(Pack& pack);     // achievementgrid, lockedachievement

// sheets_stage.cpp (gameplay stage, character editor)
void writeStage(Pack& pack);
void writeEditorBackdrops(Pack& pack); // stageback, stagefront, weeb/weeb*
void writeStageProps(Pack& pack);      // limo/limoDancer, weeb/bgFreaks, weeb/senpaiCrazy

// sheets_menus.cpp (title screen, note-colour page, loading screen, editor widgets, chart editor)
void writeTitle(Pack& pack);
void writeMenus(Pack& pack);
void writeStoryMenu(Pack& pack);
void writeCredits(Pack& pack);
void writeOptions(Pack& pack);
void writeEditorUi(Pack& pack);
void writeDialogueBoxes(Pack& pack); // speech_bubble, weeb/pixelUI/dialogueBox-*, hand_textbox
std::vector<std::string> creditIconKeys();

} // namespace ag
