// The chart turned into notes and event entries.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "core/Conductor.h"
#include "core/Paths.h"
#include "core/Song.h"
#include "gameplay/Judgement.h"
#include "gameplay/Note.h"
#include "gameplay/PlayState.h"
#include "platform/app/FlxG.h"
#include "platform/sound/FlxSound.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/util/Numbers.h"
#include "platform/util/SlotPool.h"
#include "platform/util/StringForm.h"
#include "platform/util/StringTools.h"
#include "platform/util/Trace.h"

namespace {
// Entry [1] absent or at most -1.
bool isEventEntry(const Dynamic& entry) {
    Dynamic lane = entry.at(1);
    return lane.isNull() || lane.asFloat() <= -1;
}

// NaN sorts as +infinity, so the comparators stay a strict weak order.
double sortKey(double v) {
    return std::isnan(v) ? std::numeric_limits<double>::infinity() : v;
}

// The chart editor's slowest tempo. Slower, a beat lasts over a minute, and near 0 the countdown never
// ends.
constexpr double LOWEST_BPM = 1;
// Without an instrumental the song ends with its last note and one bar after it, which a hold on that
// note may fill.
constexpr double STEPS_AFTER_LAST_NOTE = 16;
// Hold pieces of the whole chart: two per step of the song on each of the eight lanes is more than any
// playable chart holds, and a tempo of many thousand beats a minute still stops at the fixed ceiling.
constexpr double PIECES_PER_STEP = 16;
constexpr double MOST_PIECES = 1 << 15;

// The latest time of a note entry (events aside) in the chart, or -infinity when it has none.
double lastNoteTime(const Dynamic& sections) {
    double last = -std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < sections.size(); ++i) {
        Dynamic entries = sections.at(i).get("sectionNotes");
        for (size_t j = 0; j < entries.size(); ++j) {
            Dynamic e = entries.at(j);
            if (isEventEntry(e)) continue;
            const double t = e.at(0).asFloat();
            if (std::isfinite(t)) last = std::max(last, t);
        }
    }
    return last;
}
} // namespace

void PlayState::generateSong(const std::string&) {
    double bpm = SONG.get("bpm").asFloat();
    if (!(bpm >= LOWEST_BPM) || !std::isfinite(bpm)) {
        // A tempo of 0 would make every beat endless and the countdown would never end.
        trace("chart \"", SONG.get("song").asString(), "\" has no valid bpm (", SONG.get("bpm").toString(),
              "); playing it at 100");
        bpm = 100;
        SONG.set("bpm", 100);
        Conductor::mapBPMChanges(SONG);
    }
    Conductor::changeBPM(bpm);
    curSong = SONG.get("song").asString();
    const std::string lc = StringTools::toLowerCase(curSong);

    vocals = std::make_shared<FlxSound>();
    if (SONG.get("needsVoices").asBool()) vocals->loadEmbedded(Paths::voices(curSong));
    FlxG::sound.list.add(vocals);
    auto inst = std::make_shared<FlxSound>();
    inst->loadEmbedded(Paths::inst(curSong));
    FlxG::sound.list.add(inst);

    notes = std::make_shared<FlxTypedGroup<Note>>();
    add(notes);

    std::error_code ec;
    if (std::filesystem::exists(Paths::json(lc + "/events"), ec)) {
        try {
            Dynamic events = Song::loadFromJson("events", lc);
            Dynamic sections = events.get("notes");
            for (size_t i = 0; i < sections.size(); ++i) {
                Dynamic entries = sections.at(i).get("sectionNotes");
                for (size_t j = 0; j < entries.size(); ++j) {
                    Dynamic e = entries.at(j);
                    if (!e.at(1).isNull() && e.at(1).asFloat() < 0) {
                        eventNotes.push_back(e);
                        eventPushed(e);
                    }
                }
            }
        } catch (const std::exception& e) {
            trace("events file not read: ", e.what());
        }
    }

    const double speed = FlxMath::roundDecimal(SONG.get("speed").asFloat(), 2);
    const double step = Conductor::stepCrochet;
    Dynamic sections = SONG.get("notes");

    // Holds end with the song, so a chart loads in time and memory bounded by what it can play.
    double songEnd = inst->length();
    if (!(songEnd > 0)) {
        const double last = lastNoteTime(sections);
        songEnd = std::isfinite(last) ? std::max(0.0, last) + STEPS_AFTER_LAST_NOTE * step : 0;
    }
    double piecesLeft = std::min(MOST_PIECES, PIECES_PER_STEP * (std::floor(songEnd / step) + 1));
    int32_t holdsCut = 0;
    bool piecesRanOut = false;
    for (size_t i = 0; i < sections.size(); ++i) {
        Dynamic section = sections.at(i);
        Dynamic entries = section.get("sectionNotes");
        const bool mustHit = section.get("mustHitSection").asBool();
        for (size_t j = 0; j < entries.size(); ++j) {
            Dynamic e = entries.at(j);
            if (isEventEntry(e)) {
                eventNotes.push_back(e);
                eventPushed(e);
                continue;
            }
            const double t = e.at(0).asFloat();
            const double code = e.at(1).asFloat();
            const int32_t lane = stdInt(std::fmod(code, 4));
            const bool side = code > 3 ? !mustHit : mustHit;
            auto prev = unspawnNotes.empty() ? nullptr : unspawnNotes.back();
            auto head = std::allocate_shared<Note>(SlotAllocator<Note>(), t, lane, prev);
            head->sustainLength = e.at(2).asFloat();
            head->set_noteType(e.at(3).asInt());
            head->setScrollFactor(0, 0);
            unspawnNotes.push_back(head);

            double hold = head->sustainLength;
            const double room = songEnd - std::max(t, 0.0);
            if (hold >= step && !(hold <= room)) {
                if (holdsCut++ == 0)
                    trace("chart \"", curSong, "\": the hold of ", floatToString(hold), " ms at ",
                          floatToString(t), " ms is cut at the song's end (", floatToString(songEnd), " ms)");
                hold = room > 0 ? room : 0;
            }
            int32_t n = floorInt(hold / step);
            if (n > 0 && n + 1.0 > piecesLeft) {
                if (!piecesRanOut)
                    trace("chart \"", curSong,
                          "\": more hold pieces than the song has room for; later holds ",
                          "are shortened or dropped");
                piecesRanOut = true;
                n = floorInt(piecesLeft - 1);
            }
            if (n > 0) {
                piecesLeft -= n + 1.0;
                for (int32_t k = 0; k <= n; ++k) {
                    auto piece = std::allocate_shared<Note>(
                        SlotAllocator<Note>(), t + step * k + step / speed, lane, unspawnNotes.back(), true);
                    piece->set_noteType(head->noteType());
                    piece->setScrollFactor(0, 0);
                    unspawnNotes.push_back(piece);
                    piece->mustPress = side;
                    if (side) piece->x += FlxG::width / 2.0;
                }
            }
            head->mustPress = side;
            if (side) head->x += FlxG::width / 2.0;
        }
    }

    if (holdsCut > 1) trace("chart \"", curSong, "\": ", holdsCut - 1, " more holds cut at the song's end");

    std::stable_sort(unspawnNotes.begin(), unspawnNotes.end(),
                     [](const auto& a, const auto& b) { return sortByShit(a, b) < 0; });
    if (eventNotes.size() > 1) {
        // Fire times are asked once per entry, not once per comparison.
        std::vector<std::pair<double, Dynamic>> keyed;
        keyed.reserve(eventNotes.size());
        for (const auto& e : eventNotes)
            keyed.emplace_back(sortKey(e.at(0).asFloat() - eventNoteEarlyTrigger(e)), e);
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < keyed.size(); ++i)
            eventNotes[i] = keyed[i].second;
    }
    generatedMusic = true;
}

double PlayState::eventNoteEarlyTrigger(const Dynamic& event) {
    Dynamic r = luaArray.empty() ? Dynamic() : callOnLuas("eventEarlyTrigger", {event.at(2)});
    if (!r.isNull()) {
        double n = Judgement::numericReading(r);
        if (n != 0 || std::isnan(n)) return n;
    }
    if (event.at(2).toString() == "Kill Henchmen") return 280;
    return 0;
}

void PlayState::eventPushed(const Dynamic& event) {
    if (event.at(2).toString() != "Change Character") return;
    int32_t side = parseInt(event.at(3).toString()).value_or(0);
    addCharacterToList(event.at(4).toString(), side);
}

int32_t PlayState::sortByShit(const std::shared_ptr<Note>& a, const std::shared_ptr<Note>& b) {
    double ta = sortKey(a ? a->strumTime : 0), tb = sortKey(b ? b->strumTime : 0);
    return ta < tb ? -1 : ta > tb ? 1 : 0;
}

int32_t PlayState::sortByTime(const Dynamic& a, const Dynamic& b) {
    double fa = sortKey(a.at(0).asFloat() - eventNoteEarlyTrigger(a));
    double fb = sortKey(b.at(0).asFloat() - eventNoteEarlyTrigger(b));
    return fa < fb ? -1 : fa > fb ? 1 : 0;
}

void PlayState::KillNotes() {
    while (notes && !notes->members.empty()) {
        auto n = notes->members.front();
        if (n) {
            n->active = false;
            n->visible = false;
            n->kill();
        }
        notes->members.erase(notes->members.begin());
        if (n) n->destroy();
    }
    unspawnNotes.clear();
    eventNotes.clear();
}
