// The two songs: their charts (chart reader) in both difficulties, the events file, and the
// instrumental and voices synthesised from the same plan, so that every beat of the tempo map
// and every note of the charts falls exactly where the audio has a kick or a sung tone.
#pragma once

#include <string>
#include <vector>

namespace ag {

class Pack;

struct ChartNote {
    double time = 0;     // ms
    int lane = 0;        // 0..3 direction
    bool player = false; // the player's side
    double sustain = 0;  // ms
    int type = 0;        // 0 normal, 1 alt, 2 hey, 3 hurt
};

struct ChartEvent {
    double time = 0;
    std::string name, v1, v2;
};

struct SectionPlan {
    double bpm = 100;
    bool changeBPM = false;
    bool mustHit = true;
    bool altAnim = false;
    int chord = 0;
    double startMs = 0;
    double stepMs = 150;
};

struct SongPlan {
    std::string name;   // displayed name, e.g. "The-Vornhallow"
    std::string folder; // lower-cased
    std::string player1, player2, player3Canon, player3Evil;
    double bpm = 100;
    double speedCanon = 1, speedEvil = 1.5;
    std::vector<SectionPlan> sections;
    std::vector<ChartNote> evil, canon;  // canon is a subset of evil
    std::vector<ChartEvent> chartEvents; // written into both charts
    std::vector<ChartEvent> fileEvents;  // data/<song>/events.json (may be empty)
    double lengthMs = 0;
    std::vector<double> beats; // ms of every beat, from the tempo map
};

const std::vector<SongPlan>& songPlans();

// Charts, events file and audio of one song.
void writeSong(Pack& pack, const SongPlan& plan);

} // namespace ag
