/*
 * Derives the musical position from Conductor's song position on every update and stages the fades
 * between screens. update refreshes the step before the beat, because the beat is computed from
 * the step, then raises stepHit, which raises beatHit on multiples of four. switchState only opens
 * the fade; the real switch waits in CustomFadeTransition::finishCallback. The two skip flags are
 * one-shot: the screen change that finds one set clears it.
 */
#include "core/MusicBeatState.h"

#include "core/ClientPrefs.h"
#include "core/Conductor.h"
#include "core/CustomFadeTransition.h"
#include "core/Paths.h"
#include "core/PlayerSettings.h"
#include "platform/app/FlxG.h"
#include "platform/reflect/Builder.h"
#include "platform/util/Numbers.h"
#include "platform/util/Trace.h"

std::shared_ptr<Controls> MusicBeatState::controls() const {
    return PlayerSettings::player1Controls();
}

void MusicBeatState::create() {
    if (!ClientPrefs::imagesPersist) Paths::clearCustomImages();
    FlxTransitionableState::create();
    if (!FlxTransitionableState::skipNextTransOut)
        openSubState(std::make_shared<CustomFadeTransition>(1.0, true));
    FlxTransitionableState::skipNextTransOut = false;
}

void MusicBeatState::update(double elapsed) {
    int oldStep = curStep;
    updateCurStep();
    updateBeat();
    // Steps at or below 0, as before the song starts, raise nothing. A jump from step 7 to 9 calls
    // stepHit once with 9, so the beat on step 8 is not raised.
    if (oldStep != curStep && curStep > 0) stepHit();
    FlxTransitionableState::update(elapsed);
}

void MusicBeatState::stepHit() {
    if (curStep % 4 == 0) beatHit();
}

void MusicBeatState::updateBeat() {
    curBeat = floorInt(curStep * 0.25);
}

void MusicBeatState::updateCurStep() {
    BPMChangeEvent lastChange;
    // The last match wins, so the map must be in ascending songTime order.
    for (const auto& change : Conductor::bpmChangeMap)
        if (Conductor::songPosition >= change.songTime) lastChange = change;
    // Whole steps since the tempo change are added to the step it began on: stepTime 64, songTime
    // 8000, stepCrochet 125, position 8300 and no offset give 64 + floor(2.4) = 66. The offset
    // enters here but not in the test above, so at position 8000 an offset of 30 gives 63.
    curStep = wrapAdd(lastChange.stepTime,
                      floorInt((Conductor::songPosition - ClientPrefs::noteOffset - lastChange.songTime) /
                               Conductor::stepCrochet));
}

std::shared_ptr<MusicBeatState> MusicBeatState::getState() {
    return std::dynamic_pointer_cast<MusicBeatState>(FlxG::state);
}

void MusicBeatState::switchState(std::shared_ptr<FlxState> nextState) {
    auto leState = getState();
    if (FlxTransitionableState::skipNextTransIn || !leState) {
        if (!leState && !FlxTransitionableState::skipNextTransIn && FlxG::state)
            trace("switching from ", FlxG::state->className(), " without a fade");
        FlxTransitionableState::skipNextTransIn = false;
        FlxG::switchState(std::move(nextState));
        return;
    }
    leState->openSubState(std::make_shared<CustomFadeTransition>(0.7, false));
    // resetState passes the running screen itself, and that identity selects a reset.
    if (nextState == FlxG::state) {
        CustomFadeTransition::finishCallback = [] { FlxG::resetState(); };
    } else {
        CustomFadeTransition::finishCallback = [nextState] { FlxG::switchState(nextState); };
    }
}

void MusicBeatState::resetState() {
    switchState(FlxG::state);
}

void reflectMusicBeatState() {
    REFLECT_CLASS(MusicBeatState, "MusicBeatState", FlxTransitionableState)
        .field("lastBeat", &MusicBeatState::lastBeat)
        .field("lastStep", &MusicBeatState::lastStep)
        .field("curStep", &MusicBeatState::curStep)
        .field("curBeat", &MusicBeatState::curBeat)
        .readOnly("controls", &MusicBeatState::controls)
        .method("create", &MusicBeatState::create)
        .method("update", &MusicBeatState::update)
        .method("stepHit", &MusicBeatState::stepHit)
        .method("beatHit", &MusicBeatState::beatHit)
        .method("updateBeat", &MusicBeatState::updateBeat)
        .method("updateCurStep", &MusicBeatState::updateCurStep)
        .method("get_controls", &MusicBeatState::controls)
        .staticMethod("switchState", &MusicBeatState::switchState)
        .staticMethod("resetState", &MusicBeatState::resetState)
        .staticMethod("getState", &MusicBeatState::getState);
}
