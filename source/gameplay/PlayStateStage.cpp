// Props of stages this game never builds: the names exist for scripts, and nothing calls them.
#include "gameplay/PlayState.h"

void PlayState::fastCarDrive() {}
void PlayState::resetFastCar() {}
void PlayState::lightningStrikeShit() {}
void PlayState::trainStart() {}
void PlayState::trainReset() {}
void PlayState::updateTrainPos() {}
