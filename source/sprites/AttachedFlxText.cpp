/*
 * Runs the text field's own update, then moves it to the tracked sprite's position plus an offset.
 */
#include "sprites/AttachedFlxText.h"

#include "platform/reflect/Builder.h"

AttachedFlxText::AttachedFlxText(double x, double y, double fieldWidth, const std::string& text, int size,
                                 bool embeddedFont)
    : FlxText(x, y, fieldWidth, text, size, embeddedFont) {}

void AttachedFlxText::update(double elapsed) {
    FlxText::update(elapsed);
    auto tracker = sprTracker.lock();
    // With no live tracker the text keeps the position, angle and alpha it last had.
    if (!tracker || tracker->destroyed()) return;
    // Comes after the base update, so the tracker's values win over any movement made there.
    setPosition(tracker->x + xAdd, tracker->y + yAdd);
    setAngle(tracker->angle);
    setAlpha(tracker->alpha);
}

void reflectAttachedFlxText() {
    REFLECT_CLASS(AttachedFlxText, "AttachedFlxText", FlxText)
        .field("sprTracker", &AttachedFlxText::sprTracker, NullWrite::StoreNull)
        .field("xAdd", &AttachedFlxText::xAdd)
        .field("yAdd", &AttachedFlxText::yAdd);
}
