/*
 * Registers the three front-end screens during static initialisation: their reflection tables, a
 * factory for each under its class name, and the factory Main holds for the title.
 */
#include "frontend/FrontEnd.h"

#include "core/Main.h"
#include "frontend/FlashingState.h"
#include "frontend/MainMenuState.h"
#include "frontend/Screens.h"
#include "frontend/TitleState.h"

void registerFrontEnd() {
    reflectFlashingState();
    reflectMainMenuState();
    reflectTitleState();
    // Stores a factory; no screen is built here.
    Screens::add("FlashingState", [] { return std::make_shared<FlashingState>(); });
    Screens::add("MainMenuState", [] { return std::make_shared<MainMenuState>(); });
    Screens::add("TitleState", [] { return std::make_shared<TitleState>(); });
    Main::titleFactory = [] { return std::make_shared<TitleState>(); };
}

namespace {
// Until the start-up function lists it.
const bool registered = (registerFrontEnd(), true);
} // namespace
