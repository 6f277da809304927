// Camera moves and beat effects. The section camera, the beat bumps and the dances on the beat come with
// the camera and beat work; what is here is what the set-up needs.
#include "gameplay/PlayState.h"

void PlayState::beatHit() {
    MusicBeatState::beatHit();
}

void PlayState::moveCameraSection(int32_t) {}

void PlayState::moveCamera(bool) {}

void PlayState::snapCamFollowToPos(double x, double y) {
    camFollow.set(x, y);
    if (camFollowPos) camFollowPos->setPosition(x, y);
}

void PlayState::tweenCamIn() {}
