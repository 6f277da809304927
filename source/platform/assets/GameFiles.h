#pragma once
// The one rule by which a name that came from a script or a data file becomes a file to open. It is the file
// of a listed asset, or a regular file under the game's assets/ or mods/ folder, reached without a ".."
// segment and landing there once links are resolved (a link from one game file to another is fine; one
// leading out is not). Every loader asks here: images, sheet descriptions, sounds, fonts.
#include <string>
#include <string_view>

namespace GameFiles {

enum class Found { File, Missing, Refused };

struct Lookup {
    Found found = Found::Missing;
    // The file to open, relative to the game folder when the name was.
    std::string path;
    explicit operator bool() const { return found == Found::File; }
};

// By asset id ("lib:assets/lib/x.png", "assets/x.png") or game path ("mods/images/x.png"). Missing covers
// nothing there and anything that is not a regular file (a folder, a pipe, a device).
Lookup find(std::string_view id);

// The same, with one trace line for a refused name saying what it was asked for as ("image", "sound", ...).
Lookup find(std::string_view id, std::string_view what);

// That trace line alone, for callers that name the refused thing otherwise.
void traceRefused(std::string_view what, std::string_view id);

// Another folder whose files count as the game's, beside assets/ and mods/ (the tests' fixtures).
void addRoot(const std::string& folder);

} // namespace GameFiles
