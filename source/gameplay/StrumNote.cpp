/*
 * Drives a lane arrow: playAnim switches the animation and then sets offset and colours to suit
 * it, while update counts down resetAnim and calls playAnim to return to "static".
 */
#include "gameplay/StrumNote.h"

#include "gameplay/Note.h"
#include "gameplay/PlayState.h"
#include "platform/reflect/Builder.h"

StrumNote::StrumNote(double x_, double y_, int32_t leData) : FlxSprite(x_, y_), noteData(leData) {
    colorSwap = std::make_shared<ColorSwap>();
    shader = colorSwap->shader;
}

void StrumNote::playAnim(const std::string& anim, bool force) {
    animation.play(anim, force);
    centerOffsets();
    if (animation.name() == "static") {
        clearColourShift(*colorSwap);
    } else {
        applyArrowHSV(*colorSwap, noteData);
        // rfind from position 0 can match only at the start, so every stage whose name begins with
        // "school" skips the shift.
        if (animation.name() == "confirm" && PlayState::curStage.rfind("school", 0) != 0) {
            offset.x -= 13;
            offset.y -= 13;
        }
    }
}

void StrumNote::update(double elapsed) {
    if (resetAnim > 0) {
        resetAnim -= elapsed;
        // With 0.15 left and frames of 0.1, the second frame reaches -0.05, plays "static" and
        // stores 0.
        if (resetAnim <= 0) {
            playAnim("static");
            resetAnim = 0;
        }
    }
    FlxSprite::update(elapsed);
}

void reflectStrumNote() {
    REFLECT_CLASS(StrumNote, "StrumNote", FlxSprite)
        .field("colorSwap", &StrumNote::colorSwap)
        .field("resetAnim", &StrumNote::resetAnim)
        .field("noteData", &StrumNote::noteData)
        .method("playAnim", &StrumNote::playAnim)
        .method("update", &StrumNote::update);
}
