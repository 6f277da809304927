/*
 * Plays a short burst near a given position, coloured for its lane. The constructor loads the
 * sheet and runs setupNoteSplash() once; the same method prepares a revived splash again with a
 * new position, lane and type. update() kills the splash when its animation has finished, leaving
 * the object ready for reuse.
 */
#include "gameplay/NoteSplash.h"

#include "core/ClientPrefs.h"
#include "core/Paths.h"
#include "gameplay/Note.h"
#include "gameplay/PlayState.h"
#include "platform/app/FlxG.h"
#include "platform/reflect/Builder.h"
#include "platform/util/FlxRandom.h"

namespace {
std::string splashSkin() {
    Dynamic skin = PlayState::SONG.get("splashSkin");
    if (skin.isString() && !skin.asString().empty()) return skin.asString();
    return "noteSplashes";
}
} // namespace

NoteSplash::NoteSplash(double x_, double y_, int32_t note) : FlxSprite(x_, y_) {
    loadAnims(splashSkin());
    // The swap has to exist before setupNoteSplash(), which dereferences it without a check.
    colorSwap = std::make_shared<ColorSwap>();
    shader = colorSwap->shader;
    setupNoteSplash(x_, y_, note);
    antialiasing = ClientPrefs::globalAntialiasing;
}

void NoteSplash::loadAnims(const std::string& skin) {
    setFrames(Paths::getSparrowAtlas(skin));
    for (int v = 1; v <= 2; ++v) {
        const std::string n = std::to_string(v);
        // Names are "note", the lane, a dash and the variant, so "note2-1" is the first green
        // burst. setupNoteSplash() builds the same string.
        animation.addByPrefix("note1-" + n, "note splash blue " + n, 24, false);
        animation.addByPrefix("note2-" + n, "note splash green " + n, 24, false);
        animation.addByPrefix("note0-" + n, "note splash purple " + n, 24, false);
        animation.addByPrefix("note3-" + n, "note splash red " + n, 24, false);
    }
}

void NoteSplash::setupNoteSplash(double x_, double y_, int32_t note, int32_t noteType) {
    setPosition(x_ - Note::swagWidth * 0.95, y_ - Note::swagWidth);
    setAlpha(0.6);
    // The sheet is loaded again only when the type changes. lastNoteType starts at -1, so the
    // constructor's call always loads once here.
    if (noteType != lastNoteType) {
        loadAnims((noteType == 3 ? "HURT" : "") + splashSkin());
        lastNoteType = noteType;
    }
    if (noteType == 3)
        clearColourShift(*colorSwap);
    else
        applyArrowHSV(*colorSwap, note);
    offset.set(10, 10);
    int variant = FlxG::random.int_(1, 2);
    // The forced restart matters for a recycled splash that draws the same lane and variant as
    // last time.
    animation.play("note" + std::to_string(note) + "-" + std::to_string(variant), true);
    // The rate varies from 22 to 26 frames per second, so bursts do not all run in step.
    if (animation.curAnim) animation.curAnim->frameRate = 24 + FlxG::random.int_(-2, 2);
}

void NoteSplash::update(double elapsed) {
    if (animation.curAnim && animation.curAnim->finished) kill();
    FlxSprite::update(elapsed);
}

void reflectNoteSplash() {
    REFLECT_CLASS(NoteSplash, "NoteSplash", FlxSprite)
        .field("colorSwap", &NoteSplash::colorSwap)
        .field("idleAnim", &NoteSplash::idleAnim)
        .field("lastNoteType", &NoteSplash::lastNoteType)
        .method("loadAnims", &NoteSplash::loadAnims)
        .method("setupNoteSplash", &NoteSplash::setupNoteSplash)
        .method("update", &NoteSplash::update);
}
