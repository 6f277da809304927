// Text lists (intro lines, free-play list and colours, character list, dialogue) and fonts.
#pragma once

#include <string>

namespace ag {

class Pack;

void writeLists(Pack& pack);
// Copies DejaVu under every font file name the game asks for.
void writeFonts(Pack& pack, const std::string& fontDir);

} // namespace ag
