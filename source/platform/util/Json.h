#pragma once
// JSON text to and from Dynamic. Member order is kept and an integer literal stays an Int, so files the game
// writes back keep their shape.
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/util/Dynamic.h"

class JsonError : public std::runtime_error {
public:
    JsonError(const std::string& message, size_t position)
        : std::runtime_error(message), position(position) {}
    size_t position;
};

namespace Json {
enum class Layout { Compact, Pretty }; // Pretty: one tab per level, one member per line
// Files: floats in the 15-digit form the texts use, whole ones as integers ("600"). Save slots: the shortest
// form that reads back as the same double, always with a fraction or exponent ("0.0"), so a slot read back
// keeps its values and types.
enum class Numbers { Plain, Exact };

// Deeper nesting is an error: every file the game reads stays far below, and the readers of the tree recurse.
inline constexpr int kMaxDepth = 512;

// Throws JsonError. Bytes that are not UTF-8 read as Latin-1 characters, with one trace line naming `source`.
Dynamic parse(std::string_view text, std::string_view source = {});
// Strings are written as UTF-8 whatever they hold: stray bytes go out as their Latin-1 characters.
std::string stringify(const Dynamic& value, Layout layout = Layout::Compact,
                      Numbers numbers = Numbers::Plain);
} // namespace Json
