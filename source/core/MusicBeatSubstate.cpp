/*
 * Counts steps and beats for an overlay from the shared Conductor data, in counters of its own.
 * update refreshes the step, derives the beat from it and calls beatHit before the base class
 * updates, so a beatHit override sees both counters already current.
 */
#include "core/MusicBeatSubstate.h"

#include "core/Conductor.h"
#include "core/PlayerSettings.h"
#include "platform/reflect/Builder.h"
#include "platform/util/Numbers.h"

std::shared_ptr<Controls> MusicBeatSubstate::controls() const {
    return PlayerSettings::player1Controls();
}

void MusicBeatSubstate::update(double elapsed) {
    int oldStep = curStep;
    updateCurStep();
    curBeat = floorInt(curStep * 0.25);
    // The step must have changed, or a beat would be raised again on every frame spent on step 8.
    // A jump over a multiple of four raises no beat.
    if (oldStep != curStep && curStep > 0 && curStep % 4 == 0) beatHit();
    FlxSubState::update(elapsed);
}

void MusicBeatSubstate::updateCurStep() {
    BPMChangeEvent lastChange;
    // Later matches overwrite earlier ones, so this too needs ascending songTime.
    for (const auto& change : Conductor::bpmChangeMap)
        if (Conductor::songPosition > change.songTime) lastChange = change;
    curStep = wrapAdd(lastChange.stepTime,
                      floorInt((Conductor::songPosition - lastChange.songTime) / Conductor::stepCrochet));
}

void reflectMusicBeatSubstate() {
    REFLECT_CLASS(MusicBeatSubstate, "MusicBeatSubstate", FlxSubState)
        .field("lastBeat", &MusicBeatSubstate::lastBeat)
        .field("lastStep", &MusicBeatSubstate::lastStep)
        .field("curStep", &MusicBeatSubstate::curStep)
        .field("curBeat", &MusicBeatSubstate::curBeat)
        .readOnly("controls", &MusicBeatSubstate::controls)
        .method("update", &MusicBeatSubstate::update)
        .method("stepHit", &MusicBeatSubstate::stepHit)
        .method("beatHit", &MusicBeatSubstate::beatHit)
        .method("updateCurStep", &MusicBeatSubstate::updateCurStep)
        .method("get_controls", &MusicBeatSubstate::controls);
}
