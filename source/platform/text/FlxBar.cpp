/*
 * Draws a value as a bar from stacked sprites: the bar's own graphic, an inner background and a
 * clipped fill. Values pass through setValue, which keeps value and percent in step with the
 * range. Each update pulls the getter through updateBar; draw then copies the bar's placement onto
 * the parts and clips the fill by fillFraction.
 */
#include "platform/text/FlxBar.h"

#include <algorithm>
#include <cmath>

FlxBar::FlxBar(double x_, double y_, FlxBarFillDirection dir, int w, int h, std::function<double()> getter,
               const std::string& variable, double mn, double mx, bool showBorder)
    : FlxSprite(x_, y_), fillDirection(dir), valueGetter(std::move(getter)), parentVariable(variable),
      barWidth(std::max(1, w)), barHeight(std::max(1, h)) {
    // The range comes first, because updateBar clamps the getter's value against it.
    setRange(mn, mx);
    createFilledBar(emptyColor_, fillColor_, showBorder, borderColor_);
    updateBar();
}

void FlxBar::createFilledBar(uint32_t empty, uint32_t fill, bool showBorder, uint32_t border) {
    emptyColor_ = empty;
    fillColor_ = fill;
    border_ = showBorder;
    borderColor_ = border;
    // With a border, this graphic shows as a one-pixel frame around the inner part; without one,
    // it is the empty background itself.
    makeGraphic(barWidth, barHeight, showBorder ? border : empty);
    int inset = showBorder ? 1 : 0;
    inner_ = std::make_shared<FlxSprite>();
    inner_->makeGraphic(std::max(1, barWidth - 2 * inset), std::max(1, barHeight - 2 * inset), empty);
    fill_ = std::make_shared<FlxSprite>();
    fill_->makeGraphic(std::max(1, barWidth - 2 * inset), std::max(1, barHeight - 2 * inset), fill);
}

void FlxBar::setRange(double mn, double mx) {
    // Reversed bounds are swapped, since std::clamp needs its low bound no higher than its high
    // one.
    min = std::min(mn, mx);
    max = std::max(mn, mx);
    setValue(value);
}

void FlxBar::setValue(double v) {
    // NaN would pass through std::clamp unchanged, so it becomes min.
    value = std::isnan(v) ? min : std::clamp(v, min, max);
    percent = max > min ? (value - min) / (max - min) * 100 : 0;
}

void FlxBar::setPercent(double p) {
    // In a range of 50 to 150, 25 percent gives 75. With a getter set, the next updateBar replaces
    // it.
    setValue(min + std::clamp(p, 0.0, 100.0) / 100 * (max - min));
}

void FlxBar::updateBar() {
    if (valueGetter)
        setValue(valueGetter());
    else
        setValue(value);
}

double FlxBar::fillFraction() const {
    double f = max > min ? (value - min) / (max - min) : 0;
    f = std::clamp(f, 0.0, 1.0);
    // Rounds down: 0.37 with 10 divisions gives 0.3, so the bar looks full only at max.
    if (numDivisions > 0) f = std::floor(f * numDivisions) / numDivisions;
    return f;
}

void FlxBar::update(double elapsed) {
    updateBar();
    FlxSprite::update(elapsed);
}

void FlxBar::draw() {
    FlxSprite::draw();
    if (!fill_ || !inner_) return;
    double inset = border_ ? 1 : 0;
    // The parts follow the bar's placement; their own positions are offsets inside it.
    for (auto* part : {inner_.get(), fill_.get()}) {
        part->x = x + inset;
        part->y = y + inset;
        part->offset.copyFrom(offset);
        part->scale.copyFrom(scale);
        // Takes back the inset added to the position, so the parts scale and turn about the same
        // point as the bar.
        part->origin.set(origin.x - inset, origin.y - inset);
        part->angle = angle;
        part->alpha = alpha;
        part->scrollFactor.copyFrom(scrollFactor);
        part->cameras = drawCameras();
        part->antialiasing = antialiasing;
        part->shader = shader;
    }
    if (border_) inner_->draw();
    double f = fillFraction();
    if (f <= 0) return;
    double w = fill_->frameWidth, h = fill_->frameHeight;
    switch (fillDirection) {
    case FlxBarFillDirection::LEFT_TO_RIGHT:
        fill_->clipRect = FlxRect(0, 0, w * f, h);
        break;
    case FlxBarFillDirection::RIGHT_TO_LEFT:
        // The clip keeps the right end: with w 98 and f 0.25 it starts at 73.5 and is 24.5 wide.
        fill_->clipRect = FlxRect(w * (1 - f), 0, w * f, h);
        break;
    case FlxBarFillDirection::TOP_TO_BOTTOM:
        fill_->clipRect = FlxRect(0, 0, w, h * f);
        break;
    case FlxBarFillDirection::BOTTOM_TO_TOP:
        fill_->clipRect = FlxRect(0, h * (1 - f), w, h * f);
        break;
    }
    fill_->draw();
}

void FlxBar::destroy() {
    if (destroyed_) return;
    fill_ = nullptr;
    inner_ = nullptr;
    valueGetter = nullptr;
    FlxSprite::destroy();
}
