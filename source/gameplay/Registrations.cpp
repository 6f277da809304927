#include "gameplay/Registrations.h"

#include "core/Screens.h"
#include "gameplay/PlayState.h"

// One call per file that has by-name tables, sorted by name.
void registerGameplay() {
    reflectPlayState();

    Screens::add<PlayState>("PlayState");
}
