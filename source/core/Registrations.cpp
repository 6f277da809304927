/*
 * Runs the reflect function of each core file once, in a fixed sequence, to fill the tables
 * through which classes are reached by name.
 */
#include "core/Registrations.h"

#include "core/ClientPrefs.h"
#include "core/Conductor.h"
#include "core/Controls.h"
#include "core/CoolUtil.h"
#include "core/CustomFadeTransition.h"
#include "core/Discord.h"
#include "core/Highscore.h"
#include "core/InputFormatter.h"
#include "core/LoadingState.h"
#include "core/Main.h"
#include "core/MusicBeatState.h"
#include "core/MusicBeatSubstate.h"
#include "core/Paths.h"
#include "core/PlayerSettings.h"
#include "core/Song.h"
#include "core/WeekData.h"

// One call per file that has by-name tables, sorted by name.
void registerCore() {
    // Nothing in this list is discovered automatically: a new reflect function needs its include
    // above and its call here, or registerCore will not run it.
    reflectClientPrefs();
    reflectConductor();
    reflectControls();
    reflectCoolUtil();
    reflectCustomFadeTransition();
    reflectDiscord();
    reflectHighscore();
    reflectInputFormatter();
    reflectLoadingState();
    reflectMain();
    reflectMusicBeatState();
    reflectMusicBeatSubstate();
    reflectPaths();
    reflectPlayerSettings();
    reflectSong();
    reflectWeekData();
}
