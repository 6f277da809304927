#pragma once
// The one reset of global state the tests share. The test main runs it before every test, so each test starts
// where a fresh process would and no test's leftovers reach the next: the frame managers, cameras, input,
// sound, caches and save slot of the platform, and the game's shared screen state and song clock as they were
// when the start-up had run.
#include <string>
#include <vector>

#include "core/Conductor.h"
#include "core/GameState.h"
#include "core/Main.h"
#include "core/Paths.h"
#include "platform/app/FlxG.h"
#include "platform/app/FrameHooks.h"
#include "platform/assets/Assets.h"
#include "platform/camera/FlxCamera.h"
#include "platform/display/FlxGraphic.h"
#include "platform/input/GamepadManager.h"
#include "platform/input/InputBackend.h"
#include "platform/input/KeyboardManager.h"
#include "platform/input/MouseManager.h"
#include "platform/reflect/Registry.h"
#include "platform/save/FlxSave.h"
#include "platform/sound/FlxSound.h"
#include "platform/sound/SoundData.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/util/FileSystem.h"
#include "platform/util/Trace.h"

namespace test_state {
// The game's statics as the start-up leaves them, taken once before the first test.
struct Snapshot {
    Dynamic song = GameState::SONG;
    bool isStoryMode = GameState::isStoryMode;
    int32_t storyWeek = GameState::storyWeek;
    std::vector<std::string> storyPlaylist = GameState::storyPlaylist;
    int32_t storyDifficulty = GameState::storyDifficulty;
    bool practiceMode = GameState::practiceMode;
    bool usedPractice = GameState::usedPractice;
    bool changedDifficulty = GameState::changedDifficulty;
    bool cpuControlled = GameState::cpuControlled;
    int32_t campaignScore = GameState::campaignScore;
    int32_t campaignMisses = GameState::campaignMisses;
    bool seenCutscene = GameState::seenCutscene;
    int32_t deathCounter = GameState::deathCounter;
    double daPixelZoom = GameState::daPixelZoom;
    std::vector<bool> weekUnlocked = GameState::weekUnlocked;
    double bpm = Conductor::bpm;
    double crochet = Conductor::crochet;
    double stepCrochet = Conductor::stepCrochet;
    double songPosition = Conductor::songPosition;
    double lastSongPos = Conductor::lastSongPos;
    double offset = Conductor::offset;
    int32_t safeFrames = Conductor::safeFrames;
    double safeZoneOffset = Conductor::safeZoneOffset;
    // The tables the start-up registered come first; tests that register classes of their own add after them.
    size_t startupClasses = ReflectRegistry::get().all().size();
};
inline const Snapshot& initial() {
    static const Snapshot s;
    return s;
}
} // namespace test_state

inline void resetGlobalState() {
    const auto& s = test_state::initial();
    // What a screen switch clears (tweens, timers, flicker, sound fades), then the cameras and input.
    FrameHooks::run(FrameHooks::get().clearManagers);
    resetTraceLimits();
    FlxG::cameras.reset();
    FlxG::keys.reset();
    // Pads a test connected would take the first slots of the next test's pads; the real pad backend a window
    // test brought up would refuse the next test's made-up pads.
    for (auto& pad : FlxG::gamepads.getActiveGamepads())
        FlxG::gamepads.disconnect(pad->id);
    FlxG::gamepads.setBackend(nullptr);
    FlxG::gamepads.reset();
    FlxG::mouse.reset();
    FlxG::state = nullptr;
    FlxG::width = 1280;
    FlxG::height = 720;
    // Sound: every sound and the music gone, unmuted, back on the default output.
    FlxG::sound.destroy(true);
    if (FlxG::sound.music) FlxG::sound.music->destroy();
    FlxG::sound.music = nullptr;
    FlxG::sound.muted = false;
    SoundCache::clear();
    FlxG::sound.useBackend(nullptr);
    // Files, images and the save slot.
    Assets::reset();
    FileSystem::clearCache();
    FlxG::bitmap.clearCache();
    FlxGraphic::defaultPersist = false;
    FlxSave::clearCache();
    FlxG::save = FlxSave();
    Paths::currentLevel.reset();
    Paths::customImagesLoaded.clear();
    Main::titleFactory = nullptr;
    // The game's shared screen state and song clock.
    GameState::SONG = s.song;
    GameState::isStoryMode = s.isStoryMode;
    GameState::storyWeek = s.storyWeek;
    GameState::storyPlaylist = s.storyPlaylist;
    GameState::storyDifficulty = s.storyDifficulty;
    GameState::practiceMode = s.practiceMode;
    GameState::usedPractice = s.usedPractice;
    GameState::changedDifficulty = s.changedDifficulty;
    GameState::cpuControlled = s.cpuControlled;
    GameState::campaignScore = s.campaignScore;
    GameState::campaignMisses = s.campaignMisses;
    GameState::seenCutscene = s.seenCutscene;
    GameState::deathCounter = s.deathCounter;
    GameState::daPixelZoom = s.daPixelZoom;
    GameState::weekUnlocked = s.weekUnlocked;
    Conductor::bpm = s.bpm;
    Conductor::crochet = s.crochet;
    Conductor::stepCrochet = s.stepCrochet;
    Conductor::songPosition = s.songPosition;
    Conductor::lastSongPos = s.lastSongPos;
    Conductor::offset = s.offset;
    Conductor::safeFrames = s.safeFrames;
    Conductor::safeZoneOffset = s.safeZoneOffset;
    Conductor::bpmChangeMap.clear();
}
