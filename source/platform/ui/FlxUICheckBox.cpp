/*
 * Builds a box, a tick and a caption as one group and turns a pointer press and release into a
 * toggle. update() notes on the press whether it landed on the widget and, on the release, flips
 * `checked` before it notifies. draw() derives the tick's visibility from `checked`, so code can
 * write that field without touching the sprite.
 */
#include "platform/ui/FlxUICheckBox.h"

#include "platform/app/FlxG.h"
#include "platform/display/FlxGraphic.h"
#include "platform/input/MouseManager.h"

namespace {
constexpr int BOX = 14;

std::shared_ptr<BitmapData> tick() {
    // A check mark drawn in pixels: a short stroke down-right, a long one up-right.
    auto b = std::make_shared<BitmapData>(10, 10, true, 0);
    for (int i = 0; i < 4; ++i)
        b->fillRect(1 + i, 4 + i, 2, 2, 0xFF202028);
    for (int i = 0; i < 6; ++i)
        b->fillRect(4 + i, 7 - i, 2, 2, 0xFF202028);
    return b;
}
} // namespace

FlxUICheckBox::FlxUICheckBox(double x, double y, const std::string&, const std::string&,
                             const std::string& label, int labelWidth)
    : FlxUIGroup(x, y) {
    box = std::make_shared<FlxUI9SliceSprite>(0, 0, FlxUIAssets::IMG_BOX(), FlxRect(0, 0, BOX, BOX),
                                              std::array<int, 4>{1, 1, 14, 14});
    mark = std::make_shared<FlxSprite>(2, 2);
    mark->loadGraphic(FlxGraphic::fromBitmapData(tick(), true, "", false));
    label_ = std::make_shared<FlxUIText>(BOX + 4, 1, labelWidth, label, 8);
    label_->setFormat("", 8, 0xFFFFFFFF, FlxTextAlign::LEFT);
    add(box);
    add(mark);
    add(label_);
}

bool FlxUICheckBox::over() const {
    return (FlxUIPointer::overlaps(*box) || FlxUIPointer::overlaps(*label_)) && !FlxUI::pointerBlocked(this);
}

void FlxUICheckBox::update(double elapsed) {
    FlxUIGroup::update(elapsed);
    auto& m = FlxG::mouse;
    if (m.justPressed)
        pressedHere_ = over();
    else if (m.justReleased) {
        // A press that slides off before the release, or one that began elsewhere, is no click.
        // The flag is cleared before the callback runs, and the callback already sees the new
        // `checked`.
        bool click = pressedHere_ && over();
        pressedHere_ = false;
        if (click) {
            checked = !checked;
            if (callback) callback();
            if (broadcastToFlxUI) FlxUI::event(CLICK_EVENT, this, Dynamic(checked), {});
        }
    }
}

void FlxUICheckBox::draw() {
    mark->visible = visible && checked;
    FlxUIGroup::draw();
}

void FlxUICheckBox::destroy() {
    // Releases whatever the callback captured.
    callback = nullptr;
    FlxUIGroup::destroy();
}
