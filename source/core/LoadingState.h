#pragma once
// The way into gameplay: every switch into a song goes through these statics, which set the asset level
// from the story week. All libraries are preloaded, so the target is handed on at once.
#include <memory>
#include <string>

#include "platform/app/FlxState.h"

class LoadingState : public FlxState {
public:
    const char* className() const override { return "LoadingState"; }

    // Sets the level from the current week and, when asked, stops the music; returns target itself.
    static std::shared_ptr<FlxState> getNextState(std::shared_ptr<FlxState> target, bool stopMusic = false);
    static void loadAndSwitchState(std::shared_ptr<FlxState> target, bool stopMusic = false);
    // The current chart's song audio ids. Throws std::logic_error while no chart is set.
    static std::string getSongPath();
    static std::string getVocalPath();
};
