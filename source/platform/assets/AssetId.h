#pragma once
// Asset ids name files in the asset libraries: "assets/<file>" for the preload library (also a disk path),
// "<lib>:assets/<lib>/<file>" for a named library, whose disk file is the part after the colon.
#include <string>
#include <string_view>

// The disk path (relative to the game folder) of an asset id; a plain path comes back unchanged.
std::string assetIdToPath(std::string_view id);
// The library name of an id ("" for preload ids and plain paths).
std::string assetIdLibrary(std::string_view id);
