#pragma once
// The death screen: the player character's death animation on the game camera, the loss sound, then the
// game-over music while the character loops its death pose. Accept plays the confirm animation and starts
// the same song again after a fade to black; back leaves for the story menu or free play.
#include <memory>
#include <string>

#include "core/MusicBeatSubstate.h"
#include "platform/display/FlxPoint.h"

class Boyfriend;
class FlxObject;

class GameOverSubstate : public MusicBeatSubstate {
public:
    const char* className() const override { return "GameOverSubstate"; }

    // The player character's screen position, then the camera target's (not used).
    GameOverSubstate(double x = 0, double y = 0, double camX = 0, double camY = 0);

    std::shared_ptr<Boyfriend> bf;
    FlxPoint camFollow;
    std::shared_ptr<FlxObject> camFollowPos;
    bool updateCamera = false;
    std::string stageSuffix = "";
    bool isEnding = false;

    void update(double elapsed) override;
    // Starts the retry, once.
    void endBullshit();
    void coolStartDeath(double volume = 1);
    void beatHit() override {}

private:
    // Back was taken: a retry still on its way must not follow.
    bool leftForMenu_ = false;
};

// The by-name table of the class; called from registerGameplay().
void reflectGameOverSubstate();
