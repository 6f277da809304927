#pragma once
// A character's two-frame icon (normal, losing) from images/icons/icon-<name>.png, the face icon when there
// is none. It can follow a tracked sprite, which it holds weakly: a tracker that goes away or is destroyed
// is no longer followed.
#include <memory>
#include <string>
#include <vector>

#include "platform/display/FlxSprite.h"

class HealthIcon : public FlxSprite {
public:
    explicit HealthIcon(const std::string& character = "bf", bool isPlayer = false);
    const char* className() const override { return "HealthIcon"; }

    std::weak_ptr<FlxSprite> sprTracker;
    bool isOldIcon = false;
    // The player's icon is drawn mirrored.
    bool isPlayer = false;
    // The name of the icon loaded now ("char" by name).
    std::string char_;
    // Icons drawn without smoothing.
    std::vector<std::string> noAntialiasing{"bf-pixel", "senpai", "spirit"};

    // Loads the icon unless it is the one shown already.
    void changeIcon(const std::string& character);
    void swapOldIcon();
    std::string getCharacter() const { return char_; }

    void update(double elapsed) override;
};

// The by-name tables of this file's classes; called from registerSprites().
void reflectHealthIcon();
