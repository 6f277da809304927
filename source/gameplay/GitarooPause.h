#pragma once
// The rare pause screen: a full screen that a pause opens instead of the overlay, one time in a thousand.
// Left or right moves the highlight between "replay" (the same song again from its beginning) and "cancel"
// (the main menu); accept acts on it.
#include <memory>

#include "core/MusicBeatState.h"

class FlxSprite;

class GitarooPause : public MusicBeatState {
public:
    const char* className() const override { return "GitarooPause"; }
    FLX_RECREATE(GitarooPause)

    // The chance, in percent, that a pause opens this screen; tests set 100 or 0 to force the draw.
    static double chance;

    GitarooPause() = default;

    std::shared_ptr<FlxSprite> replayButton;
    std::shared_ptr<FlxSprite> cancelButton;
    bool replaySelect = false;

    void create() override;
    void update(double elapsed) override;
    // Flips the highlight between the two buttons.
    void changeThing();
};

// The by-name table of the class; called from registerGameplay().
void reflectGitarooPause();
