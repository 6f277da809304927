#include "gameplay/Registrations.h"

#include "core/Screens.h"
#include "gameplay/Note.h"
#include "gameplay/NoteSplash.h"
#include "gameplay/PlayState.h"
#include "gameplay/StrumNote.h"

// One call per file that has by-name tables, sorted by name.
void registerGameplay() {
    reflectNote();
    reflectNoteSplash();
    reflectPlayState();
    reflectPlayStateStatics();
    reflectStrumNote();

    Screens::add<PlayState>("PlayState");
}
