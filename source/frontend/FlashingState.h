#pragma once
// A one-time notice before the first intro: ACCEPT turns flashing lights off (saved at once), BACK dismisses
// it (nothing saved, so it shows again next start). Either way a new title screen follows, without fades.
#include <memory>

#include "core/MusicBeatState.h"

class FlxText;

class FlashingState : public MusicBeatState {
public:
    const char* className() const override { return "FlashingState"; }

    // The notice was answered during this run; the title screen does not come back here.
    static bool leftState;

    std::shared_ptr<FlxText> warnText;

    void create() override;
    void update(double elapsed) override;
};

void reflectFlashingState();
