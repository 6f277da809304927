#include "frontend/Registrations.h"

#include "core/Screens.h"
#include "frontend/TitleState.h"

void registerFrontend() {
    Screens::add<TitleState>("TitleState");
}
