#pragma once
// A box with a caption. A click on the box or the caption toggles `checked`, calls `callback`, then
// broadcasts "click_check_box" (data: checked). Writing `checked` from code is silent.
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/FlxUI.h"
#include "platform/ui/FlxUI9SliceSprite.h"
#include "platform/ui/FlxUIText.h"

class FlxUICheckBox : public FlxUIGroup {
public:
    static constexpr const char* CLICK_EVENT = "click_check_box";

    // box and check are accepted for the framework's signature; the skin is the widget set's own.
    FlxUICheckBox(double x = 0, double y = 0, const std::string& box = "", const std::string& check = "",
                  const std::string& label = "", int labelWidth = 100);
    const char* className() const override { return "flixel.addons.ui.FlxUICheckBox"; }

    bool checked = false;
    std::function<void()> callback;

    FlxUIText* getLabel() const { return label_.get(); }

    void update(double elapsed) override;
    void draw() override;
    void destroy() override;

    std::shared_ptr<FlxUI9SliceSprite> box;
    std::shared_ptr<FlxSprite> mark;

private:
    bool over() const;
    std::shared_ptr<FlxUIText> label_;
    bool pressedHere_ = false;
};
