#include "core/KeyTable.h"

#include <cmath>

#include "core/ClientPrefs.h"
#include "platform/input/FlxKey.h"
#include "platform/util/Dynamic.h"
#include "platform/util/Trace.h"

namespace {
bool whole(const Dynamic& v) {
    return v.isInt() || (v.isFloat() && std::isfinite(v.asFloat()) && v.asFloat() == std::trunc(v.asFloat()));
}
} // namespace

bool isKeyTable(const Dynamic& v) {
    if (!v.isArray() || v.size() != ClientPrefs::keyBinds.size() * 2) return false;
    for (size_t i = 0; i < v.size(); ++i) {
        Dynamic e = v.at(i);
        if (!whole(e) || (e.asInt() != FlxKey::NONE && !FlxKey::isPhysical(e.asInt()))) return false;
    }
    return true;
}

std::optional<std::vector<int>> keyTableFromSave(const Dynamic& stored) {
    if (!stored.isArray()) {
        trace("saved key table is not a list (", stored.toString(), "); keeping the keys in force");
        return std::nullopt;
    }
    size_t want = ClientPrefs::keyBinds.size() * 2;
    // A damaged table must not leave the player with no key to reach the options by: what is missing or
    // unreadable takes its default key, while an entry saved as no key (-1) stays unbound.
    std::vector<int> keys = ClientPrefs::defaultKeys;
    keys.resize(want, FlxKey::NONE);
    if (stored.size() != want)
        trace("saved key table has ", static_cast<int>(stored.size()), " entries instead of ",
              static_cast<int>(want), "; the missing ones keep their default keys");
    for (size_t i = 0; i < want && i < stored.size(); ++i) {
        Dynamic v = stored.at(i);
        if (whole(v) && (v.asInt() == FlxKey::NONE || FlxKey::isPhysical(v.asInt()))) {
            keys[i] = v.asInt();
            continue;
        }
        trace("saved key table entry ", static_cast<int>(i), " (", v.toString(),
              ") is no key; its default key is used");
    }
    return keys;
}
