// assetgen: writes the default asset pack of the game into a game folder.
//
//   assetgen <game-dir> [--fonts <dir>]
//
// It replaces <game-dir>/assets and <game-dir>/manifest, creates <game-dir>/mods (and its
// usual subfolders) when missing, and checks the result against the required-asset list.
// Deterministic: fixed seeds, no timestamps; the same generator always writes the same bytes.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "atlas.h"
#include "characters.h"
#include "charts.h"
#include "font.h"
#include "lists.h"
#include "pack.h"
#include "required_assets.h"
#include "sheets.h"
#include "sounds.h"

namespace fs = std::filesystem;

namespace {

// Reads in binary mode, so the bytes arrive without newline translation. A file that can't be
// opened raises nothing here: the result is an empty string, and verify() then reports each of its
// prefixes as absent.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Every required file exists; every required prefix starts a frame of its sheet.
int verify(const std::string& gameDir) {
    // Problems are counted rather than thrown, so one run reports the whole list of gaps.
    int errors = 0;
    for (const auto& r : ag::requiredAssets()) {
        fs::path p = fs::path(gameDir) / "assets" / r.path;
        if (!fs::exists(p)) {
            std::cerr << "assetgen: missing " << r.path << " (for the " << r.user << ")\n";
            ++errors;
            // A sheet that does not exist counts as one problem; its prefixes are skipped, since
            // there is no text to search.
            continue;
        }
        if (r.prefixes.empty()) continue;
        std::string xml = readFile(p);
        for (const auto& prefix : r.prefixes) {
            // The opening quote ties the prefix to the start of the attribute value, and the
            // missing closing quote lets frame digits follow: "purple0" gives name="purple0, which
            // matches name="purple0000" but not name="purple hold piece0000". The prefix is
            // escaped because the search runs over raw XML text, not parsed values.
            std::string needle = "name=\"" + ag::xmlEscape(prefix);
            if (xml.find(needle) == std::string::npos) {
                std::cerr << "assetgen: " << r.path << " has no frame with prefix \"" << prefix << "\"\n";
                ++errors;
            }
        }
    }
    return errors;
}

} // namespace

// Exit codes: 0 for success or help, 1 when generation throws or verify() finds problems, 2 when
// no game folder was given. If several folders are named, the last one wins.
int main(int argc, char** argv) {
    std::string gameDir, fontDir = "/usr/share/fonts/truetype/dejavu";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--fonts" && i + 1 < argc)
            fontDir = argv[++i];
        else if (a == "--help" || a == "-h") {
            std::cout << "usage: assetgen <game-dir> [--fonts <dir>]\n";
            return 0;
        } else
            gameDir = a;
    }
    if (gameDir.empty()) {
        std::cerr << "usage: assetgen <game-dir> [--fonts <dir>]\n";
        return 2;
    }
    auto t0 = std::chrono::steady_clock::now();
    try {
        fs::create_directories(gameDir);
        // The old output goes first because verify() only asks whether a path exists: a leftover
        // from an earlier run would hide an asset that the generator no longer writes. Folders
        // that don't exist yet are no error for remove_all.
        fs::remove_all(fs::path(gameDir) / "assets");
        fs::remove_all(fs::path(gameDir) / "manifest");
        // Must come before the jobs run, because writeFonts() dereferences fonts().mono.
        ag::loadFonts(fontDir);
        ag::Pack pack(gameDir);

        // The jobs may run at the same time and finish in any order, so none may rely on a file
        // another one writes. Two jobs must not write the same path either: Pack throws on the
        // second write.
        std::vector<std::function<void()>> jobs = {
            [&] { ag::writeAlphabet(pack); },
            [&] { ag::writeCharacters(pack); },
            [&] { ag::writeHealthIcons(pack); },
            [&] { ag::writeMenuCharacters(pack); },
            [&] { ag::writeDialoguePortraits(pack); },
            [&] { ag::writeNoteSheets(pack); },
            [&] { ag::writePixelNoteSheets(pack); },
            [&] { ag::writeHud(pack); },
            [&] { ag::writePauseAndGameOver(pack); },
            [&] { ag::writeAchievements(pack); },
            [&] { ag::writeStage(pack); },
            [&] { ag::writeEditorBackdrops(pack); },
            [&] { ag::writeStageProps(pack); },
            [&] { ag::writeTitle(pack); },
            [&] { ag::writeMenus(pack); },
            [&] { ag::writeStoryMenu(pack); },
            [&] { ag::writeCredits(pack); },
            [&] { ag::writeOptions(pack); },
            [&] { ag::writeEditorUi(pack); },
            [&] { ag::writeDialogueBoxes(pack); },
            [&] { ag::writeSounds(pack); },
            [&] { ag::writeLists(pack); },
            [&] { ag::writeFonts(pack, fontDir); },
        };
        // The lambdas keep references to the plans and run only after this loop, so the list
        // behind songPlans() has to outlive it.
        for (const auto& song : ag::songPlans())
            jobs.push_back([&pack, &song] { ag::writeSong(pack, song); });
        // Only the variable's presence counts, whatever its value. In this mode the first
        // exception ends the run at once, whereas runParallel() finishes the remaining jobs before
        // it rethrows.
        if (std::getenv("ASSETGEN_TIMING")) {
            // Time each job (one at a time) to see where the seconds go.
            for (size_t i = 0; i < jobs.size(); ++i) {
                auto a = std::chrono::steady_clock::now();
                jobs[i]();
                std::fprintf(stderr, "job %zu: %.2f s\n", i,
                             std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count());
            }
        } else {
            ag::runParallel(jobs);
        }
        // Has to wait until the jobs are done, since the manifests list just the paths recorded so
        // far.
        pack.writeManifests();

        int errors = verify(gameDir);
        if (errors) {
            std::cerr << "assetgen: " << errors << " problem(s) in the generated pack\n";
            return 1;
        }
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::printf("assetgen: wrote %zu files to %s/assets in %.1f s\n", pack.files().size(),
                    gameDir.c_str(), s);
    } catch (const std::exception& e) {
        std::cerr << "assetgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
