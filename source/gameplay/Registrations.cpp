/*
 * Runs the gameplay start-up in one function: first the by-name tables, then the screens.
 */
#include "gameplay/Registrations.h"

#include "core/Screens.h"
#include "gameplay/AchievementObject.h"
#include "gameplay/Achievements.h"
#include "gameplay/GameOverSubstate.h"
#include "gameplay/GitarooPause.h"
#include "gameplay/Note.h"
#include "gameplay/NoteSplash.h"
#include "gameplay/PauseSubState.h"
#include "gameplay/PlayState.h"
#include "gameplay/StrumNote.h"

// One call per file that has by-name tables, sorted by name.
void registerGameplay() {
    reflectAchievementObject();
    reflectAchievements();
    reflectGameOverSubstate();
    reflectGitarooPause();
    reflectNote();
    reflectNoteSplash();
    reflectPauseSubState();
    reflectPlayState();
    reflectPlayStateStatics();
    reflectStrumNote();

    // Only these two of the classes above are also added as screens, each under the same text as
    // its class name.
    Screens::add<GitarooPause>("GitarooPause");
    Screens::add<PlayState>("PlayState");
}
