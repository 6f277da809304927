/*
 * Turns a requested name into a path to open, or reports it as missing or refused. find takes the
 * listed asset's path or the id's own, checks its text, resolves it on disk and then tests the
 * resolved path against the allowed roots. The text is checked first because resolving would fold
 * ".." segments away.
 */
#include "platform/assets/GameFiles.h"

#include <filesystem>
#include <vector>

#include "platform/assets/AssetId.h"
#include "platform/assets/Assets.h"
#include "platform/util/FileSystem.h"
#include "platform/util/Trace.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string>& extraRoots() {
    static std::vector<std::string> roots;
    return roots;
}

bool plainText(std::string_view path) {
    if (path.empty()) return false;
    for (unsigned char c : path)
        if (c < 0x20 || c == 0x7F || c == '\\') return false;
    size_t start = 0;
    for (;;) {
        size_t slash = path.find('/', start);
        // For the last segment slash is npos and substr clamps the huge count, so it is checked
        // too; "a/../b" fails while "a..b" passes.
        if (path.substr(start, slash - start) == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

// Compares whole path components, so "/game/assets2/x" is not under "/game/assets", though a
// string prefix test would say it is.
bool under(const fs::path& full, const fs::path& root) {
    auto f = full.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++f) {
        if (r->empty()) continue; // a trailing separator of the root
        if (f == full.end() || *r != *f) return false;
    }
    return true;
}

bool insideARoot(const fs::path& full) {
    std::error_code ec;
    // Resolved each time: tests and the game may change folder, and the pack's folders may be links.
    for (const char* root : {"assets", "mods"}) {
        fs::path canon = fs::canonical(root, ec);
        if (!ec && under(full, canon)) return true;
    }
    for (const auto& root : extraRoots()) {
        fs::path canon = fs::canonical(root, ec);
        if (!ec && under(full, canon)) return true;
    }
    return false;
}

} // namespace

namespace GameFiles {

Lookup find(std::string_view id) {
    auto listed = Assets::getPath(id);
    std::string path = listed ? *listed : assetIdToPath(id);
    if (!plainText(path)) return {Found::Refused, ""};
    std::string disk = FileSystem::resolve(path);
    std::error_code ec;
    fs::path full = fs::weakly_canonical(fs::absolute(disk, ec), ec);
    if (ec) return {Found::Missing, ""};
    // Existence is tested before the roots, so an absent name reports Missing even where it points
    // outside them.
    fs::file_status st = fs::status(full, ec);
    if (ec || !fs::exists(st)) return {Found::Missing, ""};
    if (!insideARoot(full)) return {Found::Refused, ""};
    if (!fs::is_regular_file(st)) return {Found::Missing, ""};
    // Returns the path as it was before links were followed, not the absolute one used for the
    // checks.
    return {Found::File, disk};
}

Lookup find(std::string_view id, std::string_view what) {
    Lookup file = find(id);
    if (file.found == Found::Refused) traceRefused(what, id);
    return file;
}

void traceRefused(std::string_view what, std::string_view id) {
    trace("refusing the ", std::string(what), " \"", std::string(id),
          "\": it is not a file of the game's assets/ or mods/ folders");
}

void addRoot(const std::string& folder) {
    extraRoots().push_back(folder);
}

} // namespace GameFiles
