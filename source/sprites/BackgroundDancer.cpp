/*
 * Builds a stage prop from one atlas animation cut into two index lists, and switches between them
 * on each dance(). The constructor shows the left half while danceDir is still false, so the first
 * dance() goes to the right half.
 */
#include "sprites/BackgroundDancer.h"

#include "core/ClientPrefs.h"
#include "core/CoolUtil.h"
#include "core/Paths.h"
#include "platform/reflect/Builder.h"

BackgroundDancer::BackgroundDancer(double x, double y) : FlxSprite(x, y) {
    setFrames(Paths::getSparrowAtlas("limo/limoDancer"));
    animation.addByIndices("danceLeft", "bg dancer sketch PINK", CoolUtil::numberArray(15), "", 24, false);
    animation.addByIndices("danceRight", "bg dancer sketch PINK", CoolUtil::numberArray(30, 15), "", 24,
                           false);
    animation.play("danceLeft");
    antialiasing = ClientPrefs::globalAntialiasing;
}

void BackgroundDancer::dance() {
    danceDir = !danceDir;
    animation.play(danceDir ? "danceRight" : "danceLeft", true);
}

void reflectBackgroundDancer() {
    REFLECT_CLASS(BackgroundDancer, "BackgroundDancer", FlxSprite)
        .field("danceDir", &BackgroundDancer::danceDir)
        .method("dance", &BackgroundDancer::dance);
}
