#pragma once
// Buttons: a skin with three looks (normal, highlight, pressed) and a label. A button fires onUp when the
// left button is released over it after being pressed over it; a press that starts or ends elsewhere
// fires nothing. FlxButton is the framework's labelled button, FlxUIButton the widget form with nine-slice
// skins and per-state label colours, FlxUISpriteButton a widget button whose label is a picture.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/FlxSprite.h"
#include "platform/text/FlxText.h"
#include "platform/ui/FlxUI.h"

class FlxTypedButton : public FlxSprite {
public:
    static constexpr int NORMAL = 0, HIGHLIGHT = 1, PRESSED = 2;

    explicit FlxTypedButton(double x = 0, double y = 0);
    const char* className() const override { return "flixel.ui.FlxTypedButton"; }

    int status = NORMAL;
    std::function<void()> onUp;   // the click
    std::function<void()> onDown; // the press
    // Where the label sits for each look, relative to the button.
    std::array<FlxPoint, 3> labelOffsets;
    // True: the button ignores the pointer (its owner drives it).
    bool skipButtonUpdate = false;

    // The skin: the three looks of w x h, made from one region each of the given pictures around their
    // grids (one picture cut into three frames of srcW x srcH when only one is given).
    void loadGraphicSlice9(const std::vector<std::string>& assets, int w, int h,
                           const std::vector<std::array<int, 4>>& slices, int tile = 0, int resize = -1,
                           bool isToggle = false, int srcW = 0, int srcH = 0);
    // Recomposes the skin at a new size; the hitbox follows.
    virtual void resize(double w, double h);

    void update(double elapsed) override;
    void draw() override;
    void destroy() override;

protected:
    virtual FlxSprite* labelSprite() const = 0;
    // Places the label for the current look before it is drawn.
    virtual void placeLabel();
    // The widget this button is, for the forced focus; null for plain buttons.
    virtual const IFlxUIWidget* asWidget() const { return nullptr; }
    void rebuildSkin(int w, int h);

private:
    void updateStatus();
    struct Look {
        std::shared_ptr<BitmapData> source;
        int sx = 0, sy = 0, sw = 0, sh = 0;
        std::array<int, 4> slice{0, 0, 0, 0};
    };
    std::array<Look, 3> looks_;
    bool pressedHere_ = false;
};

class FlxButton : public FlxTypedButton {
public:
    // 80 x 20 with the default skin; the label is centred text of size 8.
    FlxButton(double x = 0, double y = 0, const std::string& text = "",
              std::function<void()> onClick = nullptr);
    const char* className() const override { return "flixel.ui.FlxButton"; }

    std::shared_ptr<FlxText> label;

    void resize(double w, double h) override;

protected:
    FlxSprite* labelSprite() const override { return label.get(); }
    void placeLabel() override;
};

class FlxUIButton : public FlxButton, public IFlxUIWidget {
public:
    FlxUIButton(double x = 0, double y = 0, const std::string& text = "",
                std::function<void()> onClick = nullptr);
    const char* className() const override { return "flixel.addons.ui.FlxUIButton"; }

    // Label colours of the three looks.
    uint32_t up_color = 0xFF333333;
    uint32_t over_color = 0xFF333333;
    uint32_t down_color = 0xFF333333;

    // Centres the label vertically in every look (the field spans the width, its alignment does the rest).
    void autoCenterLabel();
    bool containsPointer() const override;

protected:
    const IFlxUIWidget* asWidget() const override { return this; }
    void placeLabel() override;
};

class FlxUISpriteButton : public FlxTypedButton, public IFlxUIWidget {
public:
    FlxUISpriteButton(double x = 0, double y = 0, std::shared_ptr<FlxSprite> asset = nullptr,
                      std::function<void()> onClick = nullptr);
    const char* className() const override { return "flixel.addons.ui.FlxUISpriteButton"; }

    // The picture, centred on the skin's frame and moved by the button's draw offset.
    std::shared_ptr<FlxSprite> label;
    bool containsPointer() const override;

protected:
    FlxSprite* labelSprite() const override { return label.get(); }
    const IFlxUIWidget* asWidget() const override { return this; }
    void placeLabel() override;
};
