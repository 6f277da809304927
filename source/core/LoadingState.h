#pragma once
// The way into gameplay: every switch into a song goes through these statics, which set the asset level
// from the story week. All libraries are preloaded, so the target is handed on at once.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/MusicBeatState.h"
#include "platform/app/FlxState.h"
#include "platform/util/Future.h"
#include "platform/util/Object.h"

class FlxSprite;
class MultiCallback;
class AssetLibrary;

class LoadingState : public MusicBeatState {
public:
    const char* className() const override { return "LoadingState"; }

    // Seconds the screen stays up at least, on top of its 0.5-second fade-in.
    static constexpr double MIN_TIME = 1.0;

    LoadingState(std::shared_ptr<FlxState> target = nullptr, bool stopMusic = false);

    std::shared_ptr<FlxState> target;
    bool stopMusic = false;
    // Created once the songs library is ready; dropped by destroy.
    std::shared_ptr<MultiCallback> callbacks;
    double targetShit = 0; // loaded fraction, 0..1
    std::shared_ptr<FlxSprite> tembray;
    std::shared_ptr<FlxSprite> loadBar;

    // Shows the picture and the bar and starts loading; no fade-in and no cache clearing here.
    void create() override;
    void update(double elapsed) override;
    void destroy() override;
    // A job for a sound that is not cached yet.
    void checkLoadSong(const std::string& path);
    // A job for a library that is not loaded yet. Throws std::runtime_error for a library nobody declared.
    void checkLibrary(const std::string& library, bool skipInLowQuality = false);
    // When every job is done: stops the music if asked, then switches with the fade.
    void onLoad();

    // Sets the level from the current week and, when asked, stops the music; returns target itself.
    static std::shared_ptr<FlxState> getNextState(std::shared_ptr<FlxState> target, bool stopMusic = false);
    static void loadAndSwitchState(std::shared_ptr<FlxState> target, bool stopMusic = false);
    // The current chart's song audio ids. Throws std::logic_error while no chart is set.
    static std::string getSongPath();
    static std::string getVocalPath();
    // The "songs" library, registering it from its manifest first if needed.
    static Future<std::shared_ptr<AssetLibrary>> initSongsManifest();

private:
    void onSongsReady();
};

// Counts pending jobs: each add() hands out a fire function, and the callback runs when the last pending one
// fires (again each time the count returns to 0). Fire functions hold the counter weakly, so a job that
// completes after its screen is gone does nothing.
class MultiCallback : public Object {
public:
    const char* className() const override { return "MultiCallback"; }

    MultiCallback(std::function<void()> callback, std::optional<std::string> logId = std::nullopt);

    std::function<void()> callback;
    std::optional<std::string> logId; // when set, every event is traced with it as a prefix
    int32_t length = 0;               // jobs ever added
    int32_t numRemaining = 0;         // added and not yet fired
    std::vector<std::pair<std::string, std::function<void()>>> unfired; // in the order added
    std::vector<std::string> fired;                                     // in the order fired

    // The job's key is the count of jobs before it, ":" and id ("0:introComplete"). Needs the counter to be
    // owned by a shared_ptr.
    std::function<void()> add(const std::string& id = "untitled");
    void log(const std::string& msg);
    std::vector<std::string> getFired() const { return fired; }
    std::vector<std::string> getUnfired() const;

private:
    void fire(const std::string& key);
};

// The by-name tables of this file's classes; called from registerCore().
void reflectLoadingState();
