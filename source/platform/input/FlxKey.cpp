/*
 * Turns the one key list into three lookups, each built on first use and kept for the life of the
 * program: a table of real codes, a map from code to name, and its inverse from name to code.
 */
#include "platform/input/FlxKey.h"

#include <array>

#include "platform/util/StringTools.h"

namespace {

const std::array<bool, FlxKey::CODE_LIMIT>& physicalTable() {
    static const std::array<bool, FlxKey::CODE_LIMIT> table = [] {
        std::array<bool, FlxKey::CODE_LIMIT> t{};
#define FLX_KEY_MARK(name, code) t[code] = true;
        FLX_PHYSICAL_KEYS(FLX_KEY_MARK)
#undef FLX_KEY_MARK
        return t;
    }();
    return table;
}

} // namespace

const std::map<int, std::string>& FlxKey::toStringMap() {
    static const std::map<int, std::string> names = [] {
        std::map<int, std::string> m{{ANY, "ANY"}, {NONE, "NONE"}};
#define FLX_KEY_NAME(name, code) m[code] = #name;
        FLX_PHYSICAL_KEYS(FLX_KEY_NAME)
#undef FLX_KEY_NAME
        return m;
    }();
    return names;
}

int FlxKey::fromString(std::string_view name) {
    static const std::map<std::string, int, std::less<>> codes = [] {
        std::map<std::string, int, std::less<>> m;
        for (auto& [code, n] : toStringMap())
            m[n] = code;
        return m;
    }();
    // Stored names are upper case, so "space" is raised to "SPACE" and found as 32.
    auto it = codes.find(StringTools::toUpperCase(std::string(name)));
    return it == codes.end() ? NONE : it->second;
}

std::string FlxKey::toString(int code) {
    auto& m = toStringMap();
    auto it = m.find(code);
    return it == m.end() ? std::string() : it->second;
}

bool FlxKey::isPhysical(int code) {
    // The range tests run first, so -1, -2 or 302 never index the 302-entry table.
    return code >= 0 && code < CODE_LIMIT && physicalTable()[code];
}
