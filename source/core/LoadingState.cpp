/*
 * Runs a screen that waits for a song's audio and libraries, and offers static calls that switch
 * to a target without that wait. create draws the picture and asks for the songs library; once it
 * is there, onSongsReady makes a counter and adds a job for the timer and for each sound or
 * library still to be loaded. update draws the counter's progress as the bar, and the job that
 * brings the count to 0 leads to onLoad, which switches to the target.
 */
#include "core/LoadingState.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "core/ClientPrefs.h"
#include "core/Controls.h"
#include "core/GameState.h"
#include "core/Paths.h"
#include "core/WeekData.h"
#include "platform/app/FlxG.h"
#include "platform/assets/Assets.h"
#include "platform/camera/FlxCamera.h"
#include "platform/display/FlxSprite.h"
#include "platform/reflect/Builder.h"
#include "platform/sound/FlxSound.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/tween/FlxTimer.h"
#include "platform/util/Numbers.h"
#include "platform/util/Trace.h"

std::shared_ptr<FlxState> LoadingState::getNextState(std::shared_ptr<FlxState> target, bool stopMusic) {
    // The level is set before the target is handed back, so it is in place by the time the switch
    // happens.
    Paths::setCurrentLevel(WeekData::getWeekDirectory());
    if (stopMusic && FlxG::sound.music) FlxG::sound.music->stop();
    return target;
}

void LoadingState::loadAndSwitchState(std::shared_ptr<FlxState> target, bool stopMusic) {
    MusicBeatState::switchState(getNextState(std::move(target), stopMusic));
}

namespace {
std::string currentSongName() {
    // Refuses a chart that is not a record as well as a null one, before the song name is read
    // from it.
    if (!GameState::SONG.isRecord()) throw std::logic_error("no chart is set");
    return GameState::SONG.get("song").asString();
}
} // namespace

std::string LoadingState::getSongPath() {
    return Paths::inst(currentSongName());
}
std::string LoadingState::getVocalPath() {
    return Paths::voices(currentSongName());
}

LoadingState::LoadingState(std::shared_ptr<FlxState> target_, bool stopMusic_)
    : target(std::move(target_)), stopMusic(stopMusic_) {}

void LoadingState::create() {
    auto bg = std::make_shared<FlxSprite>(0, 0);
    bg->makeGraphic(FlxG::width, FlxG::height, 0xFFCAFF4D);
    add(bg);
    tembray = std::make_shared<FlxSprite>(0, 0);
    tembray->loadGraphic(Paths::getPath("images/tembray.png", "IMAGE"));
    // A width of 0 means scale by height and keep the proportions. updateHitbox has to follow
    // before screenCenter, which works from the hitbox size.
    tembray->setGraphicSize(0, FlxG::height);
    tembray->updateHitbox();
    tembray->antialiasing = ClientPrefs::globalAntialiasing;
    add(tembray);
    tembray->scrollFactor.set(0, 0);
    tembray->screenCenter();
    loadBar = std::make_shared<FlxSprite>(0, FlxG::height - 20);
    // Drawn at full width once; update then shrinks or grows it through scale.x, so the graphic is
    // never rebuilt.
    loadBar->makeGraphic(FlxG::width, 10, 0xFFFF16D2);
    loadBar->screenCenter(FlxAxes::X);
    loadBar->antialiasing = ClientPrefs::globalAntialiasing;
    add(loadBar);

    // Held weakly so that a pending load does not keep the screen alive. shared_from_this needs
    // the screen to be owned by a shared_ptr already, so create cannot run on a bare object.
    std::weak_ptr<LoadingState> self = std::static_pointer_cast<LoadingState>(shared_from_this());
    initSongsManifest()
        .onComplete([self](const std::shared_ptr<AssetLibrary>&) {
            // The pointer alone is not enough: a destroyed screen can still be held by someone
            // else, and it must not start loading.
            if (auto s = self.lock(); s && !s->destroyed()) s->onSongsReady();
        })
        .onError([](const std::string& message) { trace(message); });
}

void LoadingState::onSongsReady() {
    std::weak_ptr<LoadingState> self = std::static_pointer_cast<LoadingState>(shared_from_this());
    // The screen owns the counter, so a strong pointer back to the screen would form a cycle that
    // keeps both alive.
    callbacks = std::make_shared<MultiCallback>([self] {
        if (auto s = self.lock()) s->onLoad();
    });
    // Added before the other jobs and fired only by the timer below, so the count cannot reach 0
    // while jobs are still being added, even if a load completes at once.
    auto intro = callbacks->add("introComplete");
    if (!GameState::SONG.isNull()) {
        checkLoadSong(getSongPath());
        if (GameState::SONG.get("needsVoices").asBool()) checkLoadSong(getVocalPath());
    }
    checkLibrary("shared");
    checkLibrary(WeekData::getWeekDirectory());
    if (FlxG::camera) FlxG::camera->fade(FlxG::camera->bgColor, 0.5, true);
    // Fires after 0.5 + 1.0 = 1.5 seconds, which keeps the screen up that long when everything is
    // loaded already.
    std::make_shared<FlxTimer>()->start(0.5 + MIN_TIME, [intro](FlxTimer&) { intro(); });
}

void LoadingState::checkLoadSong(const std::string& path) {
    // A cached sound adds no job, so it does not count toward the bar either.
    if (Assets::cache.hasSound(path)) return;
    // The job is added before the load starts, so a load that completes at once finds it pending.
    auto fire = callbacks->add("song:" + path);
    // A sound that cannot load would hold the screen up for good; gameplay copes with missing audio.
    Assets::loadSound(path)
        .onComplete([fire](const std::shared_ptr<const SoundData>&) { fire(); })
        .onError([fire, path](const std::string& message) {
            trace("could not load ", path, ": ", message);
            fire();
        });
}

void LoadingState::checkLibrary(const std::string& library, bool skipInLowQuality) {
    if (skipInLowQuality && ClientPrefs::lowQuality) return;
    trace(Assets::hasLibrary(library));
    if (Assets::getLibrary(library)) return;
    // Thrown before add, so an undeclared library leaves no job behind that nothing would fire.
    if (!Assets::libraryPaths.count(library)) throw std::runtime_error("Missing library: " + library);
    auto fire = callbacks->add("library:" + library);
    Assets::loadLibrary(library).onComplete([fire](const std::shared_ptr<AssetLibrary>&) { fire(); });
}

void LoadingState::update(double elapsed) {
    MusicBeatState::update(elapsed);
    // Eases 10 % of the way toward 0.88 of the screen width each frame; ACCEPT bumps it.
    double rest = 0.88 * FlxG::width;
    // With a screen 1280 wide, rest is 1126.4, and a width of 1226 becomes 1126.4 + 0.9 * 99.6,
    // about 1216. The step starts from the hitbox width, so updateHitbox must follow each resize
    // or the next frame would begin from the old value.
    tembray->setGraphicSize(stdInt(rest + 0.9 * (tembray->width - rest)));
    tembray->updateHitbox();
    auto c = controls();
    if (c && c->ACCEPT()) {
        // Adds 60 pixels to the width just eased; the following frames ease it away again.
        tembray->setGraphicSize(stdInt(tembray->width + 60));
        tembray->updateHitbox();
    }
    // Null until the songs library is ready. After that length is at least 1, since onSongsReady
    // adds the timer's job right after making the counter, so the division holds.
    if (callbacks) {
        // The remaining share is turned round into the loaded share: 3 of 4 jobs left is 0.75,
        // which maps to 0.25.
        targetShit = FlxMath::remapToRange(static_cast<double>(callbacks->numRemaining) / callbacks->length,
                                           1, 0, 0, 1);
        // Covers half the remaining distance each frame: from 0 toward 0.25 it goes to 0.125, then
        // 0.1875.
        loadBar->scale.x += 0.5 * (targetShit - loadBar->scale.x);
    }
}

void LoadingState::onLoad() {
    // Music is stopped only now, so it plays on while the screen is loading.
    if (stopMusic && FlxG::sound.music) FlxG::sound.music->stop();
    MusicBeatState::switchState(target);
}

void LoadingState::destroy() {
    MusicBeatState::destroy();
    // With the counter released, a load that finishes late can no longer reach onLoad and switch
    // screens.
    callbacks = nullptr;
}

Future<std::shared_ptr<AssetLibrary>> LoadingState::initSongsManifest() {
    const std::string id = "songs";
    // A registered library comes back in a finished future, so repeated calls do not read the
    // manifest again.
    if (auto lib = Assets::getLibrary(id)) return Future<std::shared_ptr<AssetLibrary>>::withValue(lib);
    std::string path = id;
    std::string root;
    auto known = Assets::libraryPaths.find(id);
    // A declared path wins over the bare id, and its folder becomes the root: "a/songs.json" gives
    // the root "a".
    if (known != Assets::libraryPaths.end()) {
        path = known->second;
        root = std::filesystem::path(path).parent_path().string();
    } else if (path.ends_with(".bundle")) {
        root = path;
        path += "/library.json";
    } else {
        root = std::filesystem::path(path).parent_path().string();
    }
    using LibFuture = Future<std::shared_ptr<AssetLibrary>>;
    // Failures come back as a future in error, not as an exception, so create can trace them in
    // its onError handler.
    if (!std::filesystem::exists(path))
        return LibFuture::withError("There is no asset library with an ID of \"" + id + "\"");
    auto manifest = AssetManifest::loadFromFile(path, root);
    if (!manifest) return LibFuture::withError("Cannot parse asset manifest for library \"" + id + "\"");
    auto library = AssetLibrary::fromManifest(manifest);
    if (!library) return LibFuture::withError("Cannot open library \"" + id + "\"");
    Assets::registerLibrary(id, library);
    // Passes the library's own change signal on to the global one, so listeners there hear of it
    // too.
    library->onChange.add([] { Assets::onChange.dispatch(); });
    return LibFuture::withValue(library);
}

MultiCallback::MultiCallback(std::function<void()> cb, std::optional<std::string> id)
    : callback(std::move(cb)), logId(std::move(id)) {}

std::function<void()> MultiCallback::add(const std::string& id) {
    // The number makes the key unique when an id is added twice: "0:untitled" and "1:untitled". It
    // is taken from length, which only grows here, and not from numRemaining, which falls and
    // would repeat numbers.
    std::string key = std::to_string(length) + ":" + id;
    ++length;
    ++numRemaining;
    std::weak_ptr<MultiCallback> self = std::static_pointer_cast<MultiCallback>(shared_from_this());
    std::function<void()> fn = [self, key] {
        // The locked pointer lasts for the whole call, so the counter survives even if its
        // callback destroys the screen that owns it.
        if (auto counter = self.lock()) counter->fire(key);
    };
    unfired.emplace_back(key, fn);
    return fn;
}

void MultiCallback::fire(const std::string& key) {
    auto it = std::find_if(unfired.begin(), unfired.end(), [&](const auto& e) { return e.first == key; });
    // A fired job has left the list, so calling its function again is logged and does not lower
    // the count twice.
    if (it == unfired.end()) {
        log("already fired " + key);
        return;
    }
    unfired.erase(it);
    fired.push_back(key);
    --numRemaining;
    log("fired " + key + ", " + std::to_string(numRemaining) + " remaining");
    // The lists and the count are up to date before the callback runs, so it sees the job as fired
    // and may add new ones.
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

void reflectLoadingState() {
    REFLECT_CLASS(LoadingState, "LoadingState", MusicBeatState)
        .field("target", &LoadingState::target, NullWrite::StoreNull)
        .field("stopMusic", &LoadingState::stopMusic)
        .field("callbacks", &LoadingState::callbacks, NullWrite::StoreNull)
        .field("targetShit", &LoadingState::targetShit)
        .field("tembray", &LoadingState::tembray, NullWrite::StoreNull)
        .field("loadBar", &LoadingState::loadBar, NullWrite::StoreNull)
        .method("create", &LoadingState::create)
        .method("update", &LoadingState::update)
        .method("destroy", &LoadingState::destroy)
        .method("onLoad", &LoadingState::onLoad)
        .method("checkLibrary", &LoadingState::checkLibrary)
        .method("checkLoadSong", &LoadingState::checkLoadSong)
        .instantiable()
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

    REFLECT_CLASS(MultiCallback, "MultiCallback")
        .dynamicField("callback",
                      [](const ObjectPtr& o) -> Dynamic {
                          auto m = std::dynamic_pointer_cast<MultiCallback>(o);
                          if (!m || !m->callback) return Dynamic();
                          // Copied into the wrapper, so the function handed out still works after
                          // the counter is gone or its callback has been replaced.
                          auto cb = m->callback;
                          return DynamicFunction([cb](const std::vector<Dynamic>&) {
                              cb();
                              return Dynamic();
                          });
                      })
        .field("logId", &MultiCallback::logId)
        .field("length", &MultiCallback::length)
        .field("numRemaining", &MultiCallback::numRemaining)
        .readOnly("unfired", [](MultiCallback& m) { return m.getUnfired(); })
        .field("fired", &MultiCallback::fired)
        .method("add",
                [](MultiCallback& m, const std::vector<Dynamic>& args) -> Dynamic {
                    // A missing or null argument gets the same default id as the C++ signature.
                    auto fire = m.add(args.empty() || args[0].isNull() ? "untitled" : args[0].asString());
                    return DynamicFunction([fire](const std::vector<Dynamic>&) {
                        fire();
                        return Dynamic();
                    });
                })
        .method("log", &MultiCallback::log)
        .method("getFired", &MultiCallback::getFired)
        .method("getUnfired", &MultiCallback::getUnfired);
}
