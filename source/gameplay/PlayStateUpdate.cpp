// One gameplay frame: clock, spawning, scrolling, opponent notes, misses, due events, then input.
#include <cmath>

#include "core/ClientPrefs.h"
#include "core/Conductor.h"
#include "core/Controls.h"
#include "core/CoolUtil.h"
#include "core/Discord.h"
#include "core/Paths.h"
#include "gameplay/GitarooPause.h"
#include "gameplay/Judgement.h"
#include "gameplay/Note.h"
#include "gameplay/PlayState.h"
#include "gameplay/StrumNote.h"
#include "platform/app/FlxG.h"
#include "platform/app/FlxGame.h"
#include "platform/camera/FlxCamera.h"
#include "platform/display/FlxTrail.h"
#include "platform/input/KeyboardManager.h"
#include "platform/sound/FlxSound.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/text/FlxBar.h"
#include "platform/text/FlxText.h"
#include "platform/tween/FlxTimer.h"
#include "platform/util/FlxRandom.h"
#include "platform/util/Numbers.h"
#include "platform/util/Trace.h"
#include "sprites/AttachedSprite.h"
#include "sprites/BGSprite.h"
#include "sprites/Character.h"
#include "sprites/DialogueBoxQuorl.h"
#include "sprites/HealthIcon.h"

namespace {

// A dialogue box that no longer exists may still be in the member list, so `exists` is tested as
// well as the type.
bool dialogueShowing(const PlayState& ps) {
    for (const auto& m : ps.members)
        if (m && m->exists && std::dynamic_pointer_cast<DialogueBoxQuorl>(m)) return true;
    return false;
}

const char* const SING[4] = {"singLEFT", "singDOWN", "singUP", "singRIGHT"};
const char* const MISS[4] = {"singLEFTmiss", "singDOWNmiss", "singUPmiss", "singRIGHTmiss"};

// A backward search from position 0 can match at the start alone, so the rest of the string is not
// scanned.
bool startsWith(const std::string& s, const char* p) {
    return s.rfind(p, 0) == 0;
}
bool endsWith(const std::string& s, const char* p) {
    size_t n = std::char_traits<char>::length(p);
    // The length is tested first because the unsigned subtraction would wrap for a string shorter
    // than the suffix.
    return s.size() >= n && s.compare(s.size() - n, n, p) == 0;
}

// Steps of the two songs' visual moments. Each row runs once, the first frame its step is reached.
struct Moment {
    const char* song;
    int32_t step;
    // A plain function pointer, so a row's lambda can capture nothing and reaches the screen
    // through its argument.
    void (*run)(PlayState&);
};

void show(const std::shared_ptr<FlxBasic>& b, bool v) {
    if (b) b->visible = v;
}
void flash(PlayState& ps, double duration = 0.5) {
    if (ps.camGame) ps.camGame->flash(0xFFFFFFFF, duration);
}
// `dy` is added to the current height, so moves must come in pairs: the -75 of one row is undone
// by the +75 of a later one.
void peopleMove(PlayState& ps, const char* anim, double dy) {
    if (!ps.stagepeople) return;
    ps.stagepeople->animation.play(anim, true);
    ps.stagepeople->y += dy;
}

// Built on the first call and shared afterwards. A row's index is also its place in momentsDone_,
// and song names must match exactly, so the two songs never run each other's rows.
const std::vector<Moment>& moments() {
    static const std::vector<Moment> rows = {
        {"The-Vornhallow", 112,
         [](PlayState& ps) {
             // This is the resting zoom that update() eases the game camera back to, so the view
             // drifts there if easing is on.
             ps.defaultCamZoom = 0.45;
             show(ps.healthBar, true);
             show(ps.healthBarBG, true);
             show(ps.iconP1, true);
             show(ps.iconP2, true);
             show(ps.scoreTxt, true);
             if (ps.scoreTxt) ps.scoreTxt->setAlpha(0.5);
             show(ps.theworld1, false);
             show(ps.theworld, false);
             show(ps.eyes, false);
             // These props are taken out of the screen rather than hidden, so no later row can
             // bring them back with show().
             const std::shared_ptr<FlxBasic> gone[] = {
                 ps.gfGroup,          ps.stagebackpast,     ps.stagefrontpast, ps.stage_lightpast1,
                 ps.stage_lightpast2, ps.stagecurtainspast, ps.dreamscape};
             for (const auto& b : gone)
                 if (b) ps.remove(b, true);
             flash(ps);
         }},
        {"The-Vornhallow", 512,
         [](PlayState& ps) {
             flash(ps);
             show(ps.theworld1, true);
             show(ps.eyes, true);
             show(ps.stagefrontpeople, true);
             show(ps.stagepeople, true);
         }},
        {"The-Vornhallow", 768, [](PlayState& ps) { flash(ps); }},
        {"The-Vornhallow", 1024,
         [](PlayState& ps) {
             show(ps.theworld1, false);
             show(ps.theworld, true);
             flash(ps);
         }},
        {"The-Vornhallow", 1408,
         [](PlayState& ps) {
             show(ps.theworld1, true);
             show(ps.theworld, false);
             peopleMove(ps, "mom", -75);
             flash(ps);
         }},
        {"The-Vornhallow", 1536,
         [](PlayState& ps) {
             flash(ps);
             FlxG::sound.play(Paths::sound("crack"));
         }},
        {"The-Vornhallow", 1664,
         [](PlayState& ps) {
             peopleMove(ps, "idle", 75);
             flash(ps);
         }},
        {"The-Vornhallow", 2432, [](PlayState& ps) { flash(ps); }},
        {"Vornhallow", 511,
         [](PlayState& ps) {
             flash(ps);
             show(ps.stagefrontpeople, true);
             show(ps.stagepeople, true);
         }},
        {"Vornhallow", 767, [](PlayState& ps) { flash(ps); }},
        {"Vornhallow", 1019,
         [](PlayState& ps) {
             show(ps.theworld1, false);
             show(ps.theworld, true);
             flash(ps);
         }},
        {"Vornhallow", 1401,
         [](PlayState& ps) {
             show(ps.theworld1, true);
             show(ps.theworld, false);
             peopleMove(ps, "mom", -75);
             flash(ps, 1.5);
         }},
        {"Vornhallow", 1656,
         [](PlayState& ps) {
             peopleMove(ps, "idle", 75);
             flash(ps);
         }},
        {"Vornhallow", 2172, [](PlayState& ps) { flash(ps); }},
        {"Vornhallow", 2412, [](PlayState& ps) { flash(ps); }},
    };
    return rows;
}
} // namespace

// The order matters. The clock moves before notes are spawned and scrolled, so they are placed for
// this frame's position, and key input comes last, when notes that have gone past are already
// counted as missed.
void PlayState::update(double elapsed) {
    perfectMode = false;
    if (!luaArray.empty()) callOnLuas("onUpdate", {elapsed});

    if (curStage == "vornhallow-stage" && curSong == "The-Vornhallow" && dad &&
        dad->curCharacter == "dudizor" && !evilTrailisActive) {
        auto trail = std::make_shared<FlxTrail>(dad, FlxGraphicAsset{}, 3, 24, 0.15, 0.001);
        add(trail);
        evilTrailisActive = true;
        // The timer runs for 107 seconds and may outlast the screen, so it holds a weak pointer
        // and does nothing once the screen is gone.
        std::weak_ptr<PlayState> self = std::static_pointer_cast<PlayState>(shared_from_this());
        std::make_shared<FlxTimer>()->start(107, [self, trail](FlxTimer&) {
            if (auto ps = self.lock()) ps->remove(trail, true);
        });
    }

    if (!inCutscene) {
        // The camera target covers a share of the remaining distance: 0.04 of it at 60 frames a
        // second. The cap at 1 makes a very long frame land on the goal instead of overshooting.
        double t = CoolUtil::boundTo(elapsed * 2.4, 0, 1);
        camFollowPos->setPosition(camFollowPos->x + (camFollow.x - camFollowPos->x) * t,
                                  camFollowPos->y + (camFollow.y - camFollowPos->y) * t);
        // Idle time must build up without a break: 0.15 seconds in an idle animation sets the
        // flag, and another animation starts the count again.
        if (!startingSong && !endingSong && startsWith(boyfriend->animation.name(), "idle")) {
            boyfriendIdleTime += elapsed;
            if (boyfriendIdleTime >= 0.15) boyfriendIdled = true;
        } else {
            boyfriendIdleTime = 0;
        }
    }

    MusicBeatState::update(elapsed);

    // While the rating is still "?", the score text is left as it stands.
    if (!ratingString || *ratingString != "?") {
        const std::string& rating = ratingString ? *ratingString : std::string("null");
        // Rounded down, so a rating of 0.9876 shows as 98%, and 100% appears only when it is
        // really reached.
        int32_t pct = floorInt(ratingPercent * 100);
        // Rebuilt only when one of its values changed: a steady frame builds no text.
        if (songScore != shownScore_ || songMisses != shownMisses_ || pct != shownPercent_ ||
            rating != shownRating_) {
            shownScore_ = songScore;
            shownMisses_ = songMisses;
            shownPercent_ = pct;
            shownRating_ = rating;
            scoreTxt->text = "Score: " + std::to_string(songScore) +
                             " | Misses: " + std::to_string(songMisses) + " | Rating: " + rating + " (" +
                             std::to_string(pct) + "%)";
        }
    }

    if (cpuControlled) {
        botplaySine += 180 * elapsed;
        botplayTxt->setAlpha(1 - std::sin(M_PI * botplaySine / 180));
    }
    botplayTxt->visible = false;

    // While a speech-bubble dialogue is up, ENTER belongs to it: the press that closes it must not pause too.
    if (FlxG::keys.justPressed.ENTER && startedCountdown && canPause && !dialogueShowing(*this)) {
        // A script can veto the pause here, before anything has been changed.
        if (!Judgement::isStop(callOnLuas("onPause"))) {
            FlxPoint at = boyfriend->getScreenPosition();
            if (FlxG::random.float_(0, 100) < GitarooPause::chance) {
                // If the roll hits but no rare screen is made, the game plays on; the ordinary
                // pause is not tried instead.
                if (auto rare = makeRarePauseScreen()) {
                    persistentUpdate = false;
                    persistentDraw = true;
                    paused = true;
                    MusicBeatState::switchState(rare);
                }
            } else if (auto overlay = makePauseSubState(at.x, at.y)) {
                // State is changed only once an overlay exists, so a factory that gives nothing
                // cannot leave the game frozen. Updating stops under the overlay while drawing
                // goes on, which keeps the stage visible behind it.
                persistentUpdate = false;
                persistentDraw = true;
                // Must come before openSubState(), which freezes the timers and tweens only if
                // this is set.
                paused = true;
                if (FlxG::sound.music) {
                    FlxG::sound.music->pause();
                    vocals->pause();
                }
                openSubState(overlay);
            }
            if (paused)
                DiscordClient::changePresence(detailsPausedText,
                                              displaySongName + " (" + storyDifficultyText + ")",
                                              iconP2->getCharacter());
        }
    }

    if (FlxG::keys.justPressed.SEVEN && !endingSong) {
        if (auto editor = makeChartEditor()) {
            persistentUpdate = false;
            paused = true;
            MusicBeatState::switchState(editor);
            DiscordClient::changePresence("Chart Editor", std::nullopt, std::nullopt, true);
        }
    }

    updateIcons(elapsed);

    if (FlxG::keys.justPressed.EIGHT) {
        if (auto editor = makeCharacterEditor(SONG.get("player2").asString())) {
            persistentUpdate = false;
            paused = true;
            MusicBeatState::switchState(editor);
        }
    }

    // Before the song the clock counts up from a negative time by frame time, once the countdown
    // has begun, and the song starts on the frame that reaches zero.
    if (startingSong) {
        if (startedCountdown) {
            Conductor::songPosition += FlxG::elapsed * 1000;
            if (Conductor::songPosition >= 0) startSong();
        }
    } else {
        advanceSongClock(FlxG::elapsed * 1000);
        if (!paused) {
            int32_t ticks = FlxG::game ? FlxG::game->ticks() : 0;
            // songTime follows the game's ticks and is averaged with the song position whenever
            // that has moved: 1016 against 1000 becomes 1008, so drift between the two is halved
            // and not left to grow.
            songTime += ticks - previousFrameTime;
            previousFrameTime = ticks;
            if (Conductor::songPosition != Conductor::lastSongPos) {
                songTime = (songTime + Conductor::songPosition) / 2;
                Conductor::lastSongPos = Conductor::songPosition;
            }
            if (updateTime) {
                double musicTime = FlxG::sound.music ? FlxG::sound.music->time() : 0;
                // The note offset is taken off the music's time and the result held at zero or
                // more, so the bar does not start below empty. A song of unknown length stays at 0
                // percent instead of dividing by zero.
                double curTime = std::max(0.0, musicTime - ClientPrefs::noteOffset);
                songPercent = songLength > 0 ? curTime / songLength : 0;
                std::string text = Judgement::timeLeftText(songLength, curTime);
                if (text != timeTxt->text) timeTxt->text = std::move(text);
            }
        }
    }

    Dynamic sections = SONG.get("notes");
    // A section is 16 steps and 0.0625 is 1/16: step 35 gives 2.1875, so section 2.
    const int32_t sectionIndex = stdInt(curStep * 0.0625);
    if (generatedMusic && sectionIndex >= 0 && static_cast<size_t>(sectionIndex) < sections.size() &&
        !sections.at(static_cast<size_t>(sectionIndex)).isNull() && !endingSong && !isCameraOnForcedPos)
        moveCameraSection(sectionIndex);

    if (camZooming) {
        // The share of extra zoom that is kept. A 0.016 second frame keeps 0.95 of it, so with a
        // rest of 0.9 a zoom of 1.0 becomes 0.995. From 0.32 seconds upwards nothing is kept and
        // the zoom snaps to rest.
        double t = CoolUtil::boundTo(1 - elapsed * 3.125, 0, 1);
        FlxG::camera->zoom = defaultCamZoom + (FlxG::camera->zoom - defaultCamZoom) * t;
        camHUD->zoom = 1 + (camHUD->zoom - 1) * t;
    }

    songMoments();

    if (auto c = controls(); c && c->RESET() && !inCutscene && !endingSong) {
        // Reset just empties the health; checkDeath() below does the rest in the same frame, so
        // practice mode and a script's veto still apply.
        health = 0;
        trace("RESET = True");
    }

    checkDeath();
    spawnNotes();
    if (generatedMusic) updateNotes();
    fireDueEvents();

    if (!inCutscene) {
        if (!cpuControlled) {
            // With botplay on there is no key handling, so the character is sent back to dancing
            // here once its note has been held long enough. A 150 ms step and a singDuration of 4
            // give 0.6 seconds.
            keyShit();
        } else if (boyfriend->holdTimer > Conductor::stepCrochet * 0.001 * boyfriend->singDuration &&
                   startsWith(boyfriend->animation.name(), "sing") &&
                   !endsWith(boyfriend->animation.name(), "miss")) {
            boyfriend->dance();
        }
    }
}

void PlayState::updateIcons(double elapsed) {
    for (auto* icon : {iconP1.get(), iconP2.get()}) {
        // The extra width over 150 shrinks with frame time: at 60 frames a second half of it goes,
        // so 180 becomes 165. Frames of 1/30 second or longer go straight to 150.
        int32_t w = stdInt(150 + (icon->width - 150) * CoolUtil::boundTo(1 - elapsed * 30, 0, 1));
        icon->setGraphicSize(w);
        icon->updateHitbox();
    }
    double p = healthBar->percent;
    double r = 100 - p;
    // Both icons are placed around the point where the bar changes sides, 100 minus the percentage
    // along its width. Each reaches 26 pixels over that point, so they overlap by 52. iconP2's
    // width is read after its hitbox was updated above.
    iconP1->x = healthBar->x + healthBar->width * r * 0.01 - 26;
    iconP2->x = healthBar->x + healthBar->width * r * 0.01 - (iconP2->width - 26);
    // The cap is applied here once a frame, so health gained elsewhere may stand above 2 until
    // this runs.
    if (health > 2) health = 2;
    auto frame = [](HealthIcon& icon, bool losing) {
        // Frame 1 is the losing face, shown for P1 below 20 percent and for P2 above 80. The frame
        // is set directly, so sync() must follow.
        if (icon.animation.curAnim) icon.animation.curAnim->curFrame = losing ? 1 : 0;
        icon.animation.sync();
    };
    frame(*iconP1, p < 20);
    frame(*iconP2, p > 80);
}

// At most half the elapsed time goes to easing: with a lead of 30 and a 16 ms frame the clock
// moves by 8 and the lead drops to 22. Taking the smaller value keeps the lead from going below
// zero.
void PlayState::advanceSongClock(double elapsedMs) {
    // A clock ahead of the music slows down until the music catches up; it never runs backwards.
    double ease = std::min(clockLead_, elapsedMs * 0.5);
    clockLead_ -= ease;
    Conductor::songPosition += elapsedMs - ease;
}

void PlayState::resyncVocals() {
    // A set finishTimer means the song is already ending, and the music must not be started again.
    if (finishTimer) return;
    vocals->pause();
    if (!FlxG::sound.music) return;
    FlxG::sound.music->play();
    double t = FlxG::sound.music->time();
    // Behind the music, the clock jumps forward to it: 4980 becomes 5000. Ahead of it, the clock
    // stays and the difference becomes a lead for advanceSongClock() to work off, so notes do not
    // jump back.
    if (t >= Conductor::songPosition) {
        Conductor::songPosition = t;
        clockLead_ = 0;
    } else {
        clockLead_ = Conductor::songPosition - t;
    }
    // The vocals were paused above so they can be moved to the music's exact time before both run
    // together.
    vocals->setTime(t);
    vocals->play();
}

void PlayState::stepHit() {
    MusicBeatState::stepHit();
    // Music that has ended (or never loaded) is no clock to follow.
    if (FlxG::sound.music && FlxG::sound.music->playing()) {
        double t = FlxG::sound.music->time();
        // The lead being eased off already counts as in step.
        double pos = Conductor::songPosition - clockLead_;
        // Up to 20 ms either way is tolerated. A clock at 5030 with a lead of 30 compares as 5000,
        // so a correction still being eased off does not set off another one at the next step.
        if (t > pos + 20 || t < pos - 20) resyncVocals();
    }
    // A step reported twice in a row reaches the scripts once. The new value is set before the
    // callback, so a script reads the right curStep inside onStepHit.
    if (curStep == lastStepHit) return;
    lastStepHit = curStep;
    setOnLuas("curStep", curStep);
    if (!luaArray.empty()) callOnLuas("onStepHit");
}

void PlayState::songMoments() {
    const auto& rows = moments();
    if (momentsDone_.size() != rows.size()) momentsDone_.assign(rows.size(), false);
    for (size_t i = 0; i < rows.size(); ++i) {
        // Testing for a step reached, not equal, means a slow frame that skips the exact step
        // still runs the row. Several rows due at once run in table order.
        if (momentsDone_[i] || curSong != rows[i].song || curStep < rows[i].step) continue;
        // Marked before it runs, so the row cannot be started a second time.
        momentsDone_[i] = true;
        rows[i].run(*this);
    }
}

void PlayState::checkDeath() {
    // A character already dying is not killed again.
    if (health > 0 || practiceMode || boyfriend->stunned) return;
    // A veto leaves health at or below zero and changes nothing else, so scripts are asked again
    // on the next frame unless health has risen.
    if (Judgement::isStop(callOnLuas("onGameOver"))) return;
    // This is what stops the check above from killing the character again on later frames.
    boyfriend->stunned = true;
    ++deathCounter;
    persistentUpdate = persistentDraw = false;
    // Set before the overlay opens, so that openSubState() also halts the timers and tweens.
    paused = true;
    vocals->stop();
    if (FlxG::sound.music) FlxG::sound.music->stop();
    FlxPoint at = boyfriend->getScreenPosition();
    if (auto overlay = makeGameOverSubstate(at.x, at.y, camFollowPos->x, camFollowPos->y))
        openSubState(overlay);
    DiscordClient::changePresence("Unmorriked - " + detailsText,
                                  displaySongName + " (" + storyDifficultyText + ")", iconP2->getCharacter());
}

// Relies on the waiting notes being sorted by time: the walk stops at the first one outside the
// window. The taken notes are then dropped from the front in one go.
void PlayState::spawnNotes() {
    if (unspawnNotes.empty() || !unspawnNotes.front()) return;
    const double window = Judgement::spawnWindow(FlxMath::roundDecimal(SONG.get("speed").asFloat(), 2));
    size_t taken = 0;
    while (taken < unspawnNotes.size() && unspawnNotes[taken] &&
           unspawnNotes[taken]->strumTime - Conductor::songPosition < window) {
        notes->add(unspawnNotes[taken]);
        ++taken;
    }
    unspawnNotes.dropFront(taken);
}

// Killing comes first so that loops testing `exists` or `alive` skip the note straight away, even
// while it is still listed during the pass.
void PlayState::removeNote(const std::shared_ptr<Note>& note) {
    note->kill();
    // During the per-note pass, the notes it takes out leave the list together when it ends: one by one,
    // each hit of a dense chart would close a gap near the front of a long list.
    if (inNotePass_)
        ++notesLeaving_;
    else
        notes->remove(note, true);
    note->destroy();
}

void PlayState::updateNotes() {
    const double roundedSpeed = FlxMath::roundDecimal(SONG.get("speed").asFloat(), 2);
    // Milliseconds per beat from the chart's own tempo: 120 beats a minute give 500.
    const double fakeCrochet = 60 / SONG.get("bpm").asFloat() * 1000;
    // Tested just before each note's turn, since an earlier note in the same pass may have removed
    // this one as a duplicate.
    auto live = [](const std::shared_ptr<Note>& n) { return n && n->exists && n->alive && !n->destroyed(); };
    inNotePass_ = true;
    if (luaArray.empty()) {
        // The notes the pass takes out leave the group after it, and nothing else changes the group
        // meanwhile: the members are walked in place.
        for (const auto& note : notes->members)
            if (live(note)) updateNote(note, roundedSpeed, fakeCrochet);
    } else {
        // A script called from the pass may change the group: walk the members as they stood, skipping the
        // departed.
        pass_.assign(notes->members.begin(), notes->members.end());
        for (const auto& note : pass_)
            if (live(note)) updateNote(note, roundedSpeed, fakeCrochet);
    }
    inNotePass_ = false;
    if (notesLeaving_ > 0) {
        notesLeaving_ = 0;
        // removeNote() leaves a note both non-existent and destroyed, so asking for both picks out
        // the notes it took out and leaves those merely killed.
        notes->removeWhere([](const std::shared_ptr<Note>& n) { return !n->exists && n->destroyed(); });
    }
    // The copy holds shared pointers, so it is emptied to avoid keeping departed notes alive until
    // the next pass.
    pass_.clear();
}

void PlayState::updateNote(const std::shared_ptr<Note>& n, double rs, double fakeCrochet) {
    const double H = FlxG::height;
    if (n->mustPress || !ClientPrefs::middleScroll) {
        // This reads the height from the previous frame, as the new one is worked out further
        // down. With middle scroll the opponent's notes are hidden but stay active, so they are
        // still sung.
        bool off = n->y > H;
        n->active = !off;
        n->visible = !off;
    } else {
        n->active = true;
        n->visible = false;
    }

    auto strum = strumOf(n->mustPress, n->noteData);
    // A receptor a script removed: the row it stood on.
    const double strumY = strum ? strum->y : strumLine->y;
    const double center = strumY + Note::swagWidth / 2;
    // A hold is cut at the receptor if it is the opponent's, was hit, or follows a hit piece and
    // cannot be hit itself yet. A missed hold stays whole as it slides past.
    const bool clip = !n->mustPress || n->wasGoodHit || (n->prev().wasGoodHit && !n->canBeHit);
    const double pos = Conductor::songPosition;

    if (!ClientPrefs::downScroll) {
        // Distance is 0.45 pixels per millisecond, times the speed: a note 1000 ms away at speed 2
        // sits 900 pixels below the receptor and meets it exactly on time.
        n->y = strumY - 0.45 * (pos - n->strumTime) * rs;
        if (n->isSustainNote && n->y + n->offset.y * n->scale.y <= center && clip) {
            // Clip rectangles are in unscaled frame pixels, hence the division. With the centre 20
            // pixels below the note's top and a scale of 2, the first 10 frame rows are hidden.
            double ry = (center - n->y) / n->scale.y;
            n->clipRect = FlxRect(0, ry, n->width / n->scale.x, n->height / n->scale.y - ry);
        }
    } else {
        n->y = strumY + 0.45 * (pos - n->strumTime) * rs;
        if (n->isSustainNote) {
            if (endsWith(n->animation.name(), "end")) {
                // These shifts join the end piece to its hold at different speeds and tempos. At
                // speed 1 and 100 beats a minute the beat is 600 ms, so the terms with `rs - 1`
                // and the subtraction below vanish and 23.625 pixels remain.
                n->y += 10.5 * (fakeCrochet / 400) * 1.5 * rs + 46 * (rs - 1);
                n->y -= 46 * (1 - fakeCrochet / 600) * rs;
                if (curStage == "school" || curStage == "schoolEvil") n->y += 8;
            }
            n->y += Note::swagWidth / 2 - 60.5 * (rs - 1);
            n->y += 27.5 * (SONG.get("bpm").asFloat() / 100 - 1) * (rs - 1);
            if (n->y - n->offset.y * n->scale.y + n->height >= center && clip) {
                // Here the part from the note's top down to the receptor's centre is kept, taken
                // from the far end of the frame: 30 rows of a 44 row frame start at row 14.
                double h = (center - n->y) / n->scale.y;
                n->clipRect = FlxRect(0, n->frameHeight - h, n->frameWidth, h);
            }
        }
    }

    // ignoreNote is set below once the note has been sung, so a hold piece that stays on screen is
    // not sung again on the next frame.
    if (!n->mustPress && n->wasGoodHit && !n->ignoreNote) {
        if (SONG.get("song").asString() != "Tutorial") camZooming = true;
        // A type 2 note plays "hey" if the character has it and otherwise falls through to
        // ordinary singing. dad2 joins in the singing but not in "hey".
        if (n->noteType() == 2 && dad->animOffsets.count("hey")) {
            dad->playAnim("hey", true);
            dad->specialAnim = true;
            dad->heyTimer = 0.6;
        } else {
            std::string suffix;
            Dynamic section =
                SONG.get("notes").at(static_cast<size_t>(std::max(0, floorInt(curStep / 16.0))));
            if (!section.isNull() && (section.get("altAnim").asBool() || n->noteType() == 1)) suffix = "-alt";
            // Lanes wrap at four and lose their sign, so 5 sings as 1, which is down.
            const char* sing = SING[std::abs(n->noteData) % 4];
            dad->playAnim(sing + suffix, true);
            dad2->playAnim(sing + suffix, true);
        }
        dad->holdTimer = 0;
        dad2->holdTimer = 0;
        if (SONG.get("needsVoices").asBool()) vocals->volume = 1;
        const size_t idx = static_cast<size_t>(std::abs(n->noteData) % 4);
        if (strumLineNotes && idx < strumLineNotes->members.size() && strumLineNotes->members[idx]) {
            auto& r = strumLineNotes->members[idx];
            r->playAnim("confirm", true);
            // A hold piece before the end keeps the receptor lit for twice as long as a tap or an
            // end piece.
            r->resetAnim = n->isSustainNote && !endsWith(n->animation.name(), "end") ? 0.3 : 0.15;
        }
        n->ignoreNote = true;
        // Taps vanish when sung, and the note must not be touched after that. Hold pieces stay so
        // they can be clipped at the receptor, and leave when they scroll off.
        if (!n->isSustainNote) {
            removeNote(n);
            return;
        }
    }

    if (n->mustPress && cpuControlled) {
        // Botplay takes hold pieces as soon as they can be hit, but waits for a tap's exact time.
        if (n->isSustainNote) {
            if (n->canBeHit) goodNoteHit(n);
        } else if (pos >= n->strumTime) {
            goodNoteHit(n);
        }
        // The hit may have removed the note, and a removed note must not go on to be counted as
        // missed.
        if (!n->exists) return;
    }

    // Scrolling up, the whole note has to be above the screen; scrolling down, its top edge has to
    // pass the bottom.
    const bool gone = !ClientPrefs::downScroll ? n->y < -n->height : n->y > H;
    if (gone) missPassedNote(n);
}

void PlayState::missPassedNote(const std::shared_ptr<Note>& n) {
    if (n->mustPress && !cpuControlled && (n->tooLate || !n->wasGoodHit) && !endingSong) {
        // Notes of the same lane and kind less than 10 ms apart count as one miss: with notes at
        // 5000 and 5006, the second is removed unpunished. They are collected first because
        // removing a note outside the pass would change the list being walked.
        duplicates_.clear();
        for (const auto& d : notes->members)
            if (d && d != n && d->exists && d->alive && d->noteData == n->noteData &&
                d->isSustainNote == n->isSustainNote && std::abs(n->strumTime - d->strumTime) < 10)
                duplicates_.push_back(d);
        for (const auto& d : duplicates_)
            removeNote(d);
        duplicates_.clear();
        // Letting a type 3 note go by costs nothing; it is simply removed below.
        if (n->noteType() != 3) {
            // From a full 2, 42 misses leave 0.005 and the next one takes health below zero.
            health -= 0.0475;
            songMisses = saturatingAdd(songMisses, 1);
            vocals->volume = 0;
            RecalculateRating();
            // Adding 4 before the second remainder keeps a negative lane in range: -1 becomes 3.
            if (ClientPrefs::ghostTapping) boyfriend->playAnim(MISS[((n->noteData % 4) + 4) % 4], true);
            if (!luaArray.empty()) callOnLuas("noteMiss", {n->noteData, n->noteType()});
        }
    }
    n->active = false;
    n->visible = false;
    // A script's noteMiss callback may have removed the note already, and it must not be taken out
    // twice.
    if (n->exists) removeNote(n);
}

// Relies on events being sorted by due time, since the loop stops at the first one not yet due.
// Several due in the same frame fire in list order.
void PlayState::fireDueEvents() {
    while (!eventNotes.empty()) {
        Dynamic e = eventNotes.front();
        double early = eventNoteEarlyTrigger(e);
        // An event at 5000 with an early trigger of 280 fires once the clock reaches 4720.
        if (e.at(0).asFloat() - early > Conductor::songPosition) break;
        // Dropped before it fires, so an event that edits the list cannot lose a later one.
        eventNotes.dropFront(1);
        // Missing values are passed on as empty text, so handlers get strings in both places.
        std::string v1 = e.at(3).isNull() ? "" : e.at(3).toString();
        std::string v2 = e.at(4).isNull() ? "" : e.at(4).toString();
        triggerEventNote(e.at(2).toString(), v1, v2);
    }
}
