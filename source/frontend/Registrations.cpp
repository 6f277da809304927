/*
 * Fills the by-name tables of the front-end classes and then makes the seven full screens
 * constructible by name. Registration happens through these explicit calls, so a new class needs
 * its own line here before a lookup by name can find it.
 */
#include "frontend/Registrations.h"

#include "core/Screens.h"
#include "frontend/CheckboxThingie.h"
#include "frontend/ControlsSubstate.h"
#include "frontend/CreditsState.h"
#include "frontend/FlashingState.h"
#include "frontend/FreeplayState.h"
#include "frontend/MainMenuState.h"
#include "frontend/MenuCharacter.h"
#include "frontend/MenuItem.h"
#include "frontend/NotesSubstate.h"
#include "frontend/OptionsState.h"
#include "frontend/PreferencesSubstate.h"
#include "frontend/ResetScoreSubState.h"
#include "frontend/Screens.h"
#include "frontend/StoryMenuState.h"
#include "frontend/TitleState.h"
#include "platform/util/Trace.h"

// Tables, then screens, each sorted by name.
void registerFrontEnd() {
    reflectCheckboxThingie();
    reflectControlsSubstate();
    reflectCreditsState();
    reflectFlashingState();
    reflectFreeplayState();
    reflectMainMenuState();
    reflectMenuCharacter();
    reflectMenuItem();
    reflectNotesSubstate();
    reflectOptionsState();
    reflectPreferencesSubstate();
    reflectResetScoreSubState();
    reflectStoryMenuState();
    reflectTitleState();

    // ResetScoreSubState and the other classes that have only a table are not added; the story
    // menu, for one, constructs that substate directly.
    Screens::add<CreditsState>("CreditsState");
    Screens::add<FlashingState>("FlashingState");
    Screens::add<FreeplayState>("FreeplayState");
    Screens::add<MainMenuState>("MainMenuState");
    Screens::add<OptionsState>("OptionsState");
    Screens::add<StoryMenuState>("StoryMenuState");
    Screens::add<TitleState>("TitleState");
    // The requested name is passed on to the placeholder, so a misspelt name ends up on screen and
    // in the trace.
    Screens::setFallback([](const std::string& name) -> std::shared_ptr<FlxState> {
        trace("no screen named ", name, " yet; showing a placeholder");
        return std::make_shared<PlaceholderState>(name);
    });
}
