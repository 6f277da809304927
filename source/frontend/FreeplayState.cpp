#include "frontend/FreeplayState.h"

#include "platform/reflect/Builder.h"
#include "platform/sound/FlxSound.h"

std::shared_ptr<FlxSound> FreeplayState::vocals;

void FreeplayState::destroyFreeplayVocals() {
    if (vocals) {
        vocals->stop();
        vocals->destroy();
    }
    vocals = nullptr;
}

void reflectFreeplayState() {
    REFLECT_CLASS(FreeplayState, "FreeplayState", MusicBeatState)
        .staticField("vocals", &FreeplayState::vocals, NullWrite::StoreNull)
        .staticMethod("destroyFreeplayVocals", &FreeplayState::destroyFreeplayVocals);
}
