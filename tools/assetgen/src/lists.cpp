#include "lists.h"

#include "characters.h"
#include "font.h"
#include "pack.h"

namespace ag {

void writeLists(Pack& pack) {
    // title screen: one entry per line, "first--second"; no trailing newline (it would add an
    // entry with one empty part). Only characters the bold glyph sheet draws.
    pack.writeText("data/introText.txt", "four lanes--one heart\n"
                                         "press the arrows--feel the beat\n"
                                         "no samples were harmed--in the making\n"
                                         "synthesised at build time--with love\n"
                                         "purple blue green red--left down up right\n"
                                         "sick good bad--and the other one\n"
                                         "hold the long ones--release on time\n"
                                         "the vornhallow awaits--are you ready?");
    // free play: "Song:icon:0xFFRRGGBB" per line (week 0 songs; week 1 comes from the week table).
    pack.writeText("data/freeplaySonglist.txt", "Tutorial:gf:0xFF9271FD\n");
    // One colour per week.
    pack.writeText("data/freeplayColors.txt", "0xFF9271FD\n0xFF5A2E8C\n");
    // chart editor panels: the chart editor's character drop-downs.
    std::string list;
    for (auto& c : characterTable())
        list += c.name + "\n";
    pack.writeText("data/characterList.txt", list);
    // pixel dialogue box line format (":speaker:text"), read for every song that has one; the box only
    // shows it for the three pixel songs, so this file exercises the reader.
    pack.writeText("data/the-vornhallow/the-vornhallowDialogue.txt",
                   ":dad:So you made it to the last show.\n"
                   ":bf:Beep bop!\n"
                   ":dad:Then sing with me, one last time.\n");
}

void writeFonts(Pack& pack, const std::string& dir) {
    // vcr.ttf: the game's text font ("VCR OSD Mono"); a monospace face stands in for it, with its lines
    // packed as close as the letters allow (14 px at size 16, where DejaVu keeps 19). The chart editor's
    // help text (nineteen lines under its panels) then ends on screen, and the menus' description lines at
    // size 32 keep clear of the rows around them.
    pack.writeBinary("fonts/vcr.ttf", withLineHeight(*fonts().mono, 0.87f));
    // pixel.ttf: registered by the platform as "Pixel Arial 11 Bold" (the pixel dialogue box).
    pack.copyFile("fonts/pixel.ttf", dir + "/DejaVuSans-Bold.ttf");
    // default.ttf: the platform's default font for texts that name no font.
    pack.copyFile("fonts/default.ttf", dir + "/DejaVuSans.ttf");
    pack.writeText("fonts/LICENSE-DejaVu.txt",
                   "The fonts in this folder are DejaVu fonts (copied from Debian's fonts-dejavu-core),\n"
                   "under the Bitstream Vera / DejaVu licence: free to use, copy and redistribute.\n"
                   "vcr.ttf is DejaVu Sans Mono Bold with a larger em and tighter line metrics.\n"
                   "See /usr/share/doc/fonts-dejavu-core/copyright.\n");
}

} // namespace ag
