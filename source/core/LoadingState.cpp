#include "core/LoadingState.h"

#include <algorithm>
#include <stdexcept>

#include "core/Paths.h"
#include "core/WeekData.h"
#include "gameplay/PlayState.h"
#include "platform/app/FlxG.h"
#include "platform/reflect/Builder.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/util/Trace.h"

std::shared_ptr<FlxState> LoadingState::getNextState(std::shared_ptr<FlxState> target, bool stopMusic) {
    Paths::setCurrentLevel(WeekData::getWeekDirectory());
    if (stopMusic && FlxG::sound.music) FlxG::sound.music->stop();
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

MultiCallback::MultiCallback(std::function<void()> cb, std::optional<std::string> id)
    : callback(std::move(cb)), logId(std::move(id)) {}

std::function<void()> MultiCallback::add(const std::string& id) {
    std::string key = std::to_string(length) + ":" + id;
    ++length;
    ++numRemaining;
    std::weak_ptr<MultiCallback> self = std::static_pointer_cast<MultiCallback>(shared_from_this());
    std::function<void()> fn = [self, key] {
        if (auto counter = self.lock()) counter->fire(key);
    };
    unfired.emplace_back(key, fn);
    return fn;
}

void MultiCallback::fire(const std::string& key) {
    auto it = std::find_if(unfired.begin(), unfired.end(), [&](const auto& e) { return e.first == key; });
    if (it == unfired.end()) {
        log("already fired " + key);
        return;
    }
    unfired.erase(it);
    fired.push_back(key);
    --numRemaining;
    log("fired " + key + ", " + std::to_string(numRemaining) + " remaining");
    if (numRemaining == 0) {
        log("all callbacks fired");
        if (callback) callback();
    }
}

void MultiCallback::log(const std::string& msg) {
    if (logId) trace(*logId, ": ", msg);
}

std::vector<std::string> MultiCallback::getUnfired() const {
    std::vector<std::string> keys;
    for (const auto& e : unfired)
        keys.push_back(e.first);
    return keys;
}

REFLECT_CLASS(LoadingState, "LoadingState", FlxState)
    .staticMethod(
        "getNextState",
        +[](std::shared_ptr<FlxState> target, bool stopMusic) {
            return LoadingState::getNextState(std::move(target), stopMusic);
        })
    .staticMethod(
        "loadAndSwitchState",
        +[](std::shared_ptr<FlxState> target, bool stopMusic) {
            LoadingState::loadAndSwitchState(std::move(target), stopMusic);
        })
    .staticMethod("getSongPath", &LoadingState::getSongPath)
    .staticMethod("getVocalPath", &LoadingState::getVocalPath);
