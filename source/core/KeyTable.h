#pragma once
// A key table read back from the controls slot, made safe to bind and to show: exactly two codes per row
// of ClientPrefs::keyBinds, each a named key or NONE.
#include <optional>
#include <vector>

class Dynamic;

// Missing positions and entries that are no key (wrong type, unknown code) become NONE, extra entries are
// dropped, each with a trace line; nothing for a stored value that is not an array at all.
std::optional<std::vector<int>> keyTableFromSave(const Dynamic& stored);
