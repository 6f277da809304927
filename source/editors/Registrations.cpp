#include "editors/Registrations.h"

#include "core/Screens.h"
#include "editors/ChartingState.h"
#include "editors/FlxUIDropDownMenuCustom.h"

// Tables, then screens, each sorted by name.
void registerEditors() {
    reflectChartingState();
    reflectFlxUIDropDownMenuCustom();

    Screens::add<ChartingState>("ChartingState");
}
