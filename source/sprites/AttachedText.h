#pragma once
// A bitmap-font label that follows another sprite at fixed offsets. The sprite is held weakly: once it is
// gone or destroyed the label stays where it is.
#include <memory>
#include <string>

#include "sprites/Alphabet.h"

class AttachedText : public Alphabet {
public:
    explicit AttachedText(const std::string& text = "", double offsetX = 0, double offsetY = 0,
                          bool bold = false);
    const char* className() const override { return "AttachedText"; }

    double offsetX = 0;
    double offsetY = 0;
    std::weak_ptr<FlxSprite> sprTracker;
    // The owner's mark; not read here.
    bool isAlt = false;

    void update(double elapsed) override;
};

// The by-name tables of this file's classes; called from registerSprites().
void reflectAttachedText();
