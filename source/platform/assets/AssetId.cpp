/*
 * Splits an asset id at its first colon, so later colons stay in the path and never in the library
 * name.
 */
#include "platform/assets/AssetId.h"

std::string assetIdToPath(std::string_view id) {
    size_t colon = id.find(':');
    if (colon == std::string_view::npos) return std::string(id);
    return std::string(id.substr(colon + 1));
}

std::string assetIdLibrary(std::string_view id) {
    size_t colon = id.find(':');
    if (colon == std::string_view::npos) return "";
    return std::string(id.substr(0, colon));
}
