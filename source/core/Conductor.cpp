/*
 * Turns a tempo into beat and step lengths and lays out a chart's tempo changes in steps and
 * milliseconds. All of it is static state shared by the whole program: changeBPM sets the three
 * tempo values together, while mapBPMChanges replaces bpmChangeMap and leaves the current tempo
 * alone. reflectConductor exposes the same variables by name, and a bpm written that way does not
 * recompute crochet or stepCrochet.
 */
#include "core/Conductor.h"

#include "platform/reflect/Builder.h"
#include "platform/util/Numbers.h"
#include "platform/util/StringForm.h"
#include "platform/util/Trace.h"

double Conductor::bpm = 100;
double Conductor::crochet = 600;
double Conductor::stepCrochet = 150;
double Conductor::songPosition = 0;
double Conductor::lastSongPos = 0;
double Conductor::offset = 0;
int32_t Conductor::safeFrames = 10;
// 10 frames at 60 per second, about 166.67 ms.
double Conductor::safeZoneOffset = 10.0 / 60 * 1000;
std::vector<BPMChangeEvent> Conductor::bpmChangeMap;

std::string BPMChangeEvent::toString() const {
    return "{stepTime: " + stdString(stepTime) + ", songTime: " + stdString(songTime) +
           ", bpm: " + stdString(bpm) + "}";
}

void Conductor::changeBPM(double newBpm) {
    bpm = newBpm;
    // 60 / bpm is seconds per beat, and a step is a quarter of a beat: 120 gives 500 ms and 125
    // ms.
    crochet = (60 / newBpm) * 1000;
    stepCrochet = crochet * 0.25;
}

void Conductor::mapBPMChanges(const Dynamic& song) {
    bpmChangeMap = {};
    double curBPM = song.get("bpm").asFloat();
    int32_t totalSteps = 0;
    double totalPos = 0;
    Dynamic notes = song.get("notes");
    size_t n = notes.size();
    for (size_t i = 0; i < n; ++i) {
        Dynamic section = notes.at(i);
        if (section.get("changeBPM").asBool()) {
            double sectionBpm = section.get("bpm").asFloat();
            if (sectionBpm != curBPM) {
                curBPM = sectionBpm;
                // The entry is stored before this section's own length is added. At 100 BPM a
                // first section of 16 steps lasts 16 * 150 = 2400 ms, so a change to 200 in the
                // second is stored as step 16, 2400 ms.
                bpmChangeMap.push_back({totalSteps, totalPos, curBPM});
            }
        }
        int32_t d = section.get("lengthInSteps").asInt();
        totalSteps = wrapAdd(totalSteps, d);
        // An empty section adds no time even at a tempo of 0, where a step is infinitely long.
        if (d != 0) totalPos = totalPos + ((60 / curBPM) * 1000 * 0.25) * d;
    }
    std::string map = "[";
    for (size_t i = 0; i < bpmChangeMap.size(); ++i)
        map += (i ? "," : "") + bpmChangeMap[i].toString();
    trace("new BPM map BUDDY ", map + "]");
}

void reflectConductor() {
    REFLECT_RECORD(BPMChangeEvent, "BPMChangeEvent")
        .field("stepTime", &BPMChangeEvent::stepTime)
        .field("songTime", &BPMChangeEvent::songTime)
        .field("bpm", &BPMChangeEvent::bpm);

    REFLECT_CLASS(Conductor, "Conductor")
        .staticField("bpm", &Conductor::bpm)
        .staticField("crochet", &Conductor::crochet)
        .staticField("stepCrochet", &Conductor::stepCrochet)
        .staticField("songPosition", &Conductor::songPosition)
        .staticField("lastSongPos", &Conductor::lastSongPos)
        .staticField("offset", &Conductor::offset)
        .staticField("safeFrames", &Conductor::safeFrames)
        .staticField("safeZoneOffset", &Conductor::safeZoneOffset)
        .staticField("bpmChangeMap", &Conductor::bpmChangeMap)
        .staticMethod("changeBPM", &Conductor::changeBPM)
        .staticMethod("mapBPMChanges", &Conductor::mapBPMChanges)
        .instantiable();
}
