#pragma once
// The burst over a player receptor after a best-grade hit or a hurt note. Splashes are recycled: one kills
// itself when its animation ends and waits in the group to be revived.
#include <memory>
#include <optional>
#include <string>

#include "platform/display/FlxSprite.h"
#include "sprites/ColorSwap.h"

class NoteSplash : public FlxSprite {
public:
    explicit NoteSplash(double x = 0, double y = 0, int32_t note = 0);
    const char* className() const override { return "NoteSplash"; }

    std::shared_ptr<ColorSwap> colorSwap;
    std::optional<std::string> idleAnim; // scripts only
    // The note type whose sheet is loaded now.
    int32_t lastNoteType = -1;

    void loadAnims(const std::string& skin);
    void setupNoteSplash(double x, double y, int32_t note = 0, int32_t noteType = 0);
    void update(double elapsed) override;
};

using NoteSplashPtr = std::shared_ptr<NoteSplash>;

void reflectNoteSplash();
