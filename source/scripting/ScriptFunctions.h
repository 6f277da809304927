#pragma once
// The functions song scripts call, in their registration order, and the parameter readings every body uses.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/util/Dynamic.h"

class TembraLua;

// The values a script passed (at most five), read as the kinds the parameters declare. A parameter is
// missing when fewer values were passed or nil stands in its place; it then takes its default.
class ScriptArgs {
public:
    explicit ScriptArgs(const std::vector<Dynamic>& values) : values_(values) {}

    bool has(size_t i) const { return i < values_.size() && !values_[i].isNull(); }
    // A String parameter: no string when missing.
    std::optional<std::string> string(size_t i) const;
    // A String parameter whose missing value reads as `fallback` (the empty name for most lookups).
    std::string text(size_t i, const std::string& fallback = "") const;
    int32_t integer(size_t i, int32_t fallback = 0) const;
    double number(size_t i, double fallback = 0) const;
    bool flag(size_t i, bool fallback = false) const;
    // An "any" parameter: the value unchanged, null when missing.
    Dynamic any(size_t i) const { return i < values_.size() ? values_[i] : Dynamic(); }

private:
    const std::vector<Dynamic>& values_;
};

using ScriptFunction = Dynamic (*)(TembraLua& host, const ScriptArgs& args);

struct ScriptFunctionEntry {
    const char* name;
    ScriptFunction body;
};

// Every function, in registration order.
const std::vector<ScriptFunctionEntry>& scriptFunctions();
