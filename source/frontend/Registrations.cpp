#include "frontend/Registrations.h"

#include "core/Screens.h"
#include "frontend/CheckboxThingie.h"
#include "frontend/ControlsSubstate.h"
#include "frontend/FlashingState.h"
#include "frontend/MainMenuState.h"
#include "frontend/NotesSubstate.h"
#include "frontend/OptionsState.h"
#include "frontend/PreferencesSubstate.h"
#include "frontend/Screens.h"
#include "frontend/TitleState.h"
#include "platform/util/Trace.h"

// Tables, then screens, each sorted by name.
void registerFrontEnd() {
    reflectCheckboxThingie();
    reflectControlsSubstate();
    reflectFlashingState();
    reflectMainMenuState();
    reflectNotesSubstate();
    reflectOptionsState();
    reflectPreferencesSubstate();
    reflectTitleState();

    Screens::add<FlashingState>("FlashingState");
    Screens::add<MainMenuState>("MainMenuState");
    Screens::add<OptionsState>("OptionsState");
    Screens::add<TitleState>("TitleState");
    Screens::setFallback([](const std::string& name) -> std::shared_ptr<FlxState> {
        trace("no screen named ", name, " yet; showing a placeholder");
        return std::make_shared<PlaceholderState>(name);
    });
}
