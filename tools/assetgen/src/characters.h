// The characters of both weeks: sprite sheets, character files (characters), health icons
// (health icons), story-menu characters (story menu characters), and the portraits of the dialogue boxes.
#pragma once

#include <string>
#include <vector>

#include "figure.h"

namespace ag {

class Pack;

struct CharacterInfo {
    std::string name;       // characters/<name>.json
    std::string healthIcon; // icons/icon-<healthIcon>.png
    std::vector<std::string> animations;
};

// Every character file the pack holds, in a stable order (the chart editor's character list).
const std::vector<CharacterInfo>& characterTable();
FigureStyle styleFor(const std::string& character);

void writeCharacters(Pack& pack);     // sheets + character files
void writeHealthIcons(Pack& pack);    // icons/icon-*.png
void writeMenuCharacters(Pack& pack); // menucharacters/Menu_*
void writeDialoguePortraits(Pack& pack);

} // namespace ag
