#pragma once
// A bar that fills with a value, read each update from a getter and clamped to [min, max]; the fill snaps
// to whole steps of 1/numDivisions.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/display/FlxColor.h"
#include "platform/display/FlxSprite.h"

enum class FlxBarFillDirection { LEFT_TO_RIGHT, RIGHT_TO_LEFT, TOP_TO_BOTTOM, BOTTOM_TO_TOP };

class FlxBar : public FlxSprite {
public:
    // parentVariable names the bound field for scripts; valueGetter reads it.
    FlxBar(double x = 0, double y = 0, FlxBarFillDirection direction = FlxBarFillDirection::LEFT_TO_RIGHT,
           int width = 100, int height = 10, std::function<double()> valueGetter = nullptr,
           const std::string& parentVariable = "", double min = 0, double max = 100, bool showBorder = false);
    const char* className() const override { return "flixel.ui.FlxBar"; }

    FlxBarFillDirection fillDirection;
    std::function<double()> valueGetter;
    std::string parentVariable;
    double min = 0;
    double max = 100;
    double value = 0;
    // 0..100, from the value at the last update.
    double percent = 0;
    int numDivisions = 100;
    int barWidth = 0;
    int barHeight = 0;

    void createFilledBar(uint32_t empty, uint32_t fill, bool showBorder = false,
                         uint32_t border = FlxColor::WHITE);
    void setRange(double min, double max);
    void setValue(double v);
    void setPercent(double p);
    // Reads the bound value now.
    void updateBar();
    // The filled part of the bar, 0..1, after snapping.
    double fillFraction() const;

    void update(double elapsed) override;
    void draw() override;
    void destroy() override;

private:
    uint32_t emptyColor_ = 0xFF005100, fillColor_ = 0xFF00F400, borderColor_ = FlxColor::WHITE;
    bool border_ = false;
    std::shared_ptr<FlxSprite> fill_, inner_;
};
