/*
 * Builds a crowd prop whose two dances are cut from one frame sequence, then alternates them on
 * each dance(). Getting scared keeps the names "danceLeft" and "danceRight" but points them at
 * other frames, so dance() needs no second state.
 */
#include "sprites/BackgroundGirls.h"

#include "core/CoolUtil.h"
#include "core/Paths.h"
#include "platform/reflect/Builder.h"

namespace {
// Frame 14 belongs to neither half.
void addDances(FlxAnimationController& animation, const std::string& prefix) {
    animation.addByIndices("danceLeft", prefix, CoolUtil::numberArray(14), "", 24, false);
    animation.addByIndices("danceRight", prefix, CoolUtil::numberArray(30, 15), "", 24, false);
}
} // namespace

// Pixel art: left unsmoothed whatever the preference.
BackgroundGirls::BackgroundGirls(double x, double y) : FlxSprite(x, y) {
    setFrames(Paths::getSparrowAtlas("weeb/bgFreaks"));
    addDances(animation, "BG girls group");
    animation.play("danceLeft");
}

void BackgroundGirls::dance() {
    danceDir = !danceDir;
    animation.play(danceDir ? "danceRight" : "danceLeft", true);
}

void BackgroundGirls::getScared() {
    addDances(animation, "BG fangirls dissuaded");
    // Dancing at once puts the new frames on screen without waiting for the next dance() call. It
    // also flips danceDir, like any other dance.
    dance();
}

void reflectBackgroundGirls() {
    REFLECT_CLASS(BackgroundGirls, "BackgroundGirls", FlxSprite)
        .field("danceDir", &BackgroundGirls::danceDir)
        .method("dance", &BackgroundGirls::dance)
        .method("getScared", &BackgroundGirls::getScared);
}
