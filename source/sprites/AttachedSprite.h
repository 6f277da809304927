#pragma once
// A still image or one-animation sprite that follows another sprite, copying its scroll factor and, as
// asked, its angle, alpha and visibility. The sprite is held weakly: once it is gone or destroyed nothing
// is copied.
#include <memory>
#include <optional>
#include <string>

#include "platform/display/FlxSprite.h"

class AttachedSprite : public FlxSprite {
public:
    // With anim: the sheet `file` (from `library`) playing `anim` as "idle"; without: the still image.
    explicit AttachedSprite(const std::string& file, const std::optional<std::string>& anim = std::nullopt,
                            const std::optional<std::string>& library = std::nullopt, bool loop = false);
    const char* className() const override { return "AttachedSprite"; }

    std::weak_ptr<FlxSprite> sprTracker;
    double xAdd = 0;
    double yAdd = 0;
    double angleAdd = 0;
    double alphaAdd = 0;
    bool copyAngle = true;
    bool copyAlpha = true;
    bool copyVisible = false;

    void update(double elapsed) override;
};

// The by-name tables of this file's classes; called from registerSprites().
void reflectAttachedSprite();
