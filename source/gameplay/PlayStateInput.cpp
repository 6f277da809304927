// The player's lane presses turned into hits and misses.
#include <algorithm>
#include <cmath>

#include "core/ClientPrefs.h"
#include "core/Conductor.h"
#include "core/Controls.h"
#include "core/Paths.h"
#include "gameplay/Note.h"
#include "gameplay/PlayState.h"
#include "gameplay/StrumNote.h"
#include "platform/app/FlxG.h"
#include "platform/sound/FlxSound.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/util/FlxRandom.h"
#include "platform/util/Numbers.h"
#include "sprites/Character.h"

namespace {
// The index is the lane: 0 left, 1 down, 2 up, 3 right. The key arrays in keyShit, the strum IDs
// and noteData follow the same order.
const char* const SING[4] = {"singLEFT", "singDOWN", "singUP", "singRIGHT"};
const char* const MISS[4] = {"singLEFTmiss", "singDOWNmiss", "singUPmiss", "singRIGHTmiss"};

bool startsWith(const std::string& s, const char* p) {
    return s.rfind(p, 0) == 0;
}
bool endsWith(const std::string& s, const char* p) {
    // The length is checked first because size minus n is unsigned and would wrap for a string
    // shorter than the suffix.
    size_t n = std::char_traits<char>::length(p);
    return s.size() >= n && s.compare(s.size() - n, n, p) == 0;
}
} // namespace

// Takes one reading of the keys through three steps: held lanes feed sustain pieces to
// goodNoteHit, new presses are matched to tap notes or counted as misses, and the strum arrows are
// animated last. Without controls all the arrays stay false.
void PlayState::keyShit() {
    auto c = controls();
    bool pressed[4] = {}, released[4] = {}, held[4] = {};
    if (c) {
        pressed[0] = c->NOTE_LEFT_P(), pressed[1] = c->NOTE_DOWN_P(), pressed[2] = c->NOTE_UP_P(),
        pressed[3] = c->NOTE_RIGHT_P();
        released[0] = c->NOTE_LEFT_R(), released[1] = c->NOTE_DOWN_R(), released[2] = c->NOTE_UP_R(),
        released[3] = c->NOTE_RIGHT_R();
        held[0] = c->NOTE_LEFT(), held[1] = c->NOTE_DOWN(), held[2] = c->NOTE_UP(), held[3] = c->NOTE_RIGHT();
    }
    const bool anyHeld = held[0] || held[1] || held[2] || held[3];
    const bool anyPressed = pressed[0] || pressed[1] || pressed[2] || pressed[3];

    // A stunned player or a song without generated notes skips hits and misses, but the arrows
    // below still answer the keys.
    if (!boyfriend->stunned && generatedMusic) {
        if (anyHeld && !endingSong) {
            // A copy is walked because goodNoteHit can remove notes and call scripts, which would
            // change the group during the loop. A sustain piece already hit stays in the group and
            // is turned away by goodNoteHit through wasGoodHit.
            pass_.assign(notes->members.begin(), notes->members.end());
            for (const auto& n : pass_)
                if (n && n->exists && n->alive && n->isSustainNote && n->mustPress && n->canBeHit &&
                    n->noteData >= 0 && n->noteData < 4 && held[n->noteData])
                    goodNoteHit(n);
            pass_.clear();
            int32_t id = checkForAchievement({11});
            // Back to the idle dance once a sing pose has outlasted its time and no lane is held.
            // With a step of 100 ms and a singDuration of 4 the limit is 0.4 seconds.
            if (id >= 0) startAchievement(id);
        } else if (boyfriend->holdTimer > Conductor::stepCrochet * 0.001 * boyfriend->singDuration &&
                   startsWith(boyfriend->animation.name(), "sing") &&
                   !endsWith(boyfriend->animation.name(), "miss")) {
            boyfriend->dance();
        }

        if (anyPressed && !endingSong) {
            bool canMiss = !ClientPrefs::ghostTapping;
            // With ghost tapping on, the timer is reset only after a hit, further down.
            if (!ClientPrefs::ghostTapping) boyfriend->holdTimer = 0;
            candidates_.clear();
            duplicates_.clear();
            // The loop leaves at most the earliest hittable note of each lane in candidates_, so
            // one press cannot hit two stacked notes.
            bool laneTaken[4] = {};
            for (const auto& d : notes->members) {
                if (!d || !d->exists || !d->alive) continue;
                if (!(d->mustPress && d->canBeHit && !d->tooLate && !d->wasGoodHit && !d->isSustainNote))
                    continue;
                // Wraps into 0 to 3 for negative data too: 5 gives 1, and -1 gives -1 + 4 = 3,
                // where a plain % would give a negative index.
                const int lane = ((d->noteData % 4) + 4) % 4;
                if (laneTaken[lane]) {
                    // Against the list as it stood before d: at most one candidate per lane.
                    for (auto& cand : candidates_) {
                        if (!cand || ((cand->noteData % 4) + 4) % 4 != lane) continue;
                        // With a candidate at 1000 ms, a note at 1005 is a duplicate, one at 900
                        // takes its place, and one at 1100 is left for a later press.
                        if (std::abs(d->strumTime - cand->strumTime) < 10) {
                            // Removal waits until the loop is over, since it would change the
                            // members being walked.
                            duplicates_.push_back(d);
                        } else if (d->strumTime < cand->strumTime) {
                            cand = nullptr; // removed below, d appended
                            candidates_.push_back(d);
                        }
                        // The push_back above may reallocate the vector and leave cand and the
                        // loop's iterators dangling, so the loop has to end here.
                        break;
                    }
                    // Clears the nulled entries, so the sort and the loops below can dereference
                    // without a test.
                    candidates_.erase(std::remove(candidates_.begin(), candidates_.end(), nullptr),
                                      candidates_.end());
                } else {
                    candidates_.push_back(d);
                    laneTaken[lane] = true;
                }
                canMiss = true;
            }
            for (const auto& d : duplicates_)
                if (d->exists) removeNote(d);
            duplicates_.clear();
            std::stable_sort(candidates_.begin(), candidates_.end(),
                             [](const auto& a, const auto& b) { return sortByShit(a, b) < 0; });

            if (perfectMode) {
                if (!candidates_.empty()) goodNoteHit(candidates_.front());
            } else if (!candidates_.empty()) {
                // Some lane has a note, so a press on an empty lane is a miss even with ghost
                // tapping on. Only the first such lane counts: left and down pressed with a note
                // only in up cost one miss, for left.
                for (int lane = 0; lane < 4; ++lane) {
                    if (pressed[lane] && !laneTaken[lane]) {
                        noteMiss(lane);
                        if (!luaArray.empty()) callOnLuas("noteMissPress", {lane});
                        break;
                    }
                }
                // Hits may end the song or change the group; walk the list as it stands now.
                auto hits = candidates_;
                for (const auto& n : hits) {
                    const int lane = ((n->noteData % 4) + 4) % 4;
                    if (!pressed[lane]) continue;
                    goodNoteHit(n);
                    if (ClientPrefs::ghostTapping) boyfriend->holdTimer = 0;
                }
            } else if (canMiss) {
                // Reached with no hittable note in any lane, and only when ghost tapping is off.
                badNoteHit();
            }
            candidates_.clear();
            for (int lane = 0; lane < 4; ++lane)
                if (pressed[lane]) keysPressed[static_cast<size_t>(lane)] = true;
        }
    }

    // Runs after the hits, so an arrow that goodNoteHit has just set to "confirm" is not
    // overwritten by "pressed".
    for (const auto& r : playerStrums->members) {
        if (!r || r->ID < 0 || r->ID > 3) continue;
        if (pressed[r->ID] && r->animation.name() != "confirm") {
            r->playAnim("pressed");
            r->resetAnim = 0;
        }
        if (released[r->ID]) {
            r->playAnim("static");
            r->resetAnim = 0;
        }
    }
}

// Scores a hit once: wasGoodHit stops the repeat calls that keyShit makes for a held sustain
// piece.
void PlayState::goodNoteHit(const std::shared_ptr<Note>& note) {
    if (!note || note->wasGoodHit) return;
    const int lane = std::abs(note->noteData) % 4;
    if (note->noteType() == 3) {
        if (cpuControlled || boyfriend->stunned) return;
        noteMiss(note->noteData);
        if (!endingSong) {
            // Takes back the miss that noteMiss has just added, under the same endingSong
            // condition, so the note costs health and score but no miss. The health loss adds up
            // to 0.30 for a tap and 0.10 for a sustain piece. The rating is recalculated because
            // noteMiss worked it out with the extra miss.
            songMisses = saturatingAdd(songMisses, -1);
            RecalculateRating();
            if (note->isSustainNote) {
                health -= 0.06;
            } else {
                health -= 0.26;
                spawnNoteSplashOnNote(note);
            }
            if (boyfriend->animation.getByName("hurt")) {
                boyfriend->playAnim("hurt", true);
                boyfriend->specialAnim = true;
            }
        }
        note->wasGoodHit = true;
        vocals->volume = 0;
        if (!note->isSustainNote && note->exists) removeNote(note);
        return;
    }

    if (!note->isSustainNote) {
        popUpScore(note);
        combo = saturatingAdd(combo, 1);
    }
    health += 0.023;

    if (note->noteType() == 2) {
        boyfriend->playAnim("hey", true);
        boyfriend->specialAnim = true;
        boyfriend->heyTimer = 0.6;
        gf->playAnim("cheer", true);
        gf->specialAnim = true;
        gf->heyTimer = 0.6;
    } else {
        boyfriend->playAnim(std::string(SING[lane]) + (note->noteType() == 1 ? "-alt" : ""), true);
    }

    if (cpuControlled) {
        if (auto r = strumOf(true, lane)) {
            r->playAnim("confirm", true);
            // On a key release keyShit returns the arrow to "static"; here a reset time is set
            // instead, longer for the sustain pieces before the end one.
            r->resetAnim = note->isSustainNote && !endsWith(note->animation.name(), "end") ? 0.3 : 0.15;
        }
    } else {
        for (const auto& r : playerStrums->members)
            if (r && r->ID == lane) r->playAnim("confirm", true);
    }

    note->wasGoodHit = true;
    vocals->volume = 1;
    // Read before the note is removed, so the scripts get its values as they were at the hit.
    const int32_t data = note->noteData, type = note->noteType();
    const bool sustain = note->isSustainNote;
    if (!sustain) {
        if (cpuControlled) boyfriend->holdTimer = 0;
        if (note->exists) removeNote(note);
    } else if (cpuControlled) {
        double target = Conductor::stepCrochet * 0.001 * boyfriend->singDuration;
        // Keeps at least 0.2 seconds of the pose after each piece: with a target of 0.4, a timer
        // at 0.35 goes back to 0.2, while one at 0.1 is left alone.
        if (boyfriend->holdTimer + 0.2 > target) boyfriend->holdTimer = target - 0.2;
    }
    if (!luaArray.empty()) callOnLuas("goodNoteHit", {data, type, sustain});
}

// The cost of a miss, also used for type 3 notes. A direction outside 0 to 3 skips only the
// animation.
void PlayState::noteMiss(int32_t direction) {
    if (boyfriend->stunned) return;
    health -= 0.04;
    // Has to come before the reset of combo; the sad reaction needs a run of at least 6.
    if (combo > 5 && gf->animOffsets.count("sad")) gf->playAnim("sad");
    combo = 0;
    // Scripts may have set the counters anywhere.
    if (!practiceMode) songScore = saturatingAdd(songScore, -10);
    if (!endingSong) songMisses = saturatingAdd(songMisses, 1);
    RecalculateRating();
    FlxG::sound.play(Paths::soundRandom("missnote", 1, 3), FlxG::random.float_(0.1, 0.2));
    if (direction >= 0 && direction < 4) boyfriend->playAnim(MISS[direction], true);
    // The vocals stay muted until goodNoteHit sets the volume back to 1.
    vocals->volume = 0;
}

// Charges each pressed lane, unlike the single miss in keyShit: two keys at once cost 0.08 health
// and, outside practice mode, 20 points.
void PlayState::badNoteHit() {
    auto c = controls();
    if (!c) return;
    const bool pressed[4] = {c->NOTE_LEFT_P(), c->NOTE_DOWN_P(), c->NOTE_UP_P(), c->NOTE_RIGHT_P()};
    for (int lane = 0; lane < 4; ++lane) {
        if (!pressed[lane]) continue;
        noteMiss(lane);
        if (!luaArray.empty()) callOnLuas("noteMissPress", {lane});
    }
}
