/*
 * Counts a shown message down from SHOWN_SECONDS in update and hides it at zero; show restarts the
 * count at full alpha.
 */
#include "editors/EditorNotice.h"

#include <algorithm>

#include "core/Paths.h"
#include "platform/display/FlxColor.h"

namespace {
constexpr double FADE_SECONDS = 0.5;
}

EditorNotice::EditorNotice(double x, double y, double width, const std::string& alignment)
    : FlxText(x, y, width, "", 16) {
    setFormat(Paths::font("vcr.ttf"), 16, 0xFFFF4040, alignment, FlxTextBorderStyle::OUTLINE,
              FlxColor::BLACK);
    setBorderSize(1.5);
    scrollFactor.set(0, 0);
    visible = false;
}

void EditorNotice::show(const std::string& message) {
    setText(message);
    setAlpha(1);
    visible = true;
    timeLeft = SHOWN_SECONDS;
}

void EditorNotice::update(double elapsed) {
    FlxText::update(elapsed);
    if (!visible) return;
    timeLeft -= elapsed;
    if (timeLeft <= 0) {
        visible = false;
        return;
    }
    // Stays opaque until the last FADE_SECONDS, then falls linearly: with 0.25 s left, 0.25 / 0.5
    // gives alpha 0.5.
    setAlpha(std::min(1.0, timeLeft / FADE_SECONDS));
}
