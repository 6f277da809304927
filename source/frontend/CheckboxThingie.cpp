/*
 * Sets up the box's two animations and its value, then moves it with the tracked sprite on each
 * update.
 */
#include "frontend/CheckboxThingie.h"

#include "core/ClientPrefs.h"
#include "core/Paths.h"
#include "platform/reflect/Builder.h"

CheckboxThingie::CheckboxThingie(double x, double y, bool checked) : FlxSprite(x, y) {
    setFrames(Paths::getSparrowAtlas("checkboxThingie"));
    animation.addByPrefix("static", "Check Box unselected", 24, false);
    animation.addByPrefix("checked", "Check Box selecting animation", 24, false);
    antialiasing = ClientPrefs::globalAntialiasing;
    // setGraphicSize() only changes the scale; updateHitbox() then makes width and height match
    // the smaller picture.
    setGraphicSize(static_cast<int>(0.6 * width));
    updateHitbox();
    // Goes through the setter, which plays an animation even when the value stays false, so the
    // box never starts without one.
    set_daValue(checked);
}

bool CheckboxThingie::set_daValue(bool value) {
    if (value) {
        if (animation.name() != "checked") animation.play("checked", true);
    } else {
        animation.play("static");
    }
    daValue_ = value;
    return value;
}

void CheckboxThingie::update(double elapsed) {
    // lock() yields null once the row is gone, and a destroyed row is skipped too.
    if (auto tracker = sprTracker.lock(); tracker && !tracker->destroyed())
        setPosition(tracker->x - 130, tracker->y + 30);
    FlxSprite::update(elapsed);
}

void reflectCheckboxThingie() {
    REFLECT_CLASS(CheckboxThingie, "CheckboxThingie", FlxSprite)
        .field("sprTracker", &CheckboxThingie::sprTracker, NullWrite::StoreNull)
        .property("daValue", &CheckboxThingie::daValue, &CheckboxThingie::set_daValue)
        .method("set_daValue", &CheckboxThingie::set_daValue);
}
