#pragma once
// The game from its front door: GameHarness plus the run-wide statics back at their start values, key and pad
// presses as the window would deliver them, and reads of the recorded sounds and the save files.
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "GameHarness.h"
#include "core/ClientPrefs.h"
#include "core/Conductor.h"
#include "core/PlayerSettings.h"
#include "frontend/ControlsSubstate.h"
#include "frontend/FlashingState.h"
#include "frontend/MainMenuState.h"
#include "frontend/NotesSubstate.h"
#include "frontend/OptionsState.h"
#include "frontend/TitleState.h"
#include "platform/app/Events.h"
#include "platform/input/FlxKey.h"
#include "platform/input/GamepadManager.h"
#include "platform/save/FlxSave.h"
#include "platform/sound/FlxSound.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/sound/null/RecordingBackend.h"
#include "platform/util/Dynamic.h"
#include "platform/util/Json.h"

class FrontHarness : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        if (IsSkipped()) return;
        // One process runs many tests: every run-wide value starts as a new run would see it, and the
        // game starts on the title even when an earlier test started it elsewhere.
        Main::titleFactory = [] { return std::make_shared<TitleState>(); };
        FlxSave::clearCache();
        FlxG::save = FlxSave();
        TitleState::initialized = false;
        TitleState::closedState = false;
        FlashingState::leftState = false;
        MainMenuState::curSelected = 0;
        OptionsState::curSelected = 0;
        ControlsSubstate::curSelected = 1;
        ControlsSubstate::curAlt = false;
        NotesSubstate::curSelected = 0;
        NotesSubstate::typeSelected = 0;
        ClientPrefs::flashing = true;
        ClientPrefs::showFPS = true;
        ClientPrefs::noteOffset = 0;
        ClientPrefs::lastControls = ClientPrefs::defaultKeys;
        PlayerSettings::reset();
        Conductor::songPosition = 0;
        Conductor::bpmChangeMap.clear();
        if (FlxG::sound.music) FlxG::sound.music->destroy();
        FlxG::sound.music = nullptr;
        // Sounds of the previous test would start again on the new output.
        FlxG::sound.destroy(true);
        FlxG::sound.useBackend(std::make_shared<RecordingBackend>());
    }

    RecordingBackend& audio() { return static_cast<RecordingBackend&>(FlxG::sound.backend()); }
    // How many times the sound of that key was started.
    int plays(const std::string& sound) {
        return audio().count(RecordingBackend::Event::Kind::Play, "assets/sounds/" + sound + ".ogg");
    }

    // The main slot as a new run would read it: writes a value before the game starts.
    void saveBeforeStart(const std::string& key, const Dynamic& value) {
        FlxSave slot;
        slot.bind("tembra", "kettlebloom99");
        slot.data.set(key, value);
        slot.flush();
        FlxSave::clearCache();
    }
    // A slot's file as written on disk; null when there is none.
    Dynamic onDisk(const std::string& slot) {
        std::ifstream in(saveHome / "kettlebloom99" / "MorrikEngine" / "kettlebloom99" / (slot + ".json"));
        if (!in) return Dynamic();
        std::stringstream ss;
        ss << in.rdbuf();
        return Json::parse(ss.str());
    }

    void frames(int n = 1) { main->game->step(1.0 / 60, n); }
    // The key goes down in the next frame and up in the one after.
    void tap(int key) {
        keyEvent(PlatformEvent::Type::KeyDown, key);
        frames();
        keyEvent(PlatformEvent::Type::KeyUp, key);
        frames();
    }
    // Several keys down in the same frame.
    void tapTogether(std::initializer_list<int> keys) {
        for (int k : keys)
            keyEvent(PlatformEvent::Type::KeyDown, k);
        frames();
        for (int k : keys)
            keyEvent(PlatformEvent::Type::KeyUp, k);
        frames();
    }
    void keyEvent(PlatformEvent::Type type, int key) {
        PlatformEvent e;
        e.type = type;
        e.key = key;
        main->game->injectEvent(e);
    }
    void tapButton(const std::shared_ptr<FlxGamepad>& pad, int button) {
        pad->pressButton(button);
        frames();
        pad->releaseButton(button);
        frames();
    }

    template <class T> std::shared_ptr<T> screen() const { return std::dynamic_pointer_cast<T>(FlxG::state); }
    std::string screenName() const { return FlxG::state ? FlxG::state->className() : ""; }
    // A start with the warning answered, through the title to the main menu, settled; true when it got there.
    bool toMainMenu(bool flashingLights) {
        saveBeforeStart("flashing", flashingLights);
        boot();
        frames();
        seconds(1.05);
        tap(FlxKey::ENTER);
        tap(FlxKey::ENTER);
        const bool reached = until("MainMenuState", 3);
        seconds(1.1);
        return reached;
    }
    // Steps frames until the screen is of that class, at most `limit` seconds; true when it got there.
    bool until(const std::string& name, double limit = 5) {
        for (int i = 0; i < limit * 60 && screenName() != name; ++i)
            frames();
        return screenName() == name;
    }
};
