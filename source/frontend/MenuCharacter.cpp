/*
 * Shows one character from a fixed table, chosen by name. changeCharacter finds the row, loads its
 * sheet, starts the idle animation and applies the row's offset. The constructor goes through the
 * same path, so a new sprite is set up like a changed one.
 */
#include "frontend/MenuCharacter.h"

#include "core/ClientPrefs.h"
#include "core/Paths.h"
#include "platform/reflect/Builder.h"

const std::vector<MenuCharacter::Entry>& MenuCharacter::table() {
    // Built on the first call and shared afterwards. Only bf has a confirm prefix.
    static const std::vector<Entry> entries = {
        {"bf", "menucharacters/Menu_BF", "M BF Idle", "M bf HEY", true, 15, -40},
        {"dad", "menucharacters/Menu_Dad", "M Dad Idle", "", false, 0, 0},
        {"gf", "menucharacters/Menu_GF", "M GF Idle", "", true, 0, -25},
        {"mom", "menucharacters/Menu_Mom", "M Mom Idle", "", true, 0, 10},
        {"parents-christmas", "menucharacters/Menu_Parents", "M Parents Idle", "", true, 110, 10},
        {"pico", "menucharacters/Menu_Pico", "M Pico Idle", "", true, 0, -120},
        {"senpai", "menucharacters/Menu_Senpai", "M Senpai Idle", "", true, 60, -70},
        {"spooky", "menucharacters/Menu_Spooky_Kids", "M Spooky Kids Idle", "", true, 0, -80},
    };
    return entries;
}

MenuCharacter::MenuCharacter(double x, const std::optional<std::string>& name) : FlxSprite(x, 0) {
    changeCharacter(name);
}

void MenuCharacter::changeCharacter(const std::optional<std::string>& name) {
    // No name means bf. Asking for the current character returns early, without reloading the
    // sheet or restarting the animation.
    std::string next = name.value_or("bf");
    if (character == next) return;
    character = next;
    antialiasing = ClientPrefs::globalAntialiasing;

    const Entry* entry = nullptr;
    for (const auto& e : table())
        if (e.name == next) entry = &e;
    if (entry) {
        // A missing sheet gives empty frames (with a trace line): the slot then shows nothing.
        setFrames(Paths::getSparrowAtlas(entry->sheet));
        animation.addByPrefix("idle", entry->idlePrefix, 24);
        if (!entry->confirmPrefix.empty()) animation.addByPrefix("confirm", entry->confirmPrefix, 24, false);
    }
    if (animation.getByName("idle")) animation.play("idle");
    updateHitbox();
    // Must come after updateHitbox, which sets its own offset; a row flagged false, such as dad,
    // keeps that one.
    if (entry && entry->hasOffset) offset.set(entry->offsetX, entry->offsetY);
}

void reflectMenuCharacter() {
    REFLECT_CLASS(MenuCharacter, "MenuCharacter", FlxSprite)
        .field("character", &MenuCharacter::character)
        .method("changeCharacter", &MenuCharacter::changeCharacter);
}
