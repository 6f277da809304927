#pragma once
// The base of every overlay: the same step and beat counting as the screens, but without the note delay and
// with a tempo change counting only once the position has passed it, so an overlay's beats fall slightly
// ahead of the screen underneath.
#include <memory>

#include "platform/app/FlxState.h"

class Controls;

class MusicBeatSubstate : public FlxSubState {
public:
    const char* className() const override { return "MusicBeatSubstate"; }

    double lastBeat = 0;
    double lastStep = 0;
    int curStep = 0;
    int curBeat = 0;

    std::shared_ptr<Controls> controls() const;

    void update(double elapsed) override;
    // Not a hook: the beat test runs inside update.
    void stepHit() {}
    virtual void beatHit() {}
    void updateCurStep();
};

// The by-name tables of this file's classes; called from registerCore().
void reflectMusicBeatSubstate();
