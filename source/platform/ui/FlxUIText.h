#pragma once
// A text that can sit in widget groups and be told apart by name.
#include "platform/text/FlxText.h"
#include "platform/ui/FlxUI.h"

class FlxUIText : public FlxText, public IFlxUIWidget {
public:
    explicit FlxUIText(double x = 0, double y = 0, double fieldWidth = 0, const std::string& text = "",
                       int size = 8, bool embeddedFont = true)
        : FlxText(x, y, fieldWidth, text, size, embeddedFont) {}
    const char* className() const override { return "flixel.addons.ui.FlxUIText"; }
};
