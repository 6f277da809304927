/*
 * Converts Dynamic values to plain ints, floats, bools and strings, and builds Dynamics from Lua
 * numbers and tables. The numeric conversions switch on the value's kind and pass strings to the
 * text readers; the Bool reading rests on the Int one. The functions keep no state between calls,
 * and only the check for crossing to Lua consults the shared ReflectRegistry.
 */
#include "platform/reflect/Conv.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/reflect/Refs.h"
#include "platform/reflect/Registry.h"
#include "platform/util/Numbers.h"

namespace Conv {

static bool blank(char c) {
    return c == ' ' || (c >= 9 && c <= 13);
}

int32_t readInt(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && blank(s[i]))
        ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
    int64_t v = 0;
    // Digits stop accumulating once v passes 2^32, so v cannot overflow 64 bits yet is already
    // beyond the int32 range: "99999999999" stops at 9999999999 and clamps to 2147483647.
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        if (v <= int64_t(1) << 32) v = v * 10 + (s[i] - '0');
    if (neg) v = -v;
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

double readFloat(std::string_view s) {
    double v = parseFloat(s);
    return std::isnan(v) ? 0.0 : v;
}

int32_t toInt(const Dynamic& v) {
    switch (v.kind()) {
    case Dynamic::Kind::Bool:
    case Dynamic::Kind::Int:
    case Dynamic::Kind::Float:
        return v.asInt();
    case Dynamic::Kind::String:
        return readInt(v.asString());
    default:
        return 0;
    }
}

double toFloat(const Dynamic& v) {
    switch (v.kind()) {
    case Dynamic::Kind::Bool:
    case Dynamic::Kind::Int:
    case Dynamic::Kind::Float:
        return v.asFloat();
    case Dynamic::Kind::String:
        return readFloat(v.asString());
    default:
        return 0.0;
    }
}

bool toBool(const Dynamic& v) {
    return toInt(v) != 0;
}

std::string toString(const Dynamic& v) {
    return v.isNull() ? std::string() : v.asString();
}

std::optional<std::string> toNullableString(const Dynamic& v) {
    if (v.isNull()) return std::nullopt;
    return v.asString();
}

static bool whole(double n) {
    // The finite test is needed because trunc leaves infinity unchanged, so it would otherwise
    // count as whole.
    return std::isfinite(n) && std::trunc(n) == n;
}

Dynamic fromLuaNumber(double n) {
    if (whole(n) && n >= -1 && n <= 255) return Dynamic(static_cast<int32_t>(n));
    return Dynamic(n);
}

Dynamic fromLuaTable(const std::vector<std::pair<Dynamic, Dynamic>>& entries) {
    double maxKey = 0;
    bool arrayKeys = true;
    for (auto& [k, v] : entries) {
        // Keys below 1 have no array slot; such tables keep every key as a member name.
        if (!k.isNumber() || !whole(k.asFloat()) || k.asFloat() < 1) {
            // Stopping early leaves maxKey partial, which is harmless because arrayKeys is tested
            // first below.
            arrayKeys = false;
            break;
        }
        maxKey = std::max(maxKey, k.asFloat());
    }
    // A sparse table ({[1e9] = 1}) would allocate a huge array of nulls.
    double limit = std::max(2.0 * static_cast<double>(entries.size()), 1024.0);
    if (arrayKeys && maxKey <= limit) {
        // Sized by the largest key, not the entry count: keys 1 and 3 give three slots, with index
        // 1 left null. The checks above keep every index in bounds.
        std::vector<Dynamic> items(static_cast<size_t>(maxKey));
        for (auto& [k, v] : entries)
            items[static_cast<size_t>(k.asFloat()) - 1] = v;
        return Dynamic::arrayOf(std::move(items));
    }
    Dynamic rec = Dynamic::record();
    for (auto& [k, v] : entries)
        rec.set(k.toString(), v);
    return rec;
}

bool crossesToLua(const Dynamic& v) {
    if (v.isFunction()) return false;
    if (!v.isObject()) return true;
    // An object crosses only if its class is registered as a record and it is also a
    // StructRefBase; an unregistered class gives false.
    const ClassInfo* info = ReflectRegistry::get().classOf(*v.objectPtr());
    return info && info->isRecord && dynamic_cast<const StructRefBase*>(v.objectPtr().get());
}

} // namespace Conv
