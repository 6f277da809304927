// Sub-screens, focus, teardown and achievements. While paused, everything on its own clock is frozen. The
// overlays themselves come with the pause and game-over work: until then the factories give nothing.
#include "core/ClientPrefs.h"
#include "core/Conductor.h"
#include "core/Discord.h"
#include "gameplay/PlayState.h"
#include "gameplay/ScriptHost.h"
#include "platform/app/FlxG.h"
#include "platform/app/FlxState.h"
#include "platform/sound/FlxSound.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/tween/FlxTimer.h"
#include "platform/tween/FlxTween.h"
#include "sprites/Character.h"
#include "sprites/HealthIcon.h"

namespace {
void setRunning(const std::shared_ptr<FlxTimer>& t, bool on) {
    // A finished timer is skipped in both directions, so closing an overlay cannot mark a spent
    // countdown as active again.
    if (t && !t->finished) t->active = on;
}
void setRunning(const std::shared_ptr<FlxTween>& t, bool on) {
    if (t) t->active = on;
}
// The tween is looked up through the character on every call, so a missing character, or one with
// no colour tween at the moment, is passed over.
template <typename C> void setColorTweenRunning(const std::shared_ptr<C>& c, bool on) {
    if (c && c->colorTween) c->colorTween->active = on;
}
} // namespace

// The freeze depends on `paused` being set before the call. A sub-screen opened with it unset
// leaves music, timers and tweens running.
void PlayState::openSubState(std::shared_ptr<FlxSubState> s) {
    if (paused) {
        if (FlxG::sound.music) {
            FlxG::sound.music->pause();
            if (vocals) vocals->pause();
        }
        setRunning(startTimer, false);
        setRunning(finishTimer, false);
        setRunning(phillyBlackTween, false);
        setRunning(phillyCityLightsEventTween, false);
        // The second opponent's colour tween runs on.
        setColorTweenRunning(boyfriend, false);
        setColorTweenRunning(gf, false);
        setColorTweenRunning(dad, false);
    }
    MusicBeatState::openSubState(std::move(s));
}

void PlayState::closeSubState() {
    if (paused) {
        // During the countdown there is no song to bring back in step, so just the timers below
        // resume. Otherwise resyncVocals() restarts the music and vocals and corrects the clock.
        if (FlxG::sound.music && !startingSong) resyncVocals();
        setRunning(startTimer, true);
        setRunning(finishTimer, true);
        setRunning(phillyBlackTween, true);
        setRunning(phillyCityLightsEventTween, true);
        setColorTweenRunning(boyfriend, true);
        setColorTweenRunning(gf, true);
        setColorTweenRunning(dad, true);
        // Cleared before the script callback, so a script that reacts to onResume finds the game
        // already running.
        paused = false;
        callOnLuas("onResume");
        const std::string state = displaySongName + " (" + storyDifficultyText + ")";
        const std::string icon = iconP2 ? iconP2->getCharacter() : std::string();
        // Once the countdown is over the presence also gets the milliseconds left: length 120000,
        // position 30000 and offset 0 give 90000.
        if (startTimer && startTimer->finished)
            DiscordClient::changePresence(detailsText, state, icon, true,
                                          songLength - Conductor::songPosition - ClientPrefs::noteOffset);
        else
            DiscordClient::changePresence(detailsText, state, icon);
    }
    MusicBeatState::closeSubState();
}

// A paused or dead player keeps the presence text set at that moment. The position is below zero
// during the countdown, so no remaining time is given then.
void PlayState::onFocus() {
    if (health > 0 && !paused) {
        const std::string state = displaySongName + " (" + storyDifficultyText + ")";
        const std::string icon = iconP2 ? iconP2->getCharacter() : std::string();
        if (Conductor::songPosition > 0)
            DiscordClient::changePresence(detailsText, state, icon, true,
                                          songLength - Conductor::songPosition - ClientPrefs::noteOffset);
        else
            DiscordClient::changePresence(detailsText, state, icon);
    }
    MusicBeatState::onFocus();
}

void PlayState::onFocusLost() {
    if (health > 0 && !paused)
        DiscordClient::changePresence(detailsPausedText, displaySongName + " (" + storyDifficultyText + ")",
                                      iconP2 ? iconP2->getCharacter() : std::string());
    MusicBeatState::onFocusLost();
}

void PlayState::destroy() {
    // The stopped hosts stay listed; a stopped host answers nothing.
    const size_t count = luaArray.size();
    // Bounded by both the starting count and the current size, because onDestroy may add or remove
    // hosts while the list is walked.
    for (size_t i = 0; i < count && i < luaArray.size(); ++i) {
        // The copied pointer keeps the host alive through both calls, even if its callback takes
        // it off the list.
        auto host = luaArray[i];
        if (!host) continue;
        host->call("onDestroy", {});
        host->stop();
    }
    MusicBeatState::destroy();
}
