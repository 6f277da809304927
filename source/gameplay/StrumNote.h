#pragma once
// A receptor: the fixed arrow a lane's notes scroll to. It shows "static", "pressed" or "confirm", and after
// a timed flash (resetAnim) falls back to "static" by itself.
#include <memory>
#include <string>

#include "platform/display/FlxSprite.h"
#include "sprites/ColorSwap.h"

class StrumNote : public FlxSprite {
public:
    StrumNote(double x, double y, int32_t leData);
    const char* className() const override { return "StrumNote"; }

    std::shared_ptr<ColorSwap> colorSwap;
    // Seconds until "static"; 0 means no timer.
    double resetAnim = 0;
    int32_t noteData = 0;

    void playAnim(const std::string& anim, bool force = false);
    void update(double elapsed) override;
};

using StrumNotePtr = std::shared_ptr<StrumNote>;

void reflectStrumNote();
