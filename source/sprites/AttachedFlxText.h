#pragma once
// A text field that follows another sprite, copying its angle and alpha (never its visibility). The sprite
// is held weakly: once it is gone or destroyed nothing is copied.
#include <memory>
#include <string>

#include "platform/text/FlxText.h"

class AttachedFlxText : public FlxText {
public:
    explicit AttachedFlxText(double x = 0, double y = 0, double fieldWidth = 0, const std::string& text = "",
                             int size = 8, bool embeddedFont = true);
    const char* className() const override { return "AttachedFlxText"; }

    std::weak_ptr<FlxSprite> sprTracker;
    double xAdd = 0;
    double yAdd = 0;

    void update(double elapsed) override;
};

// The by-name tables of this file's classes; called from registerSprites().
void reflectAttachedFlxText();
