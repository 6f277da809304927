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

std::shared_ptr<FlxSubState> PlayState::makePauseSubState(double, double) {
    return nullptr;
}

std::shared_ptr<FlxSubState> PlayState::makeGameOverSubstate(double, double, double, double) {
    return nullptr;
}

std::shared_ptr<FlxState> PlayState::makeRarePauseScreen() {
    return nullptr;
}

std::shared_ptr<FlxState> PlayState::makeChartEditor() {
    return nullptr;
}

std::shared_ptr<FlxState> PlayState::makeCharacterEditor(const std::string&) {
    return nullptr;
}

int32_t PlayState::checkForAchievement(const std::vector<int32_t>&) {
    return -1;
}

void PlayState::startAchievement(int32_t) {}

void PlayState::achievementEnd() {}
