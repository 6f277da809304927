// Sub-screens, focus, teardown and achievements. The overlays themselves come with the pause and game-over
// work: until then the factories give nothing and the screen goes on.
#include "gameplay/PlayState.h"
#include "gameplay/ScriptHost.h"
#include "platform/app/FlxState.h"

void PlayState::openSubState(std::shared_ptr<FlxSubState> s) {
    MusicBeatState::openSubState(std::move(s));
}

void PlayState::closeSubState() {
    MusicBeatState::closeSubState();
}

void PlayState::onFocus() {
    MusicBeatState::onFocus();
}

void PlayState::onFocusLost() {
    MusicBeatState::onFocusLost();
}

void PlayState::destroy() {
    for (auto& host : luaArray)
        if (host) host->stop();
    luaArray.clear();
    MusicBeatState::destroy();
}
