/*
 * Samples a target sprite every few updates and replays the samples on a set of ghost sprites.
 * update puts the newest record in front, trims the list, adds ghosts until each record has one,
 * then writes record i to ghost i, so a pose moves from ghost to ghost as it ages. The target is
 * held weakly: once it is gone, recording stops while the existing ghosts go on updating.
 */
#include "platform/display/FlxTrail.h"

#include <algorithm>

FlxTrail::FlxTrail(std::shared_ptr<FlxSprite> t, const FlxGraphicAsset& graphic, int length, int d,
                   double alpha, double df)
    : target(t), trailLength(std::max(0, length)), delay(std::max(0, d)), alphaStart(alpha), diff(df),
      graphic_(graphic) {}

void FlxTrail::resetTrail() {
    records_.clear();
    for (auto& g : ghosts_)
        remove(g, true);
    ghosts_.clear();
    counter_ = 0;
}

void FlxTrail::update(double elapsed) {
    auto t = target.lock();
    // The counter moves only while the target lives. A delay of 3 records on the third update,
    // then the sixth; 0 and 1 both record on every update.
    if (t && !t->destroyed() && ++counter_ >= delay) {
        counter_ = 0;
        records_.insert(records_.begin(), Record{t->x, t->y, t->angle, t->scale, t->origin, t->offset,
                                                 t->flipX, t->flipY, t->animation.frameIndex()});
        if (static_cast<int>(records_.size()) > trailLength)
            records_.resize(static_cast<size_t>(trailLength));
        while (ghosts_.size() < records_.size()) {
            auto g = std::make_shared<FlxSprite>();
            if (!graphic_.empty())
                g->loadGraphic(graphic_);
            else
                g->setFrames(t->frames());
            g->antialiasing = t->antialiasing;
            g->scrollFactor.copyFrom(t->scrollFactor);
            ghosts_.push_back(g);
            // Ghosts go under what is already in the trail, oldest at the bottom.
            insert(0, g);
        }
        for (size_t i = 0; i < records_.size(); ++i) {
            auto& g = *ghosts_[i];
            const Record& r = records_[i];
            g.x = r.x;
            g.y = r.y;
            g.angle = r.angle;
            g.scale.copyFrom(r.scale);
            g.origin.copyFrom(r.origin);
            g.offset.copyFrom(r.offset);
            g.flipX = r.flipX;
            g.flipY = r.flipY;
            if (graphic_.empty()) {
                if (g.frames() != t->frames()) g.setFrames(t->frames());
                g.animation.setFrameIndex(r.frameIndex);
            }
            // With 0.4 and 0.05, ghost 0 gets 0.4 and ghost 2 gets 0.3; ghost 9 would get -0.05,
            // which setAlpha clamps to 0.
            g.setAlpha(alphaStart - static_cast<double>(i) * diff);
        }
    }
    FlxTypedGroup<FlxSprite>::update(elapsed);
}

void FlxTrail::destroy() {
    if (destroyed_) return;
    records_.clear();
    ghosts_.clear();
    FlxTypedGroup<FlxSprite>::destroy();
}
