#pragma once
// The on/off box of a preference row: it plays its checking animation when turned on and follows its row.
#include <memory>

#include "platform/display/FlxSprite.h"

class CheckboxThingie : public FlxSprite {
public:
    CheckboxThingie(double x = 0, double y = 0, bool checked = false);
    const char* className() const override { return "CheckboxThingie"; }

    // The row it follows; held weakly, so a row that goes away leaves the box where it is.
    std::weak_ptr<FlxSprite> sprTracker;

    bool daValue() const { return daValue_; }
    // Turning on replays the checking animation unless it already shows; turning off shows the empty box.
    bool set_daValue(bool value);

    void update(double elapsed) override;

private:
    bool daValue_ = false;
};

void reflectCheckboxThingie();
