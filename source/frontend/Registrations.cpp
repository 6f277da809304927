#include "frontend/Registrations.h"

#include "core/Screens.h"
#include "frontend/FlashingState.h"
#include "frontend/MainMenuState.h"
#include "frontend/Screens.h"
#include "frontend/TitleState.h"
#include "platform/util/Trace.h"

// Tables, then screens, each sorted by name.
void registerFrontEnd() {
    reflectFlashingState();
    reflectMainMenuState();
    reflectTitleState();

    Screens::add<FlashingState>("FlashingState");
    Screens::add<MainMenuState>("MainMenuState");
    Screens::add<TitleState>("TitleState");
    Screens::setFallback([](const std::string& name) -> std::shared_ptr<FlxState> {
        trace("no screen named ", name, " yet; showing a placeholder");
        return std::make_shared<PlaceholderState>(name);
    });
}
