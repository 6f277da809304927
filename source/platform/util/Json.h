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
// Files: whole floats print as integers ("600"). Save slots: a float always carries a fraction ("0.0"), so a
// slot read back keeps its types.
enum class Numbers { Plain, Exact };

Dynamic parse(std::string_view text); // throws JsonError
std::string stringify(const Dynamic& value, Layout layout = Layout::Compact, Numbers numbers = Numbers::Plain);
} // namespace Json
