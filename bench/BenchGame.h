#pragma once
// What the screen benchmarks share: the game started headless on the asset pack, saves in a folder of their
// own, and the percentiles of measured frame times.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/PlayerSettings.h"
#include "startup/Startup.h"

namespace bench {

// Once per process: the game folder, a private save folder, recorded audio (its clock follows the frames).
inline void headlessGame() {
    static bool done = false;
    if (done) return;
    done = true;
    std::filesystem::current_path(MORRIK_GAME_DIR);
    std::string home =
        (std::filesystem::temp_directory_path() / ("morrik-bench-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(home);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    setenv("MORRIK_AUDIO", "record", 1);
    startGame(true);
    PlayerSettings::init();
}

inline double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

} // namespace bench
