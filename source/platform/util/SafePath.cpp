/*
 * Checks a name as text, then resolves the joined path on disk and compares it with the resolved
 * root. The constructor starts out refused and sets ok_ and path_ together only at its end, so
 * each early return leaves an empty path.
 */
#include "platform/util/SafePath.h"

#include <filesystem>

#include "platform/util/StringTools.h"

namespace fs = std::filesystem;

bool SafePath::safeName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '\\' || c == ':') return false;
    for (const auto& comp : StringTools::split(name, "/"))
        if (comp == "..") return false;
    return true;
}

SafePath::SafePath(std::string_view root, std::string_view name, std::string_view ext) {
    // The extension is tested joined to the name, since "." and "." together make "..".
    if (!safeName(name) || !safeName(std::string(name) + std::string(ext))) return;
    std::string r(root);
    while (r.size() > 1 && r.back() == '/')
        r.pop_back();
    std::string joined = (r.empty() || r == ".") ? std::string(name) + std::string(ext)
                                                 : r + "/" + std::string(name) + std::string(ext);
    // Links inside the tree may point anywhere; the resolved target must still sit under the root.
    std::error_code ec;
    fs::path base = fs::weakly_canonical(fs::absolute(r.empty() ? fs::path(".") : fs::path(r)), ec);
    if (ec) return;
    fs::path full = fs::weakly_canonical(fs::absolute(fs::path(joined)), ec);
    if (ec) return;
    auto b = base.begin(), f = full.begin();
    // Comparing whole components keeps "/game/mods2" from counting as inside "/game/mods", which a
    // string prefix test would allow.
    for (; b != base.end(); ++b, ++f) {
        if (b->empty()) continue; // a trailing separator of the root
        if (f == full.end() || *b != *f) return;
    }
    ok_ = true;
    path_ = std::move(joined);
}
