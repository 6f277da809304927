/*
 * Answers which number and which asset library belong to a story week, from static tables indexed
 * by week. Lookups start from GameState::storyWeek or a given index, and a null entry falls back
 * to a value derived from that index. reflectWeekData() lets scripts replace the tables, passing
 * each new one through a filter first.
 */
#include "core/WeekData.h"

#include "core/GameState.h"
#include "platform/reflect/Builder.h"
#include "platform/util/StringForm.h"

Dynamic WeekData::songsNames =
    Dynamic::array({Dynamic::array({"Tutorial"}), Dynamic::array({"The-Vornhallow"})});
Dynamic WeekData::weekNumber = Dynamic::array({nullptr, nullptr});
Dynamic WeekData::loadDirectory = Dynamic::array({"tutorial", nullptr});
Dynamic WeekData::weekResetName = Dynamic::array({"Tutorial", nullptr});

int32_t WeekData::getCurrentWeekNumber() {
    return getWeekNumber(GameState::storyWeek);
}

int32_t WeekData::getWeekNumber(int32_t num) {
    // With the two entries above, 5 gives 0, 1 gives 1 and -1 gives -1. Testing the range first
    // means at() is reached only with a valid index.
    if (num >= 0 && static_cast<size_t>(num) >= weekNumber.size()) return 0;
    Dynamic entry = num < 0 ? Dynamic() : weekNumber.at(static_cast<size_t>(num));
    if (entry.isNull()) return num;
    return entry.asInt();
}

std::string WeekData::getWeekDirectory() {
    int32_t week = GameState::storyWeek;
    // Week 0 gives "tutorial"; week 1 has a null entry and gives "week1". Week 5 is past both
    // tables, so its number is 0 and the result "week0".
    if (week >= 0 && static_cast<size_t>(week) < loadDirectory.size()) {
        Dynamic entry = loadDirectory.at(static_cast<size_t>(week));
        if (!entry.isNull()) return entry.asString();
    }
    return "week" + stdString(getWeekNumber(week));
}

namespace {
Dynamic arrayOrNull(const Dynamic& v) {
    return v.isArray() ? v : Dynamic();
}
// Folder and name tables hold strings: elements take their string forms, and null entries keep meaning
// "derive it from the week number".
Dynamic stringArray(const Dynamic& v) {
    // The result is a new array, so what a script later does to the one it assigned does not reach
    // the table. A number 3 becomes "3".
    if (!v.isArray()) return Dynamic();
    Dynamic out = Dynamic::array();
    for (size_t i = 0; i < v.size(); ++i) {
        Dynamic e = v.at(i);
        out.push(e.isNull() ? Dynamic() : Dynamic(e.toString()));
    }
    return out;
}
} // namespace

void reflectWeekData() {
    REFLECT_CLASS(WeekData, "WeekData")
        .staticProperty(
            "songsNames", [] { return WeekData::songsNames; },
            [](Dynamic v) { WeekData::songsNames = arrayOrNull(v); })
        .staticProperty(
            "weekNumber", [] { return WeekData::weekNumber; },
            [](Dynamic v) { WeekData::weekNumber = arrayOrNull(v); })
        .staticProperty(
            "loadDirectory", [] { return WeekData::loadDirectory; },
            [](Dynamic v) { WeekData::loadDirectory = stringArray(v); })
        .staticProperty(
            "weekResetName", [] { return WeekData::weekResetName; },
            [](Dynamic v) { WeekData::weekResetName = stringArray(v); })
        .staticMethod("getCurrentWeekNumber", &WeekData::getCurrentWeekNumber)
        .staticMethod("getWeekNumber", &WeekData::getWeekNumber)
        .staticMethod("getWeekDirectory", &WeekData::getWeekDirectory)
        .instantiable();
}
