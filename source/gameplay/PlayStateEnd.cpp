// The end of a song and story progression.
#include "gameplay/PlayState.h"

void PlayState::finishSong() {}

void PlayState::endSong() {}
