#pragma once
// Small utilities used all over the game, and the difficulty table: rows [display name, file suffix].
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/util/Dynamic.h"
#include "platform/util/Object.h"

class CoolUtil : public Object {
public:
    const char* className() const override { return "CoolUtil"; }

    // Scripts may replace it; readers take a missing row as an empty name and suffix.
    static Dynamic difficultyStuff;

    // The current difficulty's name, upper-cased; "" for an index outside the table.
    static std::string difficultyString();
    static double boundTo(double value, double min, double max);
    // The disk file at path as trimmed lines; empty lines stay. Throws FileError when it cannot be read.
    static std::vector<std::string> coolTextFile(std::string_view path);
    static std::vector<int32_t> numberArray(int32_t max, int32_t min = 0);
    // Loads a sound into the asset cache once; a sound that is not an asset is ignored.
    static void precacheSound(std::string_view sound, std::optional<std::string_view> library = std::nullopt);
    // Opens a link in the browser, adding "http://" when it names no web scheme; an empty link opens nothing.
    static void browserLoad(std::string_view site);
};

// The by-name tables of this file's classes; called from registerCore().
void reflectCoolUtil();
