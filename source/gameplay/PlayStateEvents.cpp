// Chart events. Each built-in event's effect comes with the chart-event work; scripts hear every event.
#include "gameplay/PlayState.h"

void PlayState::triggerEventNote(const std::string& eventName, const std::string& value1,
                                 const std::string& value2, const Dynamic&) {
    if (!luaArray.empty()) callOnLuas("onEvent", {eventName, value1, value2});
}
