/*
 * Builds two song plans in memory and turns each into chart JSON plus two audio tracks. A plan
 * function lists section designs, then buildTimeline fixes sections and beats, addNotes fills the
 * note lists, and the later passes mark or add notes. That order matters, because notes, events
 * and audio all take their times from the finished sections. writeSong then serialises the plan
 * through chartText and renders it through renderInst and renderVoices. The random generator is
 * seeded with fixed numbers, so the same design gives the same notes on each run.
 */
#include "charts.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "audio.h"
#include "pack.h"

namespace ag {

namespace {

// A small linear congruential generator whose state wraps modulo 2^32. Changing a seed, or the
// number or order of draws, changes all notes generated after that point.
struct Lcg {
    uint32_t s;
    explicit Lcg(uint32_t seed) : s(seed) {}
    uint32_t next() {
        // The low eight bits are dropped because they repeat with short periods in a generator of
        // this kind, which leaves a 24-bit result.
        s = s * 1664525u + 1013904223u;
        return s >> 8;
    }
    // Divides a 24-bit value by 2^24, so the result can be 0 but stays below 1. A test against
    // probability 0 therefore fails for each draw.
    double uniform() { return (next() & 0xFFFFFF) / double(0x1000000); }
    // Returns 0 to n - 1; n must be positive, as zero would divide by zero.
    int below(int n) { return int(next() % uint32_t(n)); }
};

// Rounds to a thousandth of a millisecond. Evil and Canon hold copies of the same rounded time,
// which is what lets addNoteTypes match them with ==.
double round3(double v) {
    return std::round(v * 1000.0) / 1000.0;
}

// Rest sections get no notes from addNotes, Duet sections get notes on both sides, and an Opponent
// section supplies the call that a later Player section repeats.
enum class Turn { Rest, Opponent, Player, Duet };

struct SectionDesign {
    Turn turn;
    double bpm; // tempo from this section on
};

// One pattern note in grid units: step 0 to 15 within the section, lane 0 to 3, and a sustain of 0
// for a plain tap. Keeping it free of milliseconds lets an answer reuse it at another tempo.
struct Step {
    int step;
    int lane;
    int sustainSteps;
};

// A call: the rhythm of one section. Quarter notes (steps 0, 4, 8, 12) are the Canon part.
std::vector<Step> makePattern(Lcg& rng, double density, bool sixteenths) {
    std::vector<Step> out;
    int lane = rng.below(4);
    int busyUntil = -1;
    for (int st = 0; st < 16; ++st) {
        if (st <= busyUntil) continue;
        bool quarter = st % 4 == 0, eighth = st % 2 == 0;
        // Quarters are likely, eighths follow the density, and odd steps get 35% of it or nothing.
        // With density 0.7 and sixteenths on, an odd step has a chance of 0.245. The draw below
        // happens even when the chance is 0.
        double p = quarter ? 0.85 : eighth ? density : (sixteenths ? density * 0.35 : 0.0);
        if (rng.uniform() >= p) continue;
        // Adding 1 to 3 modulo 4 cannot give the same lane again, so about 70% of notes move and
        // the rest repeat the previous lane.
        if (rng.uniform() < 0.7) lane = (lane + 1 + rng.below(3)) % 4;
        int sus = 0;
        // Holds start only on steps 8 and 12 and last 2 to 4 steps, so the longest one from step
        // 12 ends exactly at the section's end.
        if (quarter && st >= 8 && rng.uniform() < 0.35) sus = 2 + rng.below(3);
        out.push_back({st, lane, sus});
        // Keeps one free step after a hold. A hold of 2 from step 8 blocks steps up to 11, so step
        // 12 is the next one tried.
        if (sus) busyUntil = st + sus + 1;
    }
    // Guarantees at least one note, so a call is never empty and the following player section has
    // something to answer.
    if (out.empty()) out.push_back({0, rng.below(4), 0});
    return out;
}

// Fills a plan from a list of section designs.
void buildTimeline(SongPlan& p, const std::vector<SectionDesign>& design) {
    // The start tempo is the song's own, so the first section is flagged as a tempo change only if
    // its design differs from it. At 100 BPM a step is 150 ms and a section 2400 ms; at 120 BPM
    // they are 125 ms and 2000 ms.
    double cur = p.bpm, pos = 0;
    for (size_t i = 0; i < design.size(); ++i) {
        SectionPlan s;
        s.changeBPM = design[i].bpm != cur;
        cur = design[i].bpm;
        s.bpm = cur;
        s.startMs = pos;
        // Same evaluation order as Conductor.mapBPMChanges: ((60 / bpm) * 1000 * 0.25) * steps.
        s.stepMs = (60.0 / cur) * 1000.0 * 0.25;
        // Rest and Duet sections count as the player's too, which decides how chartText numbers
        // their lanes.
        s.mustHit = design[i].turn != Turn::Opponent;
        // Cycles through the four entries of kChords, so the index stays inside that table.
        s.chord = int(i % 4);
        p.sections.push_back(s);
        pos = pos + s.stepMs * 16;
    }
    for (auto& s : p.sections)
        for (int b = 0; b < 4; ++b)
            p.beats.push_back(s.startMs + s.stepMs * 4 * b);
    // Reads the last section, so the design must not be empty.
    p.lengthMs = pos + p.sections.back().stepMs * 4 * 2; // two beats of tail
    // These two beats lie after the last section. renderInst leaves them out of its drum loop and
    // uses the first of them for the closing chord.
    p.beats.push_back(pos);
    p.beats.push_back(pos + p.sections.back().stepMs * 4);
}

// Needs the sections that buildTimeline made from the same design, since both are read with one
// index.
void addNotes(SongPlan& p, const std::vector<SectionDesign>& design, uint32_t seed, bool sixteenthsInFast) {
    Lcg rng(seed);
    std::vector<Step> lastCall;
    for (size_t i = 0; i < design.size(); ++i) {
        const SectionPlan& s = p.sections[i];
        Turn t = design[i].turn;
        if (t == Turn::Rest) continue;
        // Fast means above the song's base tempo, so only sped-up sections get the higher density
        // and, if asked for, sixteenths.
        bool fast = s.bpm > p.bpm;
        std::vector<Step> pat;
        bool response = t == Turn::Player && !lastCall.empty();
        if (response) {
            // The player answers the call: the same rhythm, lanes mirrored on every other answer.
            pat = lastCall;
            // Player sections with an index divisible by 4 swap lanes 0 with 3 and 1 with 2. Only
            // the copy is changed, so lastCall keeps the original lanes.
            if (i % 4 == 0)
                for (auto& st : pat)
                    st.lane = 3 - st.lane;
        } else {
            pat = makePattern(rng, fast ? 0.7 : 0.55, fast && sixteenthsInFast);
        }
        if (t == Turn::Opponent) lastCall = pat;
        auto push = [&](const Step& st, bool player, int lane, int type) {
            ChartNote n;
            n.time = round3(s.startMs + st.step * s.stepMs);
            n.lane = lane;
            n.player = player;
            n.sustain = st.sustainSteps ? round3(st.sustainSteps * s.stepMs) : 0;
            n.type = type;
            p.evil.push_back(n);
            // Canon takes just the notes on steps 0, 4, 8 and 12, as copies. A later change to an
            // Evil note must be repeated on its Canon copy.
            if (st.step % 4 == 0) p.canon.push_back(n);
        };
        for (size_t k = 0; k < pat.size(); ++k) {
            const Step& st = pat[k];
            if (t == Turn::Duet) {
                push(st, false, st.lane, 0);
                // In a duet the player sings the same rhythm two lanes away, so opponent lane 3
                // becomes player lane 1.
                push(st, true, (st.lane + 2) % 4, 0);
            } else {
                push(st, t == Turn::Player, st.lane, 0);
            }
        }
    }
    // A stable sort keeps the opponent's note ahead of the player's when a duet puts both at the
    // same time.
    std::stable_sort(p.evil.begin(), p.evil.end(),
                     [](const ChartNote& a, const ChartNote& b) { return a.time < b.time; });
    std::stable_sort(p.canon.begin(), p.canon.end(),
                     [](const ChartNote& a, const ChartNote& b) { return a.time < b.time; });
}

// Returns the last section that starts at or before t, allowing 1e-6 ms of slack. A time before
// the first section gives 0.
int sectionOf(const SongPlan& p, double t) {
    int idx = 0;
    for (size_t i = 0; i < p.sections.size(); ++i)
        if (p.sections[i].startMs <= t + 1e-6) idx = int(i);
    return idx;
}

// Note types: the last player note of every fourth player section cheers (type 2); one
// opponent section sings with the alternate animations (type 1 notes, and a section flag);
// Evil adds a few hurt notes (type 3) where the player has nothing else to do.
void addNoteTypes(SongPlan& p, int altSection, int altFlagSection, bool hurtNotes) {
    int playerSections = 0;
    for (size_t s = 0; s < p.sections.size(); ++s) {
        double a = p.sections[s].startMs, b = a + p.sections[s].stepMs * 16;
        ChartNote* lastPlayer = nullptr;
        bool anyPlayer = false;
        for (auto& n : p.evil)
            if (n.time >= a && n.time < b && n.player) {
                lastPlayer = &n;
                anyPlayer = true;
            }
        // The counter moves only for sections with a player note, because && stops early
        // otherwise. A fourth section that ends in a hold gets no cheer, yet still counts. In the
        // Tutorial the candidates are sections 8, 16 and 23.
        if (anyPlayer && ++playerSections % 4 == 0 && lastPlayer && lastPlayer->sustain == 0) {
            lastPlayer->type = 2;
            // If the cheering note is not on a quarter step, Canon has no copy of it and this loop
            // changes nothing.
            for (auto& c : p.canon)
                if (c.time == lastPlayer->time && c.player) c.type = 2;
        }
        if (int(s) == altSection)
            for (auto& n : p.evil)
                if (n.time >= a && n.time < b && !n.player) n.type = 1;
        if (int(s) == altSection)
            for (auto& n : p.canon)
                if (n.time >= a && n.time < b && !n.player) n.type = 1;
    }
    // A negative index means no flag; any other value must be a valid section index.
    if (altFlagSection >= 0) p.sections[size_t(altFlagSection)].altAnim = true;
    if (!hurtNotes) return;
    // New notes are collected apart and inserted at the end, so p.evil does not change while the
    // loops read it.
    std::vector<ChartNote> hurts;
    for (size_t s = 8; s < p.sections.size(); s += 6) {
        const SectionPlan& sec = p.sections[s];
        double a = sec.startMs;
        for (int st = 1; st < 16; st += 2) {
            double t = round3(a + st * sec.stepMs);
            bool clash = false;
            // A candidate needs more than 2.5 steps and 1 ms to the start of any player note,
            // which is 251 ms at 150 BPM. The next loop also keeps it out of holds and the step
            // after them.
            for (auto& n : p.evil)
                if (n.player && std::fabs(n.time - t) < sec.stepMs * 2.5 + 1) clash = true;
            for (auto& n : p.evil)
                if (n.player && n.sustain > 0 && t >= n.time && t <= n.time + n.sustain + sec.stepMs)
                    clash = true;
            if (clash) continue;
            ChartNote h;
            h.time = t;
            // Derives the lane from section and step, without a random draw: section 8, step 5
            // gives lane 1.
            h.lane = int((s + st) % 4);
            h.player = true;
            h.type = 3;
            hurts.push_back(h);
            break;
        }
    }
    p.evil.insert(p.evil.end(), hurts.begin(), hurts.end());
    std::stable_sort(p.evil.begin(), p.evil.end(),
                     [](const ChartNote& a, const ChartNote& b) { return a.time < b.time; });
}

void addOtherSideAccents(SongPlan& p) {
    // In Evil, the opponent punctuates the first beat of some player sections: notes on both
    // sides within one section.
    for (size_t s = 2; s < p.sections.size(); s += 4) {
        const SectionPlan& sec = p.sections[s];
        if (!sec.mustHit) continue;
        bool playerHere = false;
        for (auto& n : p.evil)
            if (n.player && n.time >= sec.startMs && n.time < sec.startMs + sec.stepMs * 16)
                playerHere = true;
        if (!playerHere) continue;
        ChartNote n;
        // The accent lands on step 14, two steps before the section ends: 1400 ms after its start
        // at 150 BPM. As s runs 2, 6, 10 and so on, its lane is 2.
        n.time = round3(sec.startMs + 14 * sec.stepMs);
        n.lane = int(s % 4);
        n.player = false;
        // Matters in duets, where the opponent may already have a note at this time.
        bool clash = false;
        for (auto& m : p.evil)
            if (!m.player && std::fabs(m.time - n.time) < 1) clash = true;
        if (!clash) p.evil.push_back(n);
    }
    std::stable_sort(p.evil.begin(), p.evil.end(),
                     [](const ChartNote& a, const ChartNote& b) { return a.time < b.time; });
}

ChartEvent ev(const SongPlan& p, int section, int step, const std::string& name, const std::string& v1,
              const std::string& v2) {
    // The section must exist, so events can be made only after buildTimeline. In the Tutorial,
    // section 2 step 14 gives 2 * 2400 + 14 * 150 = 6900 ms.
    const SectionPlan& s = p.sections[size_t(section)];
    return {round3(s.startMs + step * s.stepMs), name, v1, v2};
}

SongPlan planTutorial() {
    SongPlan p;
    p.name = "Tutorial";
    p.folder = "tutorial";
    p.player1 = "bf";
    p.player2 = "gf";
    p.player3Canon = "gf";
    p.player3Evil = "gf";
    p.bpm = 100;
    p.speedCanon = 1.0;
    p.speedEvil = 1.4;
    std::vector<SectionDesign> d;
    d.push_back({Turn::Rest, 100});
    // Odd sections call and even ones answer, so section 13, the first at 120 BPM, opens with a
    // fresh call.
    for (int i = 1; i <= 22; ++i)
        d.push_back({i % 2 ? Turn::Opponent : Turn::Player, i >= 13 ? 120.0 : 100.0});
    d.push_back({Turn::Duet, 120});
    d.push_back({Turn::Duet, 120});
    d.push_back({Turn::Rest, 120});
    buildTimeline(p, d);
    addNotes(p, d, 0x7075u, false);
    addNoteTypes(p, -1, -1, false);
    p.chartEvents = {
        ev(p, 2, 14, "Hey!", "0", "0.6"),
        ev(p, 4, 0, "Set GF Speed", "2", ""),
        ev(p, 6, 0, "Add Camera Zoom", "0.03", "0.05"),
        ev(p, 8, 0, "Set GF Speed", "1", ""),
        ev(p, 10, 0, "Camera Follow Pos", "640", "400"),
        ev(p, 12, 0, "Camera Follow Pos", "", ""),
        ev(p, 13, 0, "Screen Shake", "0.4, 0.01", "0.2, 0.005"),
        ev(p, 16, 12, "Play Animation", "cheer", "0"),
        ev(p, 18, 0, "Kill Henchmen", "", ""),
        ev(p, 20, 14, "Hey!", "2", "1"),
    };
    return p;
}

SongPlan planVornhallow() {
    SongPlan p;
    p.name = "The-Vornhallow";
    p.folder = "the-vornhallow";
    p.player1 = "bf";
    p.player2 = "dudizor";
    p.player3Canon = "pastgf";
    p.player3Evil = ""; // an empty girlfriend falls back to "pastgf" (gameplay stage)
    p.bpm = 150;
    p.speedCanon = 1.8;
    p.speedEvil = 2.3;
    std::vector<SectionDesign> d;
    d.push_back({Turn::Rest, 150});
    // Section 20 answers the call of section 19 although the tempo has risen to 175 BPM: the steps
    // stay the same and the notes come closer together.
    for (int i = 1; i <= 45; ++i) {
        double bpm = (i >= 20 && i < 36) ? 175.0 : 150.0;
        d.push_back({i % 2 ? Turn::Opponent : Turn::Player, bpm});
    }
    d.push_back({Turn::Duet, 150});
    d.push_back({Turn::Duet, 150});
    d.push_back({Turn::Duet, 150});
    d.push_back({Turn::Rest, 150});
    buildTimeline(p, d);
    addNotes(p, d, 0x5EA1u, true);
    addNoteTypes(p, 9, 17, true);
    addOtherSideAccents(p);
    p.chartEvents = {
        ev(p, 3, 14, "Hey!", "0", "0.6"),
        ev(p, 8, 0, "Alt Idle Animation", "0", "-alt"),
        ev(p, 11, 0, "Alt Idle Animation", "0", ""),
        ev(p, 14, 0, "Change Character", "1", "dudizorduet"),
        ev(p, 20, 0, "Screen Shake", "0.5, 0.015", "0.3, 0.01"),
        ev(p, 20, 0, "Set GF Speed", "2", ""),
        ev(p, 24, 8, "Play Animation", "hey", "0"),
        ev(p, 26, 0, "Change Character", "1", "dudizorresist"),
        ev(p, 30, 0, "Camera Follow Pos", "700", "420"),
        ev(p, 32, 0, "Camera Follow Pos", "", ""),
        ev(p, 36, 0, "Set GF Speed", "1", ""),
        ev(p, 38, 0, "Change Character", "1", "dudizorend"),
        ev(p, 44, 0, "Change Character", "1", "dudizor"),
        ev(p, 46, 14, "Hey!", "2", "1.2"),
    };
    for (int s = 20; s < 36; s += 4)
        p.fileEvents.push_back(ev(p, s, 0, "Add Camera Zoom", "", ""));
    p.fileEvents.push_back(ev(p, 40, 0, "Kill Henchmen", "", ""));
    p.fileEvents.push_back(ev(p, 48, 0, "Vornhallow Flash", "", "")); // script-only: fires "onEvent"
    return p;
}

// ---- Chart files ----

nlohmann::ordered_json sectionJson(const SectionPlan& s, nlohmann::ordered_json notes) {
    nlohmann::ordered_json j;
    j["sectionNotes"] = std::move(notes);
    j["lengthInSteps"] = 16;
    j["typeOfSection"] = 0;
    j["mustHitSection"] = s.mustHit;
    j["bpm"] = s.bpm;
    j["changeBPM"] = s.changeBPM;
    j["altAnim"] = s.altAnim;
    return j;
}

std::string chartText(const SongPlan& p, bool evil, bool eventsOnly) {
    const std::vector<ChartNote>& notes = evil ? p.evil : p.canon;
    nlohmann::ordered_json sections = nlohmann::ordered_json::array();
    for (size_t i = 0; i < p.sections.size(); ++i) {
        const SectionPlan& s = p.sections[i];
        // The last section is open-ended. Elsewhere both bounds shift by the same 1e-6, so
        // neighbouring windows meet without overlap and an entry is written once.
        double a = s.startMs, b = i + 1 < p.sections.size() ? p.sections[i + 1].startMs : 1e18;
        nlohmann::ordered_json entries = nlohmann::ordered_json::array();
        const auto& events = eventsOnly ? p.fileEvents : p.chartEvents;
        for (auto& e : events)
            if (e.time >= a - 1e-6 && e.time < b - 1e-6) entries.push_back({e.time, -1, e.name, e.v1, e.v2});
        if (!eventsOnly)
            for (auto& n : notes) {
                if (n.time < a - 1e-6 || n.time >= b - 1e-6) continue;
                // Lanes 0-3 belong to the side that must hit in this section, 4-7 to the other side.
                bool firstHalf = n.player == s.mustHit;
                // A player note on lane 2 stays 2 in a player section and becomes 6 in an opponent
                // section. Since mustHit decides this, changing a section's side renumbers its
                // notes.
                int lane = n.lane + (firstHalf ? 0 : 4);
                entries.push_back({n.time, lane, n.sustain, n.type});
            }
        sections.push_back(sectionJson(s, entries));
    }
    nlohmann::ordered_json song;
    song["song"] = p.name;
    song["notes"] = sections;
    song["bpm"] = p.bpm;
    song["needsVoices"] = true;
    song["speed"] = evil ? p.speedEvil : p.speedCanon;
    song["player1"] = p.player1;
    song["player2"] = p.player2;
    song["player3"] = evil ? p.player3Evil : p.player3Canon;
    if (!evil) {
        // Canon carries the optional skins as empty texts (defaults); Evil leaves them out.
        song["arrowSkin"] = "";
        song["splashSkin"] = "";
    }
    song["validScore"] = true;
    nlohmann::ordered_json root;
    root["song"] = song;
    return root.dump(1, '\t') + "\n";
}

// ---- Audio ----

struct Chord {
    int root;
    int third;
};
const Chord kChords[] = {{57, 3}, {53, 4}, {48, 4}, {55, 4}}; // Am, F, C, G

// Lanes 0 to 3 sing root, third, fifth and octave of the section's chord, an octave above the pad.
// On the first chord lane 2 gives 57 + 12 + 7 = 76.
int laneNote(const SongPlan& p, double t, int lane) {
    const Chord& c = kChords[p.sections[size_t(sectionOf(p, t))].chord];
    const int offs[] = {0, c.third, 7, 12};
    return c.root + 12 + offs[lane & 3];
}

Audio renderInst(const SongPlan& p) {
    Audio a(size_t(msToFrame(p.lengthMs)));
    // Pads: the section chord, softly, for its whole length.
    for (size_t i = 0; i < p.sections.size(); ++i) {
        const SectionPlan& s = p.sections[i];
        const Chord& c = kChords[s.chord];
        double dur = s.stepMs * 16;
        ToneOpts pad;
        pad.wave = Wave::Triangle;
        pad.amp = 0.045f;
        pad.attack = 0.05f;
        pad.release = 0.15f;
        for (int k : {0, c.third, 7}) {
            pad.pan = k == 0 ? 0.0f : (k == 7 ? 0.35f : -0.35f);
            // Stops 60 ms before the section ends, which separates one chord from the next.
            addTone(a, s.startMs, dur - 60, noteFreq(c.root + k), pad);
        }
    }
    // Drums and bass on the beats of the tempo map.
    uint32_t seed = fnv1a(p.folder);
    // Written as b + 2 < size because size - 2 would wrap around for a short unsigned size.
    for (size_t b = 0; b + 2 < p.beats.size(); ++b) {
        double t = p.beats[b];
        const SectionPlan& s = p.sections[size_t(sectionOf(p, t))];
        // The first four beats are section 0, which both plans leave at rest; they get kick and
        // hat but no snare or bass.
        bool intro = (b / 4) == 0;
        addKick(a, t, 0.75f);
        if (!intro && b % 2 == 1) addSnare(a, t, 0.32f, seed + uint32_t(b));
        double half = s.stepMs * 2;
        addHat(a, t + half, 0.22f, seed * 7 + uint32_t(b));
        if (!intro) {
            ToneOpts bass;
            bass.wave = Wave::Saw;
            bass.harmonics = 6;
            bass.amp = 0.16f;
            bass.attack = 0.004f;
            bass.release = 0.04f;
            bass.decay = 3;
            int root = kChords[s.chord].root - 12;
            addTone(a, t, half * 0.9, noteFreq(root), bass);
            // The off-beat bass note comes two steps later and an octave higher.
            addTone(a, t + half, half * 0.8, noteFreq(root + 12), bass);
        }
    }
    // A closing chord on the final downbeat.
    double end = p.beats[p.beats.size() - 2];
    ToneOpts fin;
    fin.wave = Wave::Triangle;
    fin.amp = 0.12f;
    fin.decay = 1.5f;
    fin.release = 0.2f;
    for (int k : {0, 3, 7, 12})
        addTone(a, end, 900, noteFreq(57 + k), fin);
    addKick(a, end, 0.8f);
    normalize(a, 0.85f);
    return a;
}

Audio renderVoices(const SongPlan& p) {
    Audio a(size_t(msToFrame(p.lengthMs)));
    // One voice track serves both difficulties. It is sung from Evil, which holds the Canon notes
    // as well.
    for (const ChartNote& n : p.evil) {
        if (n.type == 3) continue; // hurt notes are to be avoided: nothing is sung there
        const SectionPlan& s = p.sections[size_t(sectionOf(p, n.time))];
        ToneOpts o;
        o.attack = 0.004f;
        o.release = 0.05f;
        o.vibrato = n.sustain > 0 ? 0.15f : 0.0f;
        if (n.player) {
            o.wave = Wave::Pulse25;
            o.harmonics = 10;
            o.amp = 0.2f;
            o.pan = 0.3f;
        } else {
            o.wave = Wave::Saw;
            o.harmonics = 8;
            o.amp = 0.17f;
            o.pan = -0.3f;
        }
        o.decay = n.sustain > 0 ? 0.6f : 5.0f;
        // Short notes still sound for 1.6 steps, 240 ms at 100 BPM.
        double dur = std::max(n.sustain, s.stepMs * 1.6);
        addTone(a, n.time, dur, noteFreq(laneNote(p, n.time, n.lane)), o);
    }
    normalize(a, 0.8f);
    return a;
}

double lastNoteEnd(const SongPlan& p) {
    double m = 0;
    for (auto& n : p.evil)
        m = std::max(m, n.time + n.sustain);
    return m;
}

} // namespace

const std::vector<SongPlan>& songPlans() {
    // Built on the first call and kept until the program ends, so references to the plans stay
    // valid.
    static const std::vector<SongPlan> plans = {planTutorial(), planVornhallow()};
    return plans;
}

void writeSong(Pack& pack, const SongPlan& p) {
    // Checked before anything is written, so a plan that is too short leaves no files from this
    // call.
    if (lastNoteEnd(p) >= p.lengthMs) throw std::runtime_error("song shorter than its chart: " + p.name);
    const std::string data = "data/" + p.folder + "/";
    pack.writeText(data + p.folder + ".json", chartText(p, false, false));
    pack.writeText(data + p.folder + "-evil.json", chartText(p, true, false));
    if (!p.fileEvents.empty()) pack.writeText(data + "events.json", chartText(p, false, true));

    std::vector<std::function<void()>> jobs;
    const std::string songs = "songs/" + p.folder + "/";
    for (int voices = 0; voices < 2; ++voices)
        jobs.push_back([&pack, &p, songs, voices] {
            Audio a = voices ? renderVoices(p) : renderInst(p);
            std::string path = songs + (voices ? "Voices.ogg" : "Inst.ogg");
            auto ogg = encodeOgg(a, 0.1f, fnv1a(path));
            // Both tracks have exactly the same length, so they stay sample-aligned.
            long long frames = decodedFrames(ogg);
            // Compares the decoded length with the rendered one, so a codec that adds or drops
            // frames stops the build before this track is written.
            if (frames != (long long)a.frames())
                throw std::runtime_error("decoded length differs for " + path);
            pack.writeBinary(path, ogg);
        });
    runParallel(jobs, 2);
}

} // namespace ag
