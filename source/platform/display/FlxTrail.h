#pragma once
// Afterimages of a sprite: every `delay` frames the target's look and place are recorded into a ring of
// `length` ghosts, ghost i drawn at alpha - i * diff behind the target.
#include <memory>
#include <vector>

#include "platform/display/FlxGroup.h"
#include "platform/display/FlxSprite.h"

class FlxTrail : public FlxTypedGroup<FlxSprite> {
public:
    FlxTrail(std::shared_ptr<FlxSprite> target, const FlxGraphicAsset& graphic = {}, int length = 10,
             int delay = 3, double alpha = 0.4, double diff = 0.05);
    const char* className() const override { return "flixel.addons.effects.FlxTrail"; }

    std::weak_ptr<FlxSprite> target;
    int trailLength;
    int delay;
    double alphaStart;
    double diff;

    int ghostCount() const { return static_cast<int>(ghosts_.size()); }
    void resetTrail();
    void update(double elapsed) override;
    void destroy() override;

private:
    struct Record {
        double x, y, angle;
        FlxPoint scale, origin, offset;
        bool flipX, flipY;
        int frameIndex;
    };
    std::vector<Record> records_; // newest first
    std::vector<std::shared_ptr<FlxSprite>> ghosts_;
    FlxGraphicAsset graphic_;
    int counter_ = 0;
};
