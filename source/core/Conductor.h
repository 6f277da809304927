#pragma once
// The song clock: tempo, beat and step lengths, the song position written by whoever plays music, the hit
// window, and the tempo changes of the current chart. Song time is double milliseconds.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/util/Dynamic.h"
#include "platform/util/Object.h"

struct BPMChangeEvent {
    int32_t stepTime = 0; // steps from the start of the chart
    double songTime = 0;  // ms
    double bpm = 0;
    std::string toString() const;
};

class Conductor : public Object {
public:
    const char* className() const override { return "Conductor"; }

    static double bpm;
    static double crochet;     // ms per beat
    static double stepCrochet; // ms per step
    static double songPosition;
    static double lastSongPos;
    static double offset;
    static int32_t safeFrames;    // scripts may change it; the window below is not derived from it
    static double safeZoneOffset; // half the hit window, ms
    static std::vector<BPMChangeEvent> bpmChangeMap;

    // A tempo of 0 gives infinite beat lengths: positions then never reach the next step.
    static void changeBPM(double newBpm);
    // Rebuilds the map from a chart record: one entry per section that really changes the tempo, placed at
    // the start of that section.
    static void mapBPMChanges(const Dynamic& song);
};

// The by-name tables of this file's classes; called from registerCore().
void reflectConductor();
