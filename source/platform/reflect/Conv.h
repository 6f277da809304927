#pragma once
// The conversions every by-name write and every script parameter goes through, so that a field written by
// a script and a parameter passed by one read the same value. Defined for every input.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/util/Dynamic.h"

namespace Conv {

// Leading blanks, an optional sign, then decimal digits only ("0x10" reads 0); 0 when none; saturating.
int32_t readInt(std::string_view s);
// Leading blanks, an optional sign, digits with an optional fraction and exponent; 0 when none.
double readFloat(std::string_view s);

// Int: a Float cut toward zero (saturating), a Bool as 1/0, a String by readInt; null, arrays, records,
// objects and functions read 0.
int32_t toInt(const Dynamic& v);
// Float: a number as is, a Bool as 1/0, a String by readFloat; everything else 0. Also the numeric reading
// that compares callback results.
double toFloat(const Dynamic& v);
// Bool: the Int reading is not 0 ("true" is false, "1" is true, 0.5 is false).
bool toBool(const Dynamic& v);
// String: numbers by their string form (3 → "3", 300.0 → "300"), Bools as "true"/"false", arrays and
// records in their text form; null gives "" here and nullopt from toNullableString.
std::string toString(const Dynamic& v);
std::optional<std::string> toNullableString(const Dynamic& v);

// The Lua boundary. A number arrives as an Int only when whole and within -1..255.
Dynamic fromLuaNumber(double n);
// A table arrives as an array when every key is a whole number of at least 1 (the empty table included)
// and the largest key is at most max(2 * count, 1024); gaps read null. Otherwise it is a record whose
// member names are the keys' string forms. Keys and values are already converted.
Dynamic fromLuaTable(const std::vector<std::pair<Dynamic, Dynamic>>& entries);
// Whether a host value may cross to Lua: null, Bool, numbers, strings, arrays, records, and value structs
// registered as records (Reflect::asRecord gives their members). Objects, classes, maps, enumeration values
// and functions arrive as nil (with a trace, which the bridge writes).
bool crossesToLua(const Dynamic& v);
// Deeper tables, and tables that contain themselves, arrive as null.
inline constexpr int kLuaDepthLimit = 32;

} // namespace Conv
