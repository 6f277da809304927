// The end of a song: the score is saved, then the next song of the week, the story menu or free play.
#include <cmath>
#include <exception>

#include "core/ClientPrefs.h"
#include "core/CoolUtil.h"
#include "core/Highscore.h"
#include "core/LoadingState.h"
#include "core/Paths.h"
#include "core/Screens.h"
#include "core/Song.h"
#include "core/WeekData.h"
#include "gameplay/PlayState.h"
#include "platform/app/FlxG.h"
#include "platform/app/FlxTransitionableState.h"
#include "platform/camera/FlxCamera.h"
#include "platform/display/FlxColor.h"
#include "platform/display/FlxSprite.h"
#include "platform/save/FlxSave.h"
#include "platform/sound/FlxSound.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/text/FlxBar.h"
#include "platform/text/FlxText.h"
#include "platform/tween/FlxTimer.h"
#include "platform/util/Numbers.h"
#include "platform/util/StringTools.h"
#include "platform/util/Trace.h"

namespace {
// Runs only on the ways out to a menu. When the next song of a week loads, these flags are left
// alone and so carry over into it.
void clearRunFlags() {
    GameState::cpuControlled = false;
    GameState::changedDifficulty = false;
    GameState::usedPractice = false;
}

void toMenu(const char* screen) {
    MusicBeatState::switchState(Screens::make(screen));
    FlxG::sound.playMusic(Paths::music("freakyMenu"));
}

// The file suffix of the story difficulty; a difficulty outside the table reads as the first one.
std::string difficultySuffix() {
    // The clamp comes before the cast because a negative int turned into size_t is a huge index.
    // With a difficulty of -1, row 0 is fetched and the test below still returns no suffix.
    Dynamic row = CoolUtil::difficultyStuff.at(static_cast<size_t>(std::max(0, GameState::storyDifficulty)));
    if (GameState::storyDifficulty < 0 || row.isNull()) {
        trace("no difficulty ", GameState::storyDifficulty, "; the chart without a suffix is read");
        return "";
    }
    return row.at(1).asString();
}
} // namespace

// Silences the song and hands over to endSong, at once when noteOffset is zero or less, otherwise
// after that many milliseconds: an offset of 250 gives a 0.25 second timer.
void PlayState::finishSong() {
    updateTime = false;
    if (FlxG::sound.music) FlxG::sound.music->volume = 0;
    if (vocals) {
        vocals->volume = 0;
        vocals->pause();
    }
    if (ClientPrefs::noteOffset <= 0) {
        endSong();
        return;
    }
    // The timer holds the state weakly, so it does not keep a discarded state alive, and the
    // callback does nothing once the state is gone.
    std::weak_ptr<PlayState> self = std::static_pointer_cast<PlayState>(shared_from_this());
    finishTimer = std::make_shared<FlxTimer>()->start(ClientPrefs::noteOffset / 1000.0, [self](FlxTimer&) {
        if (auto ps = self.lock()) ps->endSong();
    });
}

// Can run more than once for a song. While an achievement banner is up, or when this call starts
// one, it returns before anything is saved, so another call is needed to reach the score and the
// next screen.
void PlayState::endSong() {
    if (timeBarBG) timeBarBG->visible = false;
    if (timeBar) timeBar->visible = false;
    if (timeTxt) timeTxt->visible = false;
    canPause = false;
    endingSong = true;
    camZooming = false;
    inCutscene = false;
    updateTime = false;
    deathCounter = 0;
    seenCutscene = false;
    KillNotes();

    if (achievementObj) return;
    // Id 11 is not in this list; keyShit checks it while lanes are held. A result of -1 means
    // there is no banner to show.
    int32_t achieve = checkForAchievement({1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14, 15});
    if (achieve != -1) {
        startAchievement(achieve);
        return;
    }
    // Once past the banners the song has ended: a script calling endSong again (from "onEndSong" itself, say)
    // must neither recurse nor skip a song of the week.
    if (songEnded_) return;
    songEnded_ = true;

    // Scripts run before songScore is read below, so a score changed in this callback is the one
    // that gets saved.
    callOnLuas("onEndSong");

    const bool validScore = SONG.get("validScore").asBool();
    if (validScore)
        Highscore::saveScore(SONG.get("song").asString(), songScore, storyDifficulty,
                             std::isnan(ratingPercent) ? 0 : ratingPercent);

    if (!isStoryMode) {
        trace("WENT BACK TO FREEPLAY??");
        toMenu("FreeplayState");
        clearRunFlags();
        return;
    }

    campaignScore = saturatingAdd(campaignScore, songScore);
    campaignMisses = saturatingAdd(campaignMisses, songMisses);
    // Drops the song just finished, so the front is the next one: {a, b, c} becomes {b, c} and b
    // is loaded. Erasing from an empty vector is undefined, hence the test.
    if (!storyPlaylist.empty()) storyPlaylist.erase(storyPlaylist.begin());

    if (storyPlaylist.empty()) {
        FlxG::sound.playMusic(Paths::music("freakyMenu"));
        MusicBeatState::switchState(Screens::make("StoryMenuState"));
        auto& weeks = GameState::weekUnlocked;
        if (!weeks.empty()) {
            // Capped at the last week. With 5 weeks, finishing week 2 unlocks index 3, while
            // finishing week 4 gives min(5, 4) and marks index 4 again.
            int32_t next = std::min(storyWeek + 1, static_cast<int32_t>(weeks.size()) - 1);
            if (next >= 0)
                weeks[static_cast<size_t>(next)] = true;
            else
                trace("week ", storyWeek, " has no next week to unlock");
        }
        if (validScore)
            Highscore::saveWeekScore(WeekData::getCurrentWeekNumber(), campaignScore, storyDifficulty);
        // The unlocked weeks are stored even when validScore is false; that flag only holds back
        // the scores.
        Dynamic unlocked = Dynamic::array();
        for (bool w : weeks)
            unlocked.push(w);
        FlxG::save.data.set("weekUnlocked", unlocked);
        FlxG::save.flush();
        clearRunFlags();
        return;
    }

    const std::string suffix = difficultySuffix();
    const std::string next = storyPlaylist.front();
    const std::string chart = StringTools::toLowerCase(next) + suffix;
    trace("LOADING NEXT SONG");
    trace(chart);

    Dynamic nextSong;
    try {
        // Loaded into a local first, so a chart that throws leaves SONG and the camera hand-over
        // untouched.
        nextSong = Song::loadFromJson(chart, next);
    } catch (const std::exception& e) {
        // The week cannot go on: back to the story menu, the scores saved so far kept, nothing unlocked.
        trace("next song of the week not read (", chart, "): ", e.what());
        storyPlaylist.clear();
        toMenu("StoryMenuState");
        clearRunFlags();
        return;
    }

    // SONG is still the finished song here, so the blackout follows "eggnog" and does not precede
    // it.
    const bool lightsOut = StringTools::toLowerCase(SONG.get("song").asString()) == "eggnog";
    if (lightsOut) {
        const double zoom = FlxG::camera ? FlxG::camera->zoom : 1;
        // At zoom 1 the sprite starts one screen up and left and is three screens wide and high,
        // so it reaches a full screen past each edge.
        auto black = std::make_shared<FlxSprite>(-FlxG::width * zoom, -FlxG::height * zoom);
        black->makeGraphic(FlxG::width * 3, FlxG::height * 3, FlxColor::BLACK);
        black->setScrollFactor(0, 0);
        add(black);
        if (camHUD) camHUD->visible = false;
        FlxG::sound.play(Paths::sound("Lights_Shut_off"));
    }

    FlxTransitionableState::skipNextTransIn = true;
    FlxTransitionableState::skipNextTransOut = true;
    prevCamFollow = camFollow;
    prevCamFollowPos = camFollowPos;
    // The next screen adds it; it must outlive this one.
    if (camFollowPos) remove(camFollowPos, true);
    // Must be set before either branch below builds the new PlayState.
    SONG = nextSong;
    if (FlxG::sound.music) FlxG::sound.music->stop();

    if (lightsOut) {
        // The new state is built inside the callback, so its construction also waits the 1.5
        // seconds.
        std::make_shared<FlxTimer>()->start(
            1.5, [](FlxTimer&) { LoadingState::loadAndSwitchState(std::make_shared<PlayState>()); });
    } else {
        LoadingState::loadAndSwitchState(std::make_shared<PlayState>());
    }
}
