#pragma once
// The base of every screen. Each frame it turns the song clock into a step and a beat and calls stepHit and
// beatHit, which screens override to move in time with the music. Widgets on it report to getEvent. Screen
// changes go through switchState, which covers the old screen with the fade before the switch; every new
// screen uncovers itself in create.
#include <memory>

#include "platform/ui/FlxUI.h"

class Controls;

class MusicBeatState : public FlxUIState {
public:
    const char* className() const override { return "MusicBeatState"; }

    double lastBeat = 0; // for subclasses and scripts
    double lastStep = 0;
    int curStep = 0;
    int curBeat = 0;

    // Player one's action set, never null (see PlayerSettings::player1Controls).
    std::shared_ptr<Controls> controls() const;

    void create() override;
    void update(double elapsed) override;
    // Called once for every frame in which the step changed to a value above 0; skipped steps are not
    // replayed. Overrides call this to keep their beats.
    virtual void stepHit();
    virtual void beatHit() {}

    void updateBeat();
    void updateCurStep();

    // Fades the current screen out, then switches. A screen that is not one of ours switches at once.
    static void switchState(std::shared_ptr<FlxState> nextState);
    // The same fade, then a fresh instance of the current screen's class.
    static void resetState();
    // The current screen, or null when it is not a MusicBeatState.
    static std::shared_ptr<MusicBeatState> getState();
};

// The by-name tables of this file's classes; called from registerCore().
void reflectMusicBeatState();
