#pragma once
// The fixed table of story weeks, indexed by week; no week files are read. Scripts may replace the tables.
#include <cstdint>
#include <string>

#include "platform/util/Dynamic.h"
#include "platform/util/Object.h"

class WeekData : public Object {
public:
    const char* className() const override { return "WeekData"; }

    static Dynamic songsNames;    // per week: its songs in play order
    static Dynamic weekNumber;    // per week: the number shown, or null for the index itself
    static Dynamic loadDirectory; // per week: its asset library, or null for "week" + number
    static Dynamic weekResetName; // per week: the name shown, or null for "Week " + number

    static int32_t getCurrentWeekNumber();
    // 0 past the end of the table; the index itself for a null entry or a negative index.
    static int32_t getWeekNumber(int32_t num);
    static std::string getWeekDirectory();
};

// The by-name tables of this file's classes; called from registerCore().
void reflectWeekData();
