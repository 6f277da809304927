#pragma once
// Best scores per song and per week, and the rating that went with a song's best score, keyed by name plus
// difficulty suffix. Every change is written to the main save slot at once.
#include <cstdint>
#include <map>
#include <string>

#include "platform/util/Object.h"

class Highscore : public Object {
public:
    const char* className() const override { return "Highscore"; }

    static std::map<std::string, int32_t> songScores; // song keys and week keys
    static std::map<std::string, double> songRating;  // song keys only

    static void resetSong(const std::string& song, int diff = 0);
    static void resetWeek(int week, int diff = 0);
    // Keeps the stored score when it is not lower. A negative or NaN rating leaves the stored rating alone.
    static void saveScore(const std::string& song, int32_t score = 0, int diff = 0, double rating = -1);
    static void saveWeekScore(int week = 1, int32_t score = 0, int diff = 0);
    static void setScore(const std::string& key, int32_t score);
    static void setRating(const std::string& key, double rating);
    // The song name followed by the difficulty's file suffix; chart names are built the same way.
    static std::string formatSong(const std::string& song, int diff);
    // Reading a key never played stores 0 under it (and writes the save).
    static int32_t getScore(const std::string& song, int diff);
    static double getRating(const std::string& song, int diff);
    static int32_t getWeekScore(int week, int diff);
    // Takes both maps from the main slot; a damaged entry reads as 0.
    static void load();
};

// The by-name tables of this file's classes; called from registerCore().
void reflectHighscore();
