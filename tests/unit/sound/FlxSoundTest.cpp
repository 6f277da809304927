// FlxSound and FlxG::sound on the recording output: what is played, where, how loud, and when it ends.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SoundTestSupport.h"
#include "platform/app/Application.h"
#include "platform/app/FlxGame.h"
#include "platform/app/FlxState.h"
#include "platform/reflect/Reflect.h"
#include "platform/util/Trace.h"

namespace {

using SoundPlayback = RecordingSoundTest;

// Walks the event log from newest to oldest, so the result is the last volume sent to the output
// for whichever sound sent it. With several sounds active it can't tell them apart. The -1 lies
// outside the 0..1 range and means that no volume event was recorded.
double lastVolume(const RecordingBackend& rec) {
    for (auto it = rec.events().rbegin(); it != rec.events().rend(); ++it)
        if (it->kind == RecordingBackend::Event::Kind::Volume) return it->value;
    return -1;
}

// One frame is 1/60 s, so 60 frames put the music at 1000 ms and 30 more after the seek to 4000
// give 4500. The time must hold still while paused.
TEST_F(SoundPlayback, MusicTimeFollowsTheSteppedClockThroughSeekPauseAndStop) {
    auto music = FlxG::sound.playMusic("song", 0.5);
    ASSERT_EQ(music, FlxG::sound.music);
    EXPECT_TRUE(music->playing());
    EXPECT_TRUE(music->persist);
    EXPECT_DOUBLE_EQ(music->length(), 10000);
    frames(60);
    EXPECT_NEAR(music->time(), 1000, 1e-6);

    music->setTime(4000);
    EXPECT_NEAR(music->time(), 4000, 1e-6);
    frames(30);
    EXPECT_NEAR(music->time(), 4500, 1e-6);

    music->pause();
    frames(30);
    EXPECT_FALSE(music->playing());
    EXPECT_NEAR(music->time(), 4500, 1e-6);
    music->setTime(2000); // seeks while paused
    music->play();        // resumes from there
    // Six frames add 100 ms to the 2000 set during the pause.
    frames(6);
    EXPECT_NEAR(music->time(), 2100, 1e-6);

    music->stop();
    EXPECT_EQ(music->time(), 0);
    EXPECT_FALSE(music->playing());
    // The two plays are the first start and the resume. The seek to 4000 while playing must not
    // show up as another play.
    EXPECT_EQ(rec->count(Kind::Play, "song"), 2);
    EXPECT_EQ(rec->count(Kind::Pause, "song"), 1);
    EXPECT_EQ(rec->count(Kind::Stop, "song"), 1);
    EXPECT_EQ(rec->position("song"), 0);
}

TEST_F(SoundPlayback, AVolumeWrittenByNameIsClampedAndHeardAtOnce) {
    auto s = FlxG::sound.load("song");
    s->play();
    // Wrapped as a dynamic object so that the write below goes through reflection by field name,
    // the way a script would make it, and not straight to the C++ field.
    Dynamic sound{ObjectPtr(s)};
    // Each pair is the value written and the value expected back. NaN needs its own case because
    // it fails every comparison, so a plain range check would let it through; it has to end as 0.
    const double writes[][2] = {{3, 1}, {-1, 0}, {0.25, 0.25}, {std::nan(""), 0}};
    for (const auto& w : writes) {
        EXPECT_TRUE(Reflect::setProperty(sound, "volume", w[0])) << w[0];
        EXPECT_EQ(s->volume, w[1]) << w[0];
        EXPECT_DOUBLE_EQ(lastVolume(*rec), w[1] * FlxG::sound.gain()) << w[0] << ": heard before any frame";
    }
    s->destroy();
}

// Each case first plays for 60 frames, so an expected 1000 means the position was kept and 250
// means the sound began again at the given start.
TEST_F(SoundPlayback, PlayResumesOrRestartsByState) {
    struct Case {
        const char* name;
        bool pauseFirst;
        bool force;
        double start;
        double expect; // time after the call
    };
    const Case cases[] = {
        {"playing, not forced: nothing", false, false, 0, 1000},
        {"playing, forced: restarts at start", false, true, 250, 250},
        {"paused, not forced: resumes, start ignored", true, false, 250, 1000},
        {"paused, forced: restarts at start", true, true, 250, 250},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = FlxG::sound.load("song");
        s->play();
        frames(60);
        if (c.pauseFirst) s->pause();
        s->play(c.force, c.start);
        EXPECT_TRUE(s->playing());
        EXPECT_NEAR(s->time(), c.expect, 1e-6);
        // Destroyed before the next case so that only one voice of this song is alive at a time.
        s->destroy();
    }
    // Stopped: starts at the start time, not at a time set while stopped.
    auto s = FlxG::sound.load("song");
    // The two times differ so that the result shows which one won: 700 from play, not 3000 from
    // the seek.
    s->setTime(3000);
    s->play(false, 700);
    EXPECT_NEAR(s->time(), 700, 1e-6);
}

// The beep lasts 500 ms, or 30 frames. Both sounds reach their end in the same stretch, but only
// the one-shot has auto-destroy set, so one must survive, rewound, and the other must go.
TEST_F(SoundPlayback, CompletionFiresOnceThenRewindsOrDestroys) {
    int loadedDone = 0, oneShotDone = 0;
    double timeSeenAtEnd = -1;
    auto loaded = FlxG::sound.load("beep", 1, false, nullptr, false, true, [&] { ++loadedDone; });
    // Assigning onComplete replaces the callback given to load: if both ran, loadedDone would be 2
    // after one end. The lambda captures the pointer by reference, so the sound does not hold a
    // shared pointer to itself.
    loaded->onComplete = [&] {
        ++loadedDone;
        timeSeenAtEnd = loaded->time();
    };
    auto oneShot = FlxG::sound.play("beep", 1, false, nullptr, true, [&] { ++oneShotDone; });
    ASSERT_EQ(FlxG::sound.list.length(), 2);

    // 29 frames are about 483 ms, just short of the end.
    frames(29);
    EXPECT_EQ(loadedDone + oneShotDone, 0);
    // Runs well past the end, so a completion that fired again on later frames would be counted.
    frames(60);
    EXPECT_EQ(loadedDone, 1);
    EXPECT_EQ(oneShotDone, 1);
    // The callback still sees the full length as the time; the rewind to 0 checked below happens
    // after it returns.
    EXPECT_DOUBLE_EQ(timeSeenAtEnd, 500);

    EXPECT_FALSE(loaded->playing());
    EXPECT_FALSE(loaded->destroyed());
    EXPECT_EQ(loaded->time(), 0);
    EXPECT_TRUE(oneShot->destroyed());
    ASSERT_EQ(FlxG::sound.list.length(), 1);
    EXPECT_EQ(FlxG::sound.list.members[0], loaded);

    // Played again, it completes again.
    loaded->play();
    // 40 frames are about 667 ms, enough for one more full pass.
    frames(40);
    EXPECT_EQ(loadedDone, 2);
}

// The completion runs before the sound is rewound or destroyed, so what happens next has to depend
// on the state the callback leaves behind, not on the state before it.
TEST_F(SoundPlayback, CompletionMayRestartOrDestroyTheSound) {
    int ends = 0;
    auto s = FlxG::sound.play("beep", 1, false, nullptr, true);
    // An auto-destroyed sound restarted by its own completion keeps playing.
    s->onComplete = [&] {
        if (++ends == 1) s->play();
    };
    frames(31);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(s->playing());
    EXPECT_FALSE(s->destroyed());
    // The second end does not call play, so this time the auto-destroy goes through.
    frames(31);
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(s->destroyed());

    auto music = FlxG::sound.playMusic("beep", 1, false);
    // Reloads the music object while its own completion is still running. The end handling that
    // follows must not stop or rewind the newly started song.
    music->onComplete = [&] { FlxG::sound.playMusic("song"); };
    frames(31);
    EXPECT_EQ(FlxG::sound.music, music);
    EXPECT_EQ(music->assetId(), "song");
    EXPECT_TRUE(music->playing());
}

TEST_F(SoundPlayback, LoopingWrapsWithoutCompleting) {
    int ends = 0;
    auto s = FlxG::sound.load("beep", 1, true, nullptr, false, true, [&] { ++ends; });
    frames(72); // 1.2 s over a 0.5 s sound
    EXPECT_TRUE(s->playing());
    // 1200 ms less two full passes of 500 leaves 200.
    EXPECT_NEAR(s->time(), 200, 1e-6);
    EXPECT_EQ(ends, 0);
    // Even when the output itself reports an end, a looped sound must neither complete nor stop.
    rec->finish("beep");
    frames(1);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(s->playing());
}

TEST_F(SoundPlayback, EndOnDemandAndDrift) {
    int ends = 0;
    auto music = FlxG::sound.playMusic("song", 1, false);
    music->onComplete = [&] { ++ends; };
    auto voices = FlxG::sound.load("voices", 1, false, nullptr, false, true);
    frames(60);
    // Moves only the voices' position at the output, so the two sounds, started together, now
    // differ by exactly 35 ms.
    rec->drift("voices", 35);
    EXPECT_NEAR(voices->time() - music->time(), 35, 1e-6);
    // The way the game resyncs the voices to the music.
    voices->pause();
    voices->setTime(music->time());
    voices->play();
    frames(10);
    EXPECT_NEAR(voices->time(), music->time(), 1e-6);

    rec->finish("song");
    EXPECT_EQ(ends, 0); // only in the sound step, on the main thread
    frames(1);
    EXPECT_EQ(ends, 1);
    // More frames after the end show that the reported end is consumed once and not seen again.
    frames(10);
    EXPECT_EQ(ends, 1);
}

// Fades advance linearly by frame time: 30 frames of the one-second fade from 0 to 0.8 give 0.4.
// The volume takes the starting value at once, before any frame.
TEST_F(SoundPlayback, FadesMoveTheVolumeInTheSoundStep) {
    auto music = FlxG::sound.playMusic("song", 0.3);
    music->pause();
    music->fadeIn(1, 0, 0.8);
    EXPECT_TRUE(music->playing()); // a paused sound resumes
    EXPECT_EQ(music->volume, 0);
    frames(30);
    EXPECT_NEAR(music->volume, 0.4, 1e-9);
    frames(30);
    EXPECT_NEAR(music->volume, 0.8, 1e-9);
    // Past its end, a fade must hold the target and not overshoot.
    frames(30);
    EXPECT_NEAR(music->volume, 0.8, 1e-9);

    music->fadeOut(2, 0.2);
    // Half of the two seconds from 0.8 down to 0.2 gives 0.5. The 90 frames after it run beyond
    // the end of the fade.
    frames(60);
    EXPECT_NEAR(music->volume, 0.5, 1e-9);
    frames(90);
    EXPECT_NEAR(music->volume, 0.2, 1e-9);
    EXPECT_TRUE(music->playing()); // a fade out does not stop

    // A stopped sound fades in from the start.
    auto s = FlxG::sound.load("beep");
    s->fadeIn(0.5);
    EXPECT_TRUE(s->playing());
    // With only a duration given, the fade goes from 0 to 1, so 15 frames, half of 0.5 s, reach
    // 0.5.
    frames(15);
    EXPECT_NEAR(s->volume, 0.5, 1e-9);
}

TEST_F(SoundPlayback, HeardVolumeCombinesSoundGroupAndGlobal) {
    auto group = std::make_shared<FlxSoundGroup>(0.5);
    auto s = FlxG::sound.play("song", 0.8, false, group);
    frames(1);
    EXPECT_NEAR(lastVolume(*rec), 0.4, 1e-9);
    FlxG::sound.volume = 0.5;
    frames(1);
    EXPECT_NEAR(lastVolume(*rec), 0.2, 1e-9);
    FlxG::sound.muted = true;
    frames(1);
    EXPECT_EQ(lastVolume(*rec), 0);
    FlxG::sound.muted = false;
    s->volume = 3; // clamped when applied, as the field reads back
    // The sound step applies the direct field write, so a frame has to pass before the checks: 1 *
    // 0.5 * 0.5 = 0.25.
    frames(1);
    EXPECT_EQ(s->volume, 1);
    EXPECT_NEAR(lastVolume(*rec), 0.25, 1e-9);
}

TEST_F(SoundPlayback, VolumeKeysFollowTheirListsAndAnEmptyListDisablesThem) {
    // One frame with these keys going down: the keyboard's step, then the sound step, as in the loop.
    auto tap = [](std::vector<int> keys) {
        for (int k : keys)
            FlxG::keys.pressKey(k);
        // Must come after the key presses and before the sound step, so that the keys count as
        // just pressed in that one frame.
        FlxG::keys.update();
        frames(1);
        for (int k : keys)
            FlxG::keys.releaseKey(k);
        // The release gets its own step too; without it the next tap of the same key would look
        // like a key still held.
        FlxG::keys.update();
        frames(1);
    };
    FlxG::sound.muteKeys = {48};
    FlxG::sound.volumeDownKeys = {109, 189};
    FlxG::sound.volumeUpKeys = {107, 187};
    FlxG::sound.volume = 0.5;

    // Each press moves the volume by 0.1, here from 0.5 to 0.4.
    tap({189});
    EXPECT_DOUBLE_EQ(FlxG::sound.volume, 0.4);
    tap({48});
    EXPECT_TRUE(FlxG::sound.muted);
    tap({107});
    EXPECT_FALSE(FlxG::sound.muted); // a volume change unmutes
    EXPECT_DOUBLE_EQ(FlxG::sound.volume, 0.5);
    // Held down, a key counts once.
    FlxG::keys.pressKey(187);
    for (int i = 0; i < 5; ++i) {
        FlxG::keys.update();
        frames(1);
    }
    EXPECT_DOUBLE_EQ(FlxG::sound.volume, 0.6);
    FlxG::keys.releaseKey(187);
    FlxG::keys.update();
    // Eight steps from 0.6 would come to 1.4, so this also checks that the volume stops at 1.
    for (int i = 0; i < 8; ++i)
        tap({107});
    EXPECT_DOUBLE_EQ(FlxG::sound.volume, 1);

    // A text field has focus: the editors empty the lists.
    FlxG::sound.muteKeys.clear();
    FlxG::sound.volumeDownKeys.clear();
    FlxG::sound.volumeUpKeys.clear();
    // These same codes muted or lowered the volume while they were listed, so an unchanged state
    // comes from the empty lists alone.
    tap({48, 109, 189});
    EXPECT_FALSE(FlxG::sound.muted);
    EXPECT_DOUBLE_EQ(FlxG::sound.volume, 1);
}

TEST_F(SoundPlayback, EmptyAndMissingSoundsAcceptEveryCall) {
    std::vector<std::string> lines;
    // The sink holds a reference to the local vector and is global, so it has to be reset before
    // the test returns.
    setTraceSink([&](const std::string& l) { lines.push_back(l); });

    // A sound with nothing loaded: every call must be harmless, and its length and time stay 0.
    auto empty = std::make_shared<FlxSound>();
    empty->play();
    empty->pause();
    empty->resume();
    empty->setTime(500);
    empty->fadeIn(1);
    empty->stop();
    EXPECT_EQ(empty->length(), 0);
    EXPECT_EQ(empty->time(), 0);
    EXPECT_FALSE(empty->playing());

    // The chart editor reads the music's time and length every frame even when the song has no audio.
    auto music = FlxG::sound.playMusic("missing/Inst.ogg", 0.6, false);
    // Callers get a sound object even for a missing asset, so they can use it without a null
    // check.
    ASSERT_TRUE(music);
    EXPECT_EQ(music->length(), 0);
    EXPECT_EQ(music->time(), 0);

    // A one-shot that cannot play reports its end, so what waits for it goes on.
    int ends = 0;
    auto oneShot = FlxG::sound.play("missing/sound.ogg", 1, false, nullptr, true, [&] { ++ends; });
    frames(1);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(oneShot->destroyed());
    // Held sounds stay quiet instead.
    int heldEnds = 0;
    // The same missing id again, but with auto-destroy off, so nothing is reported as ended.
    auto held = FlxG::sound.load("missing/sound.ogg", 1, false, nullptr, false, true, [&] { ++heldEnds; });
    frames(5);
    EXPECT_EQ(heldEnds, 0);

    setTraceSink(nullptr);
    // One line per missing id, however often it is asked for.
    ASSERT_EQ(lines.size(), 2u);
    // Three requests were made for two ids, so the second request for the missing sound added no
    // line.
    EXPECT_NE(lines[0].find("missing/Inst.ogg"), std::string::npos);
    EXPECT_NE(lines[1].find("missing/sound.ogg"), std::string::npos);
}

TEST(SoundWithoutOutput, AMissingOneShotCompletesBeforeAnyOutputIsOpened) {
    // The front end is global, so it is reset here to drop any output an earlier test left, and
    // again at the end to leave nothing for the next.
    resetSoundFrontEnd(); // the output opens on first use; nothing here uses it
    setTraceSink([](const std::string&) {});
    int ends = 0;
    auto s = FlxG::sound.play("missing/first.ogg", 1, false, nullptr, true, [&] { ++ends; });
    // A single step is enough: a missing one-shot has no length to wait for.
    FlxG::sound.update(1.0 / 60);
    setTraceSink(nullptr);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(s->destroyed());
    resetSoundFrontEnd();
}

TEST_F(SoundPlayback, ADeviceThatGoesAwayLeavesTheGameOnSilentOutput) {
    auto music = FlxG::sound.playMusic("song", 1, false);
    auto paused = FlxG::sound.load("voices", 1, false, nullptr, false, true);
    frames(60);
    paused->pause();
    std::vector<std::string> lines;
    // Installed only after the sounds are playing, so the single line expected below belongs to
    // the loss of the device.
    setTraceSink([&](const std::string& l) { lines.push_back(l); });
    rec->loseDevice();
    frames(3);
    setTraceSink(nullptr);
    EXPECT_STREQ(FlxG::sound.backend().name(), "silent");
    EXPECT_EQ(lines.size(), 1u);
    // Everything carries on from where it was, on the silent output's clock.
    EXPECT_TRUE(music->playing());
    // A range and not an exact value, because the silent output's clock is not the one the test
    // steps. The paused sound can be checked exactly, as no clock moves it.
    EXPECT_GE(music->time(), 1000);
    EXPECT_LT(music->time(), 1500);
    EXPECT_FALSE(paused->playing());
    EXPECT_NEAR(paused->time(), 1000, 1e-6);
}

TEST_F(SoundPlayback, PlayMusicReplacesTheMusicInTheSameObject) {
    auto first = FlxG::sound.playMusic("song");
    frames(30);
    auto second = FlxG::sound.playMusic("voices", 0.7, false);
    // Code that kept a pointer to the music still points at the current music after a change of
    // song.
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->assetId(), "voices");
    EXPECT_EQ(second->time(), 0);
    // The first call looped by default, so this shows that the second call's settings replace the
    // old ones.
    EXPECT_FALSE(second->looped);
    EXPECT_EQ(rec->playing("song"), 0);
    // One voice in total: the old song's voice is stopped, not left playing under the new one.
    EXPECT_EQ(rec->playing("voices"), 1);
    EXPECT_EQ(FlxG::sound.list.length(), 0); // the music is not a listed sound
}

TEST_F(SoundPlayback, DestroyIsIdempotentAndLeavesTheSoundReadable) {
    int ends = 0;
    auto s = FlxG::sound.play("beep", 1, false, nullptr, false, [&] { ++ends; });
    s->destroy();
    s->destroy();
    EXPECT_TRUE(s->destroyed());
    EXPECT_EQ(FlxG::sound.list.length(), 0);
    EXPECT_EQ(s->time(), 0);
    EXPECT_FALSE(s->playing());
    // Calls on a destroyed sound must not bring it back. The 60 frames below are twice the beep's
    // length, so a wrongly restarted sound would have completed by then.
    s->play();
    s->setTime(100);
    frames(60);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(rec->playing("beep"), 0);
}

TEST_F(SoundPlayback, UnlistedSoundsAreSteppedToo) {
    int ends = 0;
    // Made directly and never added to the list, yet both its fade and its end depend on the sound
    // step reaching it.
    auto s = std::make_shared<FlxSound>();
    s->loadEmbedded("beep", false, false, [&] { ++ends; });
    s->play();
    s->fadeOut(0.25, 0);
    // The fade is over after 15 frames and the beep after 30, so 40 frames cover both.
    frames(40);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(s->volume, 0);
}

// --- through the game loop ---

class PlainState : public FlxState {};

// Runs the sound tests under a real game loop. The recording output is installed before the game
// is built, and one step is taken so that the first state is in place before a test starts any
// sound. Teardown goes in reverse: the game is destroyed while the sound front end it uses still
// exists.
struct SoundAcrossSwitches : RecordingSoundTest {
    std::unique_ptr<FlxGame> game;
    void SetUp() override {
        RecordingSoundTest::SetUp();
        Application::current().init(WindowConfig{}, true);
        game = std::make_unique<FlxGame>(1280, 720, [] { return std::make_shared<PlainState>(); });
        game->step(1.0 / 60);
    }
    void TearDown() override {
        game.reset();
        RecordingSoundTest::TearDown();
    }
};

TEST_F(SoundAcrossSwitches, SwitchDestroysListedSoundsButKeepsMusicAndPersistent) {
    auto music = FlxG::sound.playMusic("song", 0);
    music->fadeIn(1, 0, 1);
    auto oneShot = FlxG::sound.play("song");
    auto kept = FlxG::sound.load("voices", 1, true, nullptr, false, true);
    // Listed sounds are not persistent unless told so; playMusic sets the flag for the music
    // itself.
    kept->persist = true;
    game->step(1.0 / 60, 30);
    double volumeAtSwitch = music->volume;
    EXPECT_GT(volumeAtSwitch, 0.4);

    FlxG::switchState(std::make_shared<PlainState>());
    // Had the fade gone on through these 30 frames, the volume would be near 1. One frame of fade,
    // 1/60, is allowed, since the switch happens within a step.
    game->step(1.0 / 60, 30);
    EXPECT_TRUE(oneShot->destroyed());
    EXPECT_FALSE(kept->destroyed());
    EXPECT_TRUE(kept->playing());
    EXPECT_TRUE(music->playing());
    EXPECT_EQ(FlxG::sound.music, music);
    ASSERT_EQ(FlxG::sound.list.length(), 1);
    // The fade stopped where the switch found it.
    EXPECT_NEAR(music->volume, volumeAtSwitch, 1.0 / 60 + 1e-9);
    EXPECT_LT(music->volume, 0.6);
    // The music played through both halves, 60 frames in all, so the switch may not cost it more
    // than one frame.
    EXPECT_NEAR(music->time(), 1000, 1.0 / 60 * 1000 + 1e-6);
}

TEST_F(SoundAcrossSwitches, SoundsStartedInOneFrameStartTogether) {
    // As the song start does: the instrumental as music, then the voices, in the screen's update.
    auto voices = std::make_shared<FlxSound>();
    voices->loadEmbedded("voices");
    FlxG::sound.list.add(voices);
    FlxG::sound.playMusic("song", 1, false);
    voices->play();
    // 45 frames are 750 ms. The two times are compared more strictly with each other than with
    // 750, because a gap between the voices and the music is what would be heard.
    game->step(1.0 / 60, 45);
    EXPECT_DOUBLE_EQ(voices->time(), FlxG::sound.music->time());
    EXPECT_NEAR(voices->time(), 750, 1e-6);
}

} // namespace
