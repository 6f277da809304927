/*
 * Keeps a set of sprites in step with a parent sprite by comparing the parent's fields with the
 * values last handed down. The setters write a field and call sync, which pushes the differences
 * to the members, records the new values and measures the bounding box again. Position and angle
 * travel as differences, alpha as a ratio and the rest as plain values, so members keep their own
 * placement and relative fade. Adding and removing sync first, so that a sprite joins or leaves
 * against values the other members already have.
 */
#pragma once
// A sprite that holds sprites: members are placed relative to it and follow its position, angle, alpha,
// visibility, activity, cameras, scroll factor, colour and scale. Writing a field directly takes effect at
// the next add, remove, update, draw or sync(); the setters propagate at once. Its width and height are the
// members' bounding box. Not a group for by-index script access.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/display/FlxGroup.h"
#include "platform/display/FlxSprite.h"

template <typename T = FlxSprite> class FlxTypedSpriteGroup : public FlxSprite {
public:
    using Ptr = std::shared_ptr<T>;

    explicit FlxTypedSpriteGroup(double x = 0, double y = 0, int maxSize = 0)
        : FlxSprite(x, y), group(maxSize) {
        // The baseline equals the fields as constructed, so the first sync finds no difference.
        applied_ = snapshot();
    }
    const char* className() const override { return "flixel.group.FlxSpriteGroup"; }

    FlxTypedGroup<T> group;
    // A second name for the group's own list, not a copy.
    std::vector<Ptr>& members = group.members;

    int length() const { return group.length(); }

    // The member takes the group's offset, alpha, scroll factor and cameras.
    Ptr add(Ptr m) {
        // Pending moves must reach the old members before the newcomer is offset. If x was written
        // from 0 to 100 and not synced, preAdd would add 100 and the next sync another 100.
        sync();
        if (!m || group.contains(m)) return m;
        preAdd(*m);
        group.add(m);
        recomputeSize();
        return m;
    }
    Ptr insert(int pos, Ptr m) {
        sync();
        if (!m || group.contains(m)) return m;
        preAdd(*m);
        group.insert(pos, m);
        recomputeSize();
        return m;
    }
    // The inverse of add's offset; the member's cameras are cleared. Never destroys.
    Ptr remove(Ptr m, bool splice = false) {
        sync();
        if (!group.contains(m)) return m;
        // Position and cameras are undone; alpha and scroll factor stay as the group left them.
        m->x -= x;
        m->y -= y;
        m->cameras.clear();
        group.remove(m, splice);
        recomputeSize();
        return m;
    }
    void clear() { group.clear(); }

    void forEach(const std::function<void(const Ptr&)>& fn) const { group.forEach(fn); }
    void forEachAlive(const std::function<void(const Ptr&)>& fn) const { group.forEachAlive(fn); }
    void forEachExists(const std::function<void(const Ptr&)>& fn) const { group.forEachExists(fn); }
    Ptr getFirstAlive() const { return group.getFirstAlive(); }
    int countLiving() const { return group.countLiving(); }
    // fn receives the order as its first argument, as FlxSort::byY expects; -1 is
    // FlxSort::ASCENDING.
    void sort(const std::function<int(int, const Ptr&, const Ptr&)>& fn, int order = -1) {
        group.sort(fn, order);
    }

    // Applies direct field writes to the members and recomputes width and height.
    void sync() {
        // Against what was applied, field by field: nothing is copied unless it changed.
        Applied& was = applied_;
        double dx = x - was.x, dy = y - was.y, da = angle - was.angle;
        bool alphaChanged = alpha != was.alpha;
        bool camerasChanged = cameras != was.cameras;
        bool scrollChanged = !(scrollFactor == was.scrollFactor), scaleChanged = !(scale == was.scale);
        for (auto& m : members) {
            if (!m) continue;
            // Written straight to the field: a member that is itself a group passes the shift on
            // at its own next sync.
            if (dx != 0) m->x += dx;
            if (dy != 0) m->y += dy;
            if (da != 0) m->angle += da;
            // A group going from 0.5 to 1 takes a member from 0.25 to 0.5. From 0 there is no
            // ratio to form, so members take the group's alpha outright and their earlier
            // proportions are lost.
            if (alphaChanged) m->setAlpha(was.alpha == 0 ? alpha : m->alpha * (alpha / was.alpha));
            if (visible != was.visible) m->setVisible(visible);
            if (active != was.active) m->setActive(active);
            if (exists != was.exists) m->setExists(exists);
            if (camerasChanged) m->setCameras(cameras);
            if (scrollChanged) m->setScrollFactor(scrollFactor.x, scrollFactor.y);
            if (color != was.color) m->setColor(color);
            if (scaleChanged) m->scale.copyFrom(scale);
        }
        // Recorded after the loop, because each member has to be compared with the same old
        // values.
        was.x = x, was.y = y, was.angle = angle, was.alpha = alpha;
        was.visible = visible, was.active = active, was.exists = exists;
        if (camerasChanged) was.cameras = cameras;
        was.scrollFactor = scrollFactor, was.scale = scale, was.color = color;
        // Done even when no group field changed, since members can move or resize on their own.
        recomputeSize();
    }

    void setX(double v) override {
        x = v;
        sync();
    }
    void setY(double v) override {
        y = v;
        sync();
    }
    void setAngle(double v) override {
        angle = v;
        sync();
    }
    void setAlpha(double a) override {
        // The base setter clamps first, so the ratio sync forms uses a value within 0..1.
        FlxSprite::setAlpha(a);
        sync();
    }
    void setColor(uint32_t c) override {
        color = c;
        sync();
    }
    void setVisible(bool v) override {
        visible = v;
        sync();
    }
    void setActive(bool v) override {
        active = v;
        sync();
    }
    void setExists(bool v) override {
        exists = v;
        sync();
    }
    void setCameras(const std::vector<std::shared_ptr<FlxCamera>>& cams) override {
        cameras = cams;
        sync();
    }
    void setScrollFactor(double sx, double sy) override {
        scrollFactor.set(sx, sy);
        sync();
    }

    FlxObject& screenCenter(FlxAxes axes = FlxAxes::XY) override {
        sync();
        return FlxObject::screenCenter(axes);
    }

    void kill() override {
        sync();
        FlxSprite::kill();
        group.forEach([](const Ptr& m) { m->kill(); });
        // Flags changed by the base call count as applied, because the members were just killed
        // one by one; the next sync does not push them again.
        applied_ = snapshot();
    }
    void revive() override {
        sync();
        FlxSprite::revive();
        group.forEach([](const Ptr& m) { m->revive(); });
        applied_ = snapshot();
    }

    void update(double elapsed) override {
        // The group's own motion comes first, so sync hands this frame's movement to the members
        // before they update. FlxSprite::update is not called, so the group's own animation
        // controller is not stepped here.
        if (moves) updateMotion(elapsed);
        sync();
        group.update(elapsed);
    }
    void draw() override {
        // Clamps an alpha that was written directly and syncs every other field in the same call.
        setAlpha(alpha);
        CameraScope scope(cameras);
        group.draw();
    }
    void sweepDestroyed() override { group.sweepDestroyed(); }
    void destroy() override {
        if (destroyed_) return;
        group.destroy();
        FlxSprite::destroy();
    }

private:
    // What the members last received. The field order has to match the list in snapshot, which
    // fills this by position.
    struct Applied {
        double x, y, angle, alpha;
        bool visible, active, exists;
        std::vector<std::shared_ptr<FlxCamera>> cameras;
        FlxPoint scrollFactor, scale;
        uint32_t color;
    };
    Applied snapshot() const {
        return {x, y, angle, alpha, visible, active, exists, cameras, scrollFactor, scale, color};
    }
    // Angle, colour, scale and the flags are not given to a newcomer; those reach it when the
    // group's value next changes.
    void preAdd(T& m) {
        m.x += x;
        m.y += y;
        m.setAlpha(m.alpha * alpha);
        m.setScrollFactor(scrollFactor.x, scrollFactor.y);
        m.setCameras(cameras);
    }
    // Measures unrotated hitboxes: members at x = 10 with width 20 and at x = 50 with width 30
    // span 10 to 80, so the width is 70. Without members both sizes are 0, and the group's x and y
    // are not touched.
    void recomputeSize() {
        double minX = 0, maxX = 0, minY = 0, maxY = 0;
        bool any = false;
        for (auto& m : members) {
            if (!m) continue;
            if (!any) {
                minX = m->x, maxX = m->x + m->width, minY = m->y, maxY = m->y + m->height;
                any = true;
                continue;
            }
            minX = std::min(minX, m->x), maxX = std::max(maxX, m->x + m->width);
            minY = std::min(minY, m->y), maxY = std::max(maxY, m->y + m->height);
        }
        width = any ? maxX - minX : 0;
        height = any ? maxY - minY : 0;
    }
    Applied applied_;
};

using FlxSpriteGroup = FlxTypedSpriteGroup<FlxSprite>;
