// Sounds (assets/sounds/*.ogg) and music (assets/music/*.ogg).
#pragma once

#include <string>
#include <vector>

namespace ag {

class Pack;

void writeSounds(Pack& pack);
std::vector<std::string> soundNames();
std::vector<std::string> musicNames();

} // namespace ag
