/*
 * Loads either a still image or a set of looping or one-shot animations, and replays the first of
 * them on dance.
 */
#include "sprites/BGSprite.h"

#include "core/ClientPrefs.h"
#include "core/Paths.h"
#include "platform/reflect/Builder.h"

BGSprite::BGSprite(const std::optional<std::string>& image, double x, double y, double scrollX,
                   double scrollY, const std::optional<std::vector<std::string>>& animArray, bool loop)
    : FlxSprite(x, y) {
    if (animArray) {
        setFrames(Paths::getSparrowAtlas(image.value_or("")));
        for (const auto& anim : *animArray) {
            animation.addByPrefix(anim, anim, 24, loop);
            // Only the first name is kept and played. An empty list leaves idleAnim unset, so
            // dance then does nothing.
            if (!idleAnim) {
                idleAnim = anim;
                animation.play(anim);
            }
        }
    } else {
        if (image) loadGraphic(Paths::image(*image));
        active = false;
    }
    scrollFactor.set(scrollX, scrollY);
    antialiasing = ClientPrefs::globalAntialiasing;
}

void BGSprite::dance(bool force) {
    // Without force, an idle that is still playing carries on instead of restarting.
    if (idleAnim) animation.play(*idleAnim, force);
}

void reflectBGSprite() {
    REFLECT_CLASS(BGSprite, "BGSprite", FlxSprite)
        .field("idleAnim", &BGSprite::idleAnim)
        .method("dance", &BGSprite::dance);
}
