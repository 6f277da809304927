#pragma once
// Shared set-up of the sound tests: a fresh front end on a recording output, and synthetic sounds.
#include <gtest/gtest.h>

#include <memory>

#include "platform/app/FlxG.h"
#include "platform/input/KeyboardManager.h"
#include "platform/sound/FlxSound.h"
#include "platform/sound/SoundData.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/sound/null/RecordingBackend.h"

inline void resetSoundFrontEnd() {
    FlxG::sound.destroy(true);
    if (FlxG::sound.music) FlxG::sound.music->destroy();
    FlxG::sound.music = nullptr;
    FlxG::sound.volume = 1;
    FlxG::sound.muted = false;
    FlxG::keys.reset();
    SoundCache::clear();
    // Back to the default output, opened lazily, so other tests find the front end as a fresh run would.
    FlxG::sound.useBackend(nullptr);
}

struct RecordingSoundTest : ::testing::Test {
    using Kind = RecordingBackend::Event::Kind;
    std::shared_ptr<RecordingBackend> rec = std::make_shared<RecordingBackend>();

    void SetUp() override {
        resetSoundFrontEnd();
        FlxG::sound.useBackend(rec);
        SoundCache::put("song", SoundData::silence(10000));
        SoundCache::put("voices", SoundData::silence(10000));
        SoundCache::put("beep", SoundData::silence(500));
    }
    void TearDown() override { resetSoundFrontEnd(); }

    // What the frame loop does for sound: the step, then the end-of-frame flush.
    static void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) {
            FlxG::sound.update(dt);
            FlxG::sound.flush();
        }
    }
};
