#pragma once
// Free play. For now only its preview's voice track, which outlives the screen and which the story menu
// stops when a week starts.
#include <memory>

#include "core/MusicBeatState.h"

class FlxSound;

class FreeplayState : public MusicBeatState {
public:
    const char* className() const override { return "FreeplayState"; }

    // The voices of the song being previewed; null when none.
    static std::shared_ptr<FlxSound> vocals;

    // Stops and drops the preview's voices, if any.
    static void destroyFreeplayVocals();
};

// The by-name tables of this file's classes; called from registerFrontEnd().
void reflectFreeplayState();
