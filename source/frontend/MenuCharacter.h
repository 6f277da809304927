#pragma once
// One of the three character slots on the story menu's band: a character's menu sheet from a fixed table,
// its idle animation and its draw offset. Only "bf" has a confirm animation. A name outside the table (the
// empty name of an empty slot included) loads nothing, so the slot keeps what it showed before.
#include <optional>
#include <string>
#include <vector>

#include "platform/display/FlxSprite.h"

class MenuCharacter : public FlxSprite {
public:
    // A null name means "bf".
    explicit MenuCharacter(double x, const std::optional<std::string>& character = "bf");
    const char* className() const override { return "MenuCharacter"; }

    // The name shown; null until the constructor's first change.
    std::optional<std::string> character;

    // Nothing for the name already shown, so a running animation ("confirm") goes on.
    void changeCharacter(const std::optional<std::string>& character = "bf");

    struct Entry {
        std::string name;
        std::string sheet;
        std::string idlePrefix;
        std::string confirmPrefix; // "" for none
        bool hasOffset;
        double offsetX, offsetY;
    };
    static const std::vector<Entry>& table();
};

// The by-name tables of this file's classes; called from registerFrontEnd().
void reflectMenuCharacter();
