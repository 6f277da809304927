/*
 * Lays out a right-aligned text field beside two square buttons and keeps one number behind them.
 * Both buttons call step(), which goes through setValue() and then broadcasts. setValue() does the
 * clamping and rewrites the shown text, so the constructor and calls from code share that path
 * without raising an event.
 */
#include "platform/ui/FlxUINumericStepper.h"

#include <algorithm>
#include <cmath>

#include "platform/util/Numbers.h"
#include "platform/util/StringForm.h"

namespace {
// Editor panels place steppers 60 px apart: field and both buttons fit in that.
constexpr int FIELD_W = 28, H = 16;
} // namespace

FlxUINumericStepper::FlxUINumericStepper(double x, double y, double stepSize_, double defaultValue,
                                         double min_, double max_, int decimals_)
    : FlxUIGroup(x, y), stepSize(stepSize_), min(min_), max(max_), decimals(decimals_) {
    back = std::make_shared<FlxUI9SliceSprite>(0, 0, FlxUIAssets::IMG_BOX(), FlxRect(0, 0, FIELD_W, H),
                                               std::array<int, 4>{1, 1, 14, 14});
    text_field = std::make_shared<FlxUIText>(0, 1, FIELD_W - 3, "", 8);
    text_field->setFormat("", 8, 0xFF000000, FlxTextAlign::RIGHT);
    auto makeButton = [this](const char* label, double sign) {
        // stepSize is read at click time, so a later change to the field takes effect.
        auto b = std::make_shared<FlxUIButton>(0, 0, label, [this, sign] { step(sign * stepSize); });
        b->loadGraphicSlice9({FlxUIAssets::IMG_BUTTON_THIN()}, H, H, {{6, 6, 11, 11}}, 0, -1, false, 18, 18);
        b->resize(H, H);
        b->autoCenterLabel();
        b->broadcastToFlxUI = false;
        b->uiOwner = this;
        return b;
    };
    button_plus = makeButton("+", 1);
    button_minus = makeButton("-", -1);
    button_plus->x = FIELD_W;
    button_minus->x = FIELD_W + H;
    add(back);
    add(text_field);
    add(button_plus);
    add(button_minus);
    setValue(defaultValue);
}

void FlxUINumericStepper::setValue(double v) {
    if (std::isnan(v)) v = min;
    // std::clamp needs low <= high, so swapped limits are put in order first. With limits 0 and
    // 10, stepping 9.5 by 1 gives 10.
    value_ = std::clamp(v, std::min(min, max), std::max(min, max));
    text_field->setText(floatToString(FlxMath::roundDecimal(value_, std::max(0, decimals))));
}

void FlxUINumericStepper::step(double delta) {
    setValue(value_ + delta);
    // Sent even when the clamp left the value where it was.
    if (broadcastToFlxUI) FlxUI::event(CHANGE_EVENT, this, Dynamic(value_), {});
}
