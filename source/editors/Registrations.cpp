#include "editors/Registrations.h"

#include "editors/FlxUIDropDownMenuCustom.h"

// One call per file that has by-name tables, sorted by name.
void registerEditors() {
    reflectFlxUIDropDownMenuCustom();
}
