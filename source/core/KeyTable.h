#pragma once
// A key table read back from the controls slot, made safe to bind and to show: exactly two codes per row
// of ClientPrefs::keyBinds, each a named key or NONE.
#include <optional>
#include <vector>

class Dynamic;

// Missing positions and entries that are no key (wrong type, unknown code) become NONE, extra entries are
// dropped, each with a trace line; nothing for a stored value that is not an array at all.
std::optional<std::vector<int>> keyTableFromSave(const Dynamic& stored);
// Whether a value is a whole key table as it stands: two entries per row, each a named key or NONE. By-name
// writes of the tables must be one, since the key pages index them unchecked.
bool isKeyTable(const Dynamic& v);
