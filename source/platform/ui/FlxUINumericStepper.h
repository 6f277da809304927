#pragma once
// A number with "+" and "-" buttons. A click steps the value by stepSize, clamps it to [min, max] and
// broadcasts "change_numeric_stepper" (data: the value). setValue clamps and is silent. The value is kept
// as set; only the shown text is rounded to `decimals` places (1.10 with one decimal shows "1.1", 2.0 "2").
#include <memory>
#include <string>

#include "platform/ui/FlxButton.h"
#include "platform/ui/FlxUI.h"
#include "platform/ui/FlxUI9SliceSprite.h"
#include "platform/ui/FlxUIText.h"

class FlxUINumericStepper : public FlxUIGroup {
public:
    static constexpr const char* CHANGE_EVENT = "change_numeric_stepper";

    FlxUINumericStepper(double x = 0, double y = 0, double stepSize = 1, double defaultValue = 0,
                        double min = -999, double max = 999, int decimals = 0);
    const char* className() const override { return "flixel.addons.ui.FlxUINumericStepper"; }

    double stepSize = 1;
    double min = -999;
    double max = 999;
    int decimals = 0;

    double value() const { return value_; }
    void setValue(double v);

    std::shared_ptr<FlxUI9SliceSprite> back;
    std::shared_ptr<FlxUIText> text_field;
    std::shared_ptr<FlxUIButton> button_plus;
    std::shared_ptr<FlxUIButton> button_minus;

private:
    void step(double delta);
    double value_ = 0;
};
