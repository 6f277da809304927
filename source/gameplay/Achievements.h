#pragma once
// The achievement table and the unlock flags. Scripts reach the three fields by the class name
// "Achievements" and may replace the tables wholesale, so every read of a row copes with a missing row or
// element (locked, empty text). Unlocks are kept in the main save slot under "achievementsUnlocked" (the
// save tags of the unlocked rows) and "henchmenDeath".
#include <cstdint>
#include <string>

#include "platform/util/Dynamic.h"
#include "platform/util/Object.h"

class Achievements : public Object {
public:
    const char* className() const override { return "Achievements"; }

    static constexpr int32_t COUNT = 16;

    static Dynamic achievementsStuff;    // rows [name, description, flag], index = id
    static Dynamic achievementsUnlocked; // rows [save tag, unlocked], index = id
    static int32_t henchmenDeath;

    // Sets the flag, plays the confirm sound and saves the unlocks.
    static void unlockAchievement(int32_t id);
    // Reads the unlocks from the main save slot: tags it knows set their rows; henchmenDeath is taken while
    // it is still 0. Entries of the wrong kind are skipped with a trace line.
    static void loadAchievements();
    // Writes both keys into the main save slot and flushes it. Saved tags that no row knows are kept.
    static void saveAchievements();

    static bool isUnlocked(int32_t id);
    static std::string name(int32_t id);
    static std::string description(int32_t id);
    // The tables as a new run has them: every achievement locked, no henchmen dead.
    static void reset();
};

// The by-name table of the class; called from registerGameplay().
void reflectAchievements();
