/*
 * Builds its glyphs at once through Alphabet's constructor and then follows the tracked sprite
 * frame by frame.
 */
#include "sprites/AttachedText.h"

#include "platform/reflect/Builder.h"

AttachedText::AttachedText(const std::string& text, double ox, double oy, bool bold)
    : Alphabet(0, 0, text, bold, false, 0.05, 1) {
    // Must stay false while tracking: Alphabet::update runs after the position is set and would
    // ease the label away toward a menu row.
    isMenuItem = false;
    offsetX = ox;
    offsetY = oy;
}

// Follows first, so the glyphs are in place before they animate.
void AttachedText::update(double elapsed) {
    auto tracker = sprTracker.lock();
    if (tracker && !tracker->destroyed()) setPosition(tracker->x + offsetX, tracker->y + offsetY);
    Alphabet::update(elapsed);
}

void reflectAttachedText() {
    REFLECT_CLASS(AttachedText, "AttachedText", Alphabet)
        .field("offsetX", &AttachedText::offsetX)
        .field("offsetY", &AttachedText::offsetY)
        .field("sprTracker", &AttachedText::sprTracker, NullWrite::StoreNull)
        .field("isAlt", &AttachedText::isAlt);
}
