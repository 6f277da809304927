#include "editors/Registrations.h"

#include "editors/ChartingState.h"
#include "editors/FlxUIDropDownMenuCustom.h"

// One call per file that has by-name tables, sorted by name.
void registerEditors() {
    reflectChartingState();
    reflectFlxUIDropDownMenuCustom();
}
