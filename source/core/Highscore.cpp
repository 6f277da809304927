/*
 * Keeps the best scores and ratings in two maps in memory and mirrors them to the save slot. The
 * save, get and reset methods build a key with formatSong and pass their writes to setScore and
 * setRating, which store the whole map again and flush. load replaces the maps from the slot, so
 * it has to run before the first write, which would otherwise store a table without the earlier
 * entries.
 */
#include "core/Highscore.h"

#include <cmath>

#include "core/CoolUtil.h"
#include "platform/app/FlxG.h"
#include "platform/reflect/Builder.h"
#include "platform/save/FlxSave.h"
#include "platform/util/Numbers.h"
#include "platform/util/Trace.h"

std::map<std::string, int32_t> Highscore::songScores;
std::map<std::string, double> Highscore::songRating;

namespace {

// Week 3 becomes "week3" plus the suffix, which lets week scores share songScores with the songs.
std::string weekKey(int week, int diff) {
    return Highscore::formatSong("week" + std::to_string(week), diff);
}

template <typename Map> Dynamic toRecord(const Map& map) {
    Dynamic r = Dynamic::record();
    for (const auto& [k, v] : map)
        r.set(k, v);
    return r;
}

// Reads a stored map; entries that are not numbers become 0, with a trace line.
template <typename T, typename Convert>
bool readMap(const char* key, std::map<std::string, T>& out, Convert convert) {
    Dynamic stored = FlxG::save.data.get(key);
    if (stored.isNull()) return false;
    if (!stored.isRecord()) {
        trace("save: \"", key, "\" is not a table of scores; keeping the scores in memory");
        return false;
    }
    // Built apart and then moved over the old map, so entries in memory that the save lacks are
    // gone afterwards.
    std::map<std::string, T> read;
    for (const auto& [name, value] : stored.recordPtr()->entries()) {
        double v = value.asFloat();
        // NaN and infinity are numbers by type, so the finite test has to turn them away before
        // convert makes an integer of them.
        if (!value.isNumber() || !std::isfinite(v)) {
            trace("save: \"", key, "\" entry \"", name, "\" is damaged; reading it as 0");
            read[name] = 0;
        } else {
            read[name] = convert(v);
        }
    }
    out = std::move(read);
    return true;
}

} // namespace

std::string Highscore::formatSong(const std::string& song, int diff) {
    // The suffix is the second column of the difficulty's row. Negative values are caught before
    // the cast, which would turn -1 into a huge index.
    Dynamic row = diff < 0 ? Dynamic() : CoolUtil::difficultyStuff.at(static_cast<size_t>(diff));
    return song + row.at(1).asString();
}

void Highscore::setScore(const std::string& key, int32_t score) {
    songScores[key] = score;
    FlxG::save.data.set("songScores", toRecord(songScores));
    FlxG::save.flush();
}

void Highscore::setRating(const std::string& key, double rating) {
    songRating[key] = rating;
    FlxG::save.data.set("songRating", toRecord(songRating));
    FlxG::save.flush();
}

void Highscore::saveScore(const std::string& song, int32_t score, int diff, double rating) {
    std::string key = formatSong(song, diff);
    auto it = songScores.find(key);
    // An equal score stops here too, and its rating with it: with 5000 stored, another 5000
    // changes nothing, while 5001 goes on to be stored.
    if (it != songScores.end() && it->second >= score) return;
    setScore(key, score);
    if (rating >= 0) setRating(key, rating);
}

void Highscore::saveWeekScore(int week, int32_t score, int diff) {
    std::string key = weekKey(week, diff);
    auto it = songScores.find(key);
    if (it != songScores.end() && it->second >= score) return;
    setScore(key, score);
}

int32_t Highscore::getScore(const std::string& song, int diff) {
    std::string key = formatSong(song, diff);
    if (!songScores.count(key)) setScore(key, 0);
    return songScores[key];
}

double Highscore::getRating(const std::string& song, int diff) {
    std::string key = formatSong(song, diff);
    if (!songRating.count(key)) setRating(key, 0);
    return songRating[key];
}

int32_t Highscore::getWeekScore(int week, int diff) {
    std::string key = weekKey(week, diff);
    if (!songScores.count(key)) setScore(key, 0);
    return songScores[key];
}

void Highscore::resetSong(const std::string& song, int diff) {
    std::string key = formatSong(song, diff);
    // Writes directly because saveScore refuses to lower a score. The entry stays in the map as 0
    // and is not erased.
    setScore(key, 0);
    setRating(key, 0);
}

void Highscore::resetWeek(int week, int diff) {
    setScore(weekKey(week, diff), 0);
}

void Highscore::load() {
    // The result can be ignored: when nothing usable is stored, the map keeps what it holds.
    readMap("songScores", songScores, [](double v) { return stdInt(v); });
    readMap("songRating", songRating, [](double v) { return v; });
}

void reflectHighscore() {
    REFLECT_CLASS(Highscore, "Highscore")
        .staticField("songScores", &Highscore::songScores)
        .staticField("songRating", &Highscore::songRating)
        .staticMethod("resetSong", &Highscore::resetSong)
        .staticMethod("resetWeek", &Highscore::resetWeek)
        .staticMethod("saveScore", &Highscore::saveScore)
        .staticMethod("saveWeekScore", &Highscore::saveWeekScore)
        .staticMethod("setScore", &Highscore::setScore)
        .staticMethod("setRating", &Highscore::setRating)
        .staticMethod("formatSong", &Highscore::formatSong)
        .staticMethod("getScore", &Highscore::getScore)
        .staticMethod("getRating", &Highscore::getRating)
        .staticMethod("getWeekScore", &Highscore::getWeekScore)
        .staticMethod("load", &Highscore::load)
        .instantiable();
}
