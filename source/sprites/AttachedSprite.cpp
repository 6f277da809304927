/*
 * Builds a sprite from a sheet animation or a still image, then after each own update overwrites
 * its placement with the tracked sprite's.
 */
#include "sprites/AttachedSprite.h"

#include "core/ClientPrefs.h"
#include "core/Paths.h"
#include "platform/reflect/Builder.h"

AttachedSprite::AttachedSprite(const std::string& file, const std::optional<std::string>& anim,
                               const std::optional<std::string>& library, bool loop)
    : FlxSprite(0, 0) {
    // The presence of anim decides the kind of sprite; library matters only for a sheet.
    if (anim) {
        setFrames(library ? Paths::getSparrowAtlas(file, *library) : Paths::getSparrowAtlas(file));
        animation.addByPrefix("idle", *anim, 24, loop);
        animation.play("idle");
    } else {
        loadGraphic(Paths::image(file));
    }
    antialiasing = ClientPrefs::globalAntialiasing;
    // Holds until the first update with a live tracker, which replaces it with the tracker's
    // factors.
    scrollFactor.set(0, 0);
}

void AttachedSprite::update(double elapsed) {
    FlxSprite::update(elapsed);
    auto tracker = sprTracker.lock();
    if (!tracker || tracker->destroyed()) return;
    setPosition(tracker->x + xAdd, tracker->y + yAdd);
    setScrollFactor(tracker->scrollFactor.x, tracker->scrollFactor.y);
    // The additions are offsets, not factors: a tracker at angle 30 with angleAdd 15 gives 45, and
    // alpha 1 with alphaAdd -0.4 gives 0.6.
    if (copyAngle) setAngle(tracker->angle + angleAdd);
    if (copyAlpha) setAlpha(tracker->alpha + alphaAdd);
    if (copyVisible) setVisible(tracker->visible);
}

void reflectAttachedSprite() {
    REFLECT_CLASS(AttachedSprite, "AttachedSprite", FlxSprite)
        .field("sprTracker", &AttachedSprite::sprTracker, NullWrite::StoreNull)
        .field("xAdd", &AttachedSprite::xAdd)
        .field("yAdd", &AttachedSprite::yAdd)
        .field("angleAdd", &AttachedSprite::angleAdd)
        .field("alphaAdd", &AttachedSprite::alphaAdd)
        .field("copyAngle", &AttachedSprite::copyAngle)
        .field("copyAlpha", &AttachedSprite::copyAlpha)
        .field("copyVisible", &AttachedSprite::copyVisible);
}
