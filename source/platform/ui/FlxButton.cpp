/*
 * Builds a button's skin as one sheet of three equal frames, stacked in status order, and turns
 * the pointer's state into a status and the onDown and onUp calls. loadGraphicSlice9 records a
 * source region for each look and rebuildSkin composes the sheet from them, so a later resize
 * starts from the source pictures and not from scaled pixels. update settles the status and shows
 * its frame; draw then places the label by that same status and draws it over the skin.
 */
#include "platform/ui/FlxButton.h"

#include <algorithm>
#include <cstring>

#include "platform/app/FlxG.h"
#include "platform/display/FlxGraphic.h"
#include "platform/input/MouseManager.h"
#include "platform/ui/FlxUI9SliceSprite.h"

FlxTypedButton::FlxTypedButton(double x, double y) : FlxSprite(x, y) {}

void FlxTypedButton::loadGraphicSlice9(const std::vector<std::string>& assets, int w, int h,
                                       const std::vector<std::array<int, 4>>& slices, int, int, bool,
                                       int srcW, int srcH) {
    for (int i = 0; i < 3; ++i) {
        Look& look = looks_[static_cast<size_t>(i)];
        bool one = assets.size() <= 1;
        // With fewer pictures than looks the last one repeats: given two, looks 1 and 2 both use
        // index 1.
        std::string id = assets.empty()
                             ? ""
                             : assets[one ? 0 : std::min<size_t>(static_cast<size_t>(i), assets.size() - 1)];
        look.source = id.empty() ? nullptr : FlxUISlice::load(id);
        look.slice = slices.empty() ? std::array<int, 4>{0, 0, 0, 0}
                                    : slices[std::min<size_t>(static_cast<size_t>(i), slices.size() - 1)];
        int iw = look.source ? look.source->width : 0, ih = look.source ? look.source->height : 0;
        look.sx = look.sy = 0;
        look.sw = iw;
        look.sh = ih;
        if (one && srcW > 0 && srcH > 0) {
            // One picture holding the three looks, stacked down or across.
            look.sw = srcW;
            look.sh = srcH;
            // With srcH 18, a picture 54 high gives sy 0, 18 and 36. One too small for three
            // frames either way leaves the looks sharing the region at 0, 0.
            if (ih >= 3 * srcH)
                look.sy = i * srcH;
            else if (iw >= 3 * srcW)
                look.sx = i * srcW;
        }
    }
    rebuildSkin(w, h);
}

void FlxTypedButton::rebuildSkin(int w, int h) {
    w = std::max(1, w);
    h = std::max(1, h);
    auto sheet = std::make_shared<BitmapData>(w, h * 3, true, 0);
    for (size_t i = 0; i < 3; ++i) {
        const Look& l = looks_[i];
        auto part = FlxUISlice::compose(l.source, l.sx, l.sy, l.sw, l.sh, l.slice, w, h);
        // Look i starts i * w * h pixels into the sheet at four bytes a pixel, so at 80 x 20 look
        // 1 starts at byte 6400. The copy fits because compose returns exactly w x h.
        std::memcpy(&sheet->pixels[i * static_cast<size_t>(w) * h * 4], part->pixels.data(),
                    part->pixels.size());
    }
    auto g = FlxGraphic::fromBitmapData(sheet, true, "", false);
    setFrames(FlxTileFrames::fromGraphic(g, w, h));
    showFrame(std::clamp(status, 0, 2));
    // The hitbox is the size of one look, not of the sheet, which is three times as tall.
    width = w;
    height = h;
}

void FlxTypedButton::resize(double w, double h) {
    rebuildSkin(static_cast<int>(w), static_cast<int>(h));
}

void FlxTypedButton::updateStatus() {
    auto& m = FlxG::mouse;
    // A widget holding the forced focus makes this false for buttons under it, so they neither
    // highlight nor take the press.
    bool over = visible && FlxUIPointer::overlaps(*this) && !FlxUI::pointerBlocked(asWidget());
    if (m.justPressed && over) {
        pressedHere_ = true;
        status = PRESSED;
        if (onDown) onDown();
        return;
    }
    if (m.justReleased) {
        // The click is decided and the press forgotten before onUp runs, so the callback finds the
        // button already released.
        bool click = pressedHere_ && over;
        pressedHere_ = false;
        status = over ? HIGHLIGHT : NORMAL;
        if (click && onUp) onUp();
        return;
    }
    // Catches a release that went unseen, for example while skipButtonUpdate was set. Otherwise a
    // later press elsewhere, released over this button, would count as a click.
    if (!m.pressed) pressedHere_ = false;
    status = over ? (pressedHere_ ? PRESSED : HIGHLIGHT) : NORMAL;
}

void FlxTypedButton::update(double elapsed) {
    FlxSprite::update(elapsed);
    if (!skipButtonUpdate) updateStatus();
    if (numFrames() >= 3) showFrame(std::clamp(status, 0, 2));
}

void FlxTypedButton::placeLabel() {
    FlxSprite* l = labelSprite();
    if (!l) return;
    const FlxPoint& o = labelOffsets[static_cast<size_t>(std::clamp(status, 0, 2))];
    l->x = x + o.x;
    l->y = y + o.y;
}

void FlxTypedButton::draw() {
    FlxSprite::draw();
    FlxSprite* l = labelSprite();
    if (!l || !l->visible) return;
    // Placing at draw time lets the label follow a move made after update. The cameras, scroll
    // factor and alpha are copied below for the same reason, so values set on the label itself are
    // overwritten.
    placeLabel();
    l->cameras = cameras;
    l->scrollFactor = scrollFactor;
    l->setAlpha(alpha);
    l->draw();
}

void FlxTypedButton::destroy() {
    if (destroyed()) return;
    // The label is in no group that would destroy it, so the button does. The check above makes a
    // second call harmless to both.
    if (auto* l = labelSprite()) l->destroy();
    onUp = nullptr;
    onDown = nullptr;
    FlxSprite::destroy();
}

FlxButton::FlxButton(double x, double y, const std::string& text, std::function<void()> onClick)
    : FlxTypedButton(x, y) {
    onUp = std::move(onClick);
    label = std::make_shared<FlxText>(x, y, 80, text, 8);
    label->setFormat("", 8, 0xFF333333, FlxTextAlign::CENTER);
    // The pressed look puts the label one pixel lower, 4 against 3, so it moves with the press.
    labelOffsets = {FlxPoint(-1, 3), FlxPoint(-1, 3), FlxPoint(-1, 4)};
    loadGraphicSlice9({FlxUIAssets::IMG_BUTTON_THIN()}, 80, 20, {{6, 6, 11, 11}}, 0, -1, false, 18, 18);
}

void FlxButton::resize(double w, double h) {
    FlxTypedButton::resize(w, h);
    // The field must span the new width, or the centred text would stay centred on the old one.
    if (label) label->setFieldWidth(static_cast<int>(w));
}

// Needs a label: draw calls this only after checking for one. The button's update does not reach
// the label, so it is updated here, with no time passing.
void FlxButton::placeLabel() {
    label->update(0);
    FlxTypedButton::placeLabel();
}

FlxUIButton::FlxUIButton(double x, double y, const std::string& text, std::function<void()> onClick)
    : FlxButton(x, y, text, std::move(onClick)) {
    autoCenterLabel();
}

void FlxUIButton::autoCenterLabel() {
    if (!label) return;
    // The text is laid out first so that its height is current. A label 12 high on a button 20
    // high gets offset 4, and 5 when pressed. The offsets stay until the next call, so a new
    // height or text size needs another.
    label->updateText();
    double y = (height - label->height) / 2;
    for (auto& o : labelOffsets)
        o.set(0, y);
    labelOffsets[PRESSED].y += 1;
}

void FlxUIButton::placeLabel() {
    // Set on each draw, so a colour given to the label directly does not last; change the three
    // colour fields instead.
    label->setColor(status == PRESSED ? down_color : status == HIGHLIGHT ? over_color : up_color);
    FlxButton::placeLabel();
}

bool FlxUIButton::containsPointer() const {
    return exists && visible && FlxUIPointer::overlaps(*this);
}

FlxUISpriteButton::FlxUISpriteButton(double x, double y, std::shared_ptr<FlxSprite> asset,
                                     std::function<void()> onClick)
    : FlxTypedButton(x, y), label(std::move(asset)) {
    onUp = std::move(onClick);
    loadGraphicSlice9({FlxUIAssets::IMG_BUTTON_THIN()}, 80, 20, {{6, 6, 11, 11}}, 0, -1, false, 18, 18);
}

void FlxUISpriteButton::placeLabel() {
    if (!label) return;
    const FlxPoint& o = labelOffsets[static_cast<size_t>(std::clamp(status, 0, 2))];
    // Centres on the frame, not the hitbox: a picture 16 wide on an 80 wide skin starts 32 in.
    label->x = x + (frameWidth - label->width) / 2 + o.x;
    label->y = y + (frameHeight - label->height) / 2 + o.y;
    label->offset = offset;
}

bool FlxUISpriteButton::containsPointer() const {
    return exists && visible && FlxUIPointer::overlaps(*this);
}
