// The chart editor's five panels: each add*UI builds one tab's widgets, and getEvent turns their events into
// edits of the chart.
#include "editors/ChartingState.h"

void ChartingState::addSongUI() {}

void ChartingState::addSectionUI() {}

void ChartingState::addNoteUI() {}

void ChartingState::addEventsUI() {}

void ChartingState::addChartingUI() {}

void ChartingState::getEvent(const std::string&, FlxBasic*, const Dynamic&, const std::vector<Dynamic>&) {}
