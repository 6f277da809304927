/*
 * Loads a character's icon as a two-frame animation and keeps it beside a tracked sprite. The
 * constructor and swapOldIcon() both go through changeIcon(), which records the name in char_ and
 * uses it to skip a repeated load.
 */
#include "sprites/HealthIcon.h"

#include <algorithm>

#include "core/ClientPrefs.h"
#include "core/Paths.h"
#include "platform/display/FlxColor.h"
#include "platform/reflect/Builder.h"
#include "platform/util/Trace.h"

namespace {
constexpr int CELL = 150;
} // namespace

HealthIcon::HealthIcon(const std::string& character, bool player) : FlxSprite(0, 0) {
    isOldIcon = character == "bf-old";
    // Must be set before changeIcon(), which passes it to the animation as the mirroring flag.
    isPlayer = player;
    changeIcon(character);
    scrollFactor.set(0, 0);
}

void HealthIcon::changeIcon(const std::string& character) {
    if (character == char_) return;
    std::string key = "icons/icon-" + character;
    if (!Paths::fileExists("images/" + key + ".png", "IMAGE")) key = "icons/icon-face";
    loadGraphic(Paths::image(key), true, CELL, CELL);
    if (numFrames() == 0) {
        // Gameplay picks the frame on the current animation every frame, so keep one to pick from.
        trace("no icon image for ", character, "; showing an empty icon");
        makeGraphic(CELL, CELL, FlxColor::TRANSPARENT);
    } else if (numFrames() < 2) {
        trace("the icon ", key, " has one frame; its losing face is the normal one");
    }
    // Rate 0 keeps the animation from advancing by itself. An image of 300 by 150 gives the two
    // cells 0 and 1.
    animation.add(character, {0, 1}, 0, false, isPlayer);
    animation.play(character);
    // Holds the requested name even when the face icon stands in, so asking again does not reload.
    char_ = character;
    antialiasing = ClientPrefs::globalAntialiasing;
    if (std::find(noAntialiasing.begin(), noAntialiasing.end(), character) != noAntialiasing.end())
        antialiasing = false;
}

void HealthIcon::swapOldIcon() {
    // Toggles between the two bf icons whatever was shown: from another character it goes to one
    // of them, not back.
    isOldIcon = !isOldIcon;
    changeIcon(isOldIcon ? "bf-old" : "bf");
}

void HealthIcon::update(double elapsed) {
    FlxSprite::update(elapsed);
    auto tracker = sprTracker.lock();
    if (tracker && !tracker->destroyed()) setPosition(tracker->x + tracker->width + 10, tracker->y - 30);
}

void reflectHealthIcon() {
    REFLECT_CLASS(HealthIcon, "HealthIcon", FlxSprite)
        .field("sprTracker", &HealthIcon::sprTracker, NullWrite::StoreNull)
        .field("isOldIcon", &HealthIcon::isOldIcon)
        .field("isPlayer", &HealthIcon::isPlayer)
        .field("char", &HealthIcon::char_)
        .field("noAntialiasing", &HealthIcon::noAntialiasing)
        .method("changeIcon", &HealthIcon::changeIcon)
        .method("swapOldIcon", &HealthIcon::swapOldIcon)
        .method("getCharacter", &HealthIcon::getCharacter)
        .method("update", &HealthIcon::update);
}
