// Camera moves and what happens on every beat.
#include "core/ClientPrefs.h"
#include "core/Conductor.h"
#include "gameplay/Note.h"
#include "gameplay/PlayState.h"
#include "platform/app/FlxG.h"
#include "platform/camera/FlxCamera.h"
#include "platform/display/FlxSort.h"
#include "platform/sound/FlxSound.h"
#include "platform/text/FlxBar.h"
#include "platform/tween/FlxEase.h"
#include "platform/tween/FlxTimer.h"
#include "platform/tween/FlxTween.h"
#include "platform/util/Numbers.h"
#include "platform/util/StringTools.h"
#include "platform/util/Trace.h"
#include "sprites/Character.h"
#include "sprites/HealthIcon.h"

namespace {
// Searching backwards from position 0 can match only at the start, which makes this a prefix test.
bool startsWith(const std::string& s, const char* p) {
    return s.rfind(p, 0) == 0;
}
bool singing(const Character& c) {
    return startsWith(c.animation.name(), "sing");
}
// A missing entry counts as 0, so a character with a short or empty cameraPosition gets no offset.
double element(const std::vector<double>& v, size_t i) {
    return i < v.size() ? v[i] : 0;
}
// The chart section of that number, or null when there is none.
Dynamic sectionAt(const Dynamic& song, int32_t id) {
    // Checked before the cast, which would turn -1 into a huge index.
    if (id < 0) return Dynamic();
    Dynamic s = song.get("notes").at(static_cast<size_t>(id));
    return s.isRecord() ? s : Dynamic();
}
void bopIcon(const std::shared_ptr<HealthIcon>& icon) {
    if (!icon) return;
    // Grows from the current width, so 150 becomes 180. updateHitbox then brings width in line
    // with the new scale, and the next bop starts from there.
    icon->setGraphicSize(stdInt(icon->width + 30));
    icon->updateHitbox();
}
} // namespace

void PlayState::beatHit() {
    MusicBeatState::beatHit();
    // A beat that repeats or goes back is dropped: after beat 8, a call with curBeat 7 or 8 ends
    // here. Since lastBeatHit starts at -1, beat 0 passes.
    if (lastBeatHit >= curBeat) {
        trace("BEAT HIT: ", curBeat, ", LAST HIT: ", lastBeatHit);
        return;
    }

    if (generatedMusic && notes)
        notes->sort(&FlxSort::byY<std::shared_ptr<Note>>,
                    ClientPrefs::downScroll ? FlxSort::ASCENDING : FlxSort::DESCENDING);

    // A section is taken as 16 steps, so step 37 falls in section 2. Steps before the song round
    // down to a negative number, which yields no section.
    Dynamic section = sectionAt(SONG, floorInt(curStep / 16.0));
    if (!section.isNull()) {
        // The tempo must change before the script variables are set, because they are read back
        // from Conductor. This runs on every beat of such a section, not just its first.
        if (section.get("changeBPM").asBool()) {
            Conductor::changeBPM(section.get("bpm").asFloat());
            setOnLuas("curBpm", Conductor::bpm);
            setOnLuas("crochet", Conductor::crochet);
            setOnLuas("stepCrochet", Conductor::stepCrochet);
        }
        setOnLuas("mustHitSection", section.get("mustHitSection").asBool());
    }

    // The limit is tested before the step is added, so a zoom of 1.34 still goes to 1.355. The HUD
    // follows the same test and has no limit of its own.
    if (camZooming && FlxG::camera && FlxG::camera->zoom < 1.35 && ClientPrefs::camZooms &&
        curBeat % 4 == 0) {
        FlxG::camera->zoom += 0.015;
        if (camHUD) camHUD->zoom += 0.03;
    }

    bopIcon(iconP1);
    bopIcon(iconP2);

    // A speed below 1 (a chart or a script may write one) dances on every beat.
    const int32_t speed = gfSpeed < 1 ? 1 : gfSpeed;
    // A speed of 2 dances on beats 0, 2, 4 and so on. The clamp above also keeps the remainder
    // from dividing by zero.
    if (gf && curBeat % speed == 0 && !gf->stunned) gf->dance();

    if (boyfriend && dad && dad2) {
        auto& d1 = *dad;
        auto& d2 = *dad2;
        // The two opponents move as a pair: if either is singing or stunned, neither dances.
        const bool opponentsFree = !singing(d1) && !singing(d2) && !d1.stunned && !d2.stunned;
        if (curBeat % 2 == 0) {
            if (!singing(*boyfriend) && !boyfriend->specialAnim) boyfriend->dance();
            if (opponentsFree) {
                d1.dance();
                d2.dance();
            }
        } else if (d1.danceIdle && d2.danceIdle && !startsWith(d1.curCharacter, "gf") &&
                   !startsWith(d2.curCharacter, "gf") && opponentsFree) {
            d1.dance();
            d2.dance();
        }
    }

    const std::string song = StringTools::toLowerCase(SONG.get("song").asString());
    // The timers below may fire after the screen is gone, so they hold it weakly and stop when it
    // can't be locked.
    std::weak_ptr<PlayState> self = std::static_pointer_cast<PlayState>(shared_from_this());
    if (song == "neuroses" && curBeat == 72) {
        std::make_shared<FlxTimer>()->start(0.1, [self](FlxTimer& t) {
            auto ps = self.lock();
            if (!ps || !ps->dad2) return;
            ps->dad2->setAlpha(ps->dad2->alpha + 0.15);
            if (ps->dad2->alpha > 0) t.reset(0.1);
        });
    } else if (song == "tutorial" && curBeat == 96) {
        std::make_shared<FlxTimer>()->start(0.1, [self](FlxTimer& t) {
            auto ps = self.lock();
            if (!ps || !ps->dad) return;
            // From full alpha this takes 15 ticks of 0.1 s, about 1.5 seconds, with the icon
            // fading in step.
            ps->dad->setAlpha(ps->dad->alpha - 0.07);
            if (ps->iconP2) ps->iconP2->setAlpha(ps->iconP2->alpha - 0.07);
            if (ps->dad->alpha > 0) t.reset(0.1);
        });
    }

    // Drains health once per beat while the opponent sings. The bar is read before the
    // subtraction, so the last drain can end slightly below 30 percent.
    if (curSong == "The-Vornhallow" && dad && singing(*dad) && healthBar && healthBar->percent > 30) {
        const std::string& who = dad->curCharacter;
        if (who == "dudizor")
            health -= 0.0525;
        else if (who == "dudizorduet")
            health -= 0.04;
        else if (who == "dudizorresist")
            health -= 0.0325;
        else if (who == "dudizorend")
            health -= 0.0225;
    }

    lastBeatHit = curBeat;
    // Set before the callback, so that onBeatHit reads the new beat.
    setOnLuas("curBeat", curBeat);
    callOnLuas("onBeatHit");
}

void PlayState::moveCameraSection(int32_t id) {
    Dynamic section = sectionAt(SONG, id);
    if (section.isNull() || !dad || !boyfriend) return;
    const bool mustHit = section.get("mustHitSection").asBool();
    if (!mustHit && camFollow.x != dad->getMidpoint().x + 150) {
        moveCamera(true);
        callOnLuas("onMoveCamera", {"dad"});
    }
    if (mustHit && camFollow.x != boyfriend->getMidpoint().x - 100) {
        moveCamera(false);
        callOnLuas("onMoveCamera", {"boyfriend"});
    }
}

// Sets only the target point camFollow; camFollowPos stays where it is.
void PlayState::moveCamera(bool isDad) {
    if (isDad) {
        if (!dad) return;
        FlxPoint m = dad->getMidpoint();
        // A midpoint of (400, 350) with cameraPosition {20, -10} gives a target of (570, 240).
        camFollow.set(m.x + 150 + element(dad->cameraPosition, 0),
                      m.y - 100 + element(dad->cameraPosition, 1));
        if (startsWith(dad->curCharacter, "mom") && vocals) vocals->volume = 1;
        return;
    }
    if (!boyfriend) return;
    FlxPoint m = boyfriend->getMidpoint();
    camFollow.set(m.x - 100, m.y - 100);
    if (curStage == "limo") {
        camFollow.x = m.x - 300;
    } else if (curStage == "mall") {
        camFollow.y = m.y - 200;
    } else if (curStage == "school" || curStage == "schoolEvil") {
        camFollow.x = m.x - 200;
        camFollow.y = m.y - 200;
    }
    // Applied after the stage cases, so the offset counts on every stage. Its x is subtracted, the
    // mirror of the opponent's: midpoint x 900 on "school" with offset 30 gives 670.
    camFollow.x -= element(boyfriend->cameraPosition, 0);
    camFollow.y += element(boyfriend->cameraPosition, 1);
}

// Moves the target and the followed object together, leaving no distance between them to cover.
void PlayState::snapCamFollowToPos(double x, double y) {
    camFollow.set(x, y);
    if (camFollowPos) camFollowPos->setPosition(x, y);
}

void PlayState::tweenCamIn() {
    if (!FlxG::camera) return;
    // Four steps, converted from milliseconds to seconds: a stepCrochet of 125 gives a tween of
    // 0.5 s.
    FlxTween::tween<FlxCamera>(FlxG::camera, {{&FlxCamera::zoom, 1.3}}, Conductor::stepCrochet * 4 / 1000,
                               {.ease = FlxEase::elasticInOut});
}
