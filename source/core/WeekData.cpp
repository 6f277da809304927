#include "core/WeekData.h"

#include "gameplay/PlayState.h"
#include "platform/util/StringForm.h"

Dynamic WeekData::songsNames =
    Dynamic::array({Dynamic::array({"Tutorial"}), Dynamic::array({"The-Vornhallow"})});
Dynamic WeekData::weekNumber = Dynamic::array({nullptr, nullptr});
Dynamic WeekData::loadDirectory = Dynamic::array({"tutorial", nullptr});
Dynamic WeekData::weekResetName = Dynamic::array({"Tutorial", nullptr});

int32_t WeekData::getCurrentWeekNumber() {
    return getWeekNumber(PlayState::storyWeek);
}

int32_t WeekData::getWeekNumber(int32_t num) {
    if (num >= 0 && static_cast<size_t>(num) >= weekNumber.size()) return 0;
    Dynamic entry = num < 0 ? Dynamic() : weekNumber.at(static_cast<size_t>(num));
    if (entry.isNull()) return num;
    return entry.asInt();
}

std::string WeekData::getWeekDirectory() {
    int32_t week = PlayState::storyWeek;
    if (week >= 0 && static_cast<size_t>(week) < loadDirectory.size()) {
        Dynamic entry = loadDirectory.at(static_cast<size_t>(week));
        if (!entry.isNull()) return entry.asString();
    }
    return "week" + stdString(getWeekNumber(week));
}
