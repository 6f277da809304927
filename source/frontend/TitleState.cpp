#include "frontend/TitleState.h"

void TitleState::create() {
    MusicBeatState::create();
}
