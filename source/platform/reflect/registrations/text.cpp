// Text fields: text, size, font, alignment and width go through their setters, which re-lay the text.
#include "platform/reflect/Builder.h"
#include "platform/text/FlxText.h"

// Makes a text's fields reachable by name. `.property` pairs a read with the setter that a write
// must go through, while `.field` names a member directly. With FlxSprite as the base, names not
// declared here are looked up among the sprite's fields and methods.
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
    .field("borderSize", &FlxText::borderSize)
    .field("borderColor", &FlxText::borderColor)
    .field("borderQuality", &FlxText::borderQuality)
    .instantiable();
