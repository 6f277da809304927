// Text fields, bars and typed text. Text, size, font, alignment and width go through setters that re-lay
// the text.
#include "platform/Registrations.h"
#include "platform/reflect/Builder.h"
#include "platform/sound/FlxSound.h"
#include "platform/text/FlxBar.h"
#include "platform/text/FlxText.h"
#include "platform/text/FlxTypeText.h"

// Each property pairs a getter lambda with the setter a reflected write goes through, while a
// field binds the member itself, so writing it runs no setter.
void reflectText() {
    // borderSize goes through setBorderSize, but borderColor, borderQuality, wordWrap and autoSize
    // are plain members: a reflected write only stores the value and triggers no layout or redraw
    // by itself. A member that must refresh the text when written belongs under property, not
    // field.
    REFLECT_CLASS(FlxText, "flixel.text.FlxText", FlxSprite)
        .property(
            "text", [](const FlxText& t) { return t.text; }, &FlxText::setText)
        .property(
            "size", [](const FlxText& t) { return t.size; }, &FlxText::setSize)
        .property(
            "font", [](const FlxText& t) { return t.font; }, &FlxText::setFont)
        .property(
            "alignment", [](const FlxText& t) { return t.alignment; }, &FlxText::setAlignment)
        .property(
            "fieldWidth", [](const FlxText& t) { return t.fieldWidth; }, &FlxText::setFieldWidth)
        .field("wordWrap", &FlxText::wordWrap)
        .field("autoSize", &FlxText::autoSize)
        .property(
            "borderSize", [](const FlxText& t) { return t.borderSize; }, &FlxText::setBorderSize)
        .field("borderColor", &FlxText::borderColor)
        .field("borderQuality", &FlxText::borderQuality)
        .instantiable();

    // Bars: value and percent go through their setters, which keep the two in step and redraw the fill.
    REFLECT_CLASS(FlxBar, "flixel.ui.FlxBar", FlxSprite)
        .property(
            "percent", [](const FlxBar& b) { return b.percent; }, &FlxBar::setPercent)
        .property(
            "value", [](const FlxBar& b) { return b.value; }, &FlxBar::setValue)
        .readOnly("min", &FlxBar::min)
        .readOnly("max", &FlxBar::max)
        .field("numDivisions", &FlxBar::numDivisions)
        .readOnly("barWidth", &FlxBar::barWidth)
        .readOnly("barHeight", &FlxBar::barHeight)
        .method("setRange", &FlxBar::setRange)
        .instantiable();

    // FlxText is given as the parent class, so only what typing adds is listed here. delay, paused
    // and sounds can be written directly, while typing is exposed for reading only; a script ends
    // the typing through skip, not by setting the flag.
    REFLECT_CLASS(FlxTypeText, "flixel.addons.text.FlxTypeText", FlxText)
        .field("delay", &FlxTypeText::delay)
        .field("paused", &FlxTypeText::paused)
        .field("sounds", &FlxTypeText::sounds)
        .readOnly("typing", &FlxTypeText::typing)
        .method("skip", &FlxTypeText::skip)
        .instantiable();
}
