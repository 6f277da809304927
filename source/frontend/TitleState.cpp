#include "frontend/TitleState.h"

#include "core/Main.h"

void TitleState::create() {
    MusicBeatState::create();
}

namespace {
// The game starts on the title screen.
const bool registered = (
    Main::titleFactory = [] { return std::make_shared<TitleState>(); }, true);
} // namespace
