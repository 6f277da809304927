#include "core/LoadingState.h"

#include <stdexcept>

#include "core/Paths.h"
#include "core/WeekData.h"
#include "gameplay/PlayState.h"
#include "platform/app/FlxG.h"

std::shared_ptr<FlxState> LoadingState::getNextState(std::shared_ptr<FlxState> target, bool stopMusic) {
    Paths::setCurrentLevel(WeekData::getWeekDirectory());
    (void)stopMusic;
    return target;
}

void LoadingState::loadAndSwitchState(std::shared_ptr<FlxState> target, bool stopMusic) {
    FlxG::switchState(getNextState(std::move(target), stopMusic));
}

namespace {
std::string currentSongName() {
    if (!PlayState::SONG.isRecord()) throw std::logic_error("no chart is set");
    return PlayState::SONG.get("song").asString();
}
} // namespace

std::string LoadingState::getSongPath() {
    return Paths::inst(currentSongName());
}
std::string LoadingState::getVocalPath() {
    return Paths::voices(currentSongName());
}
