/*
 * Checks the camera's following, its timed effects, the global camera list and the conversion from
 * game to view coordinates. Time moves only through explicit updates of 1/60 second, so expected
 * values follow from frame counts: 15 frames are a quarter of a second. Most effects are stepped
 * on the fixture's camera directly, while the last test runs a whole game to see how effects
 * behave under a substate and across a state switch.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/app/FlxGame.h"
#include "platform/app/FlxState.h"
#include "platform/camera/FlxCamera.h"
#include "platform/display/FlxSprite.h"
#include "unit/display/DisplayTestUtil.h"

namespace {

using CameraTest = DisplayTest;

// Steps only this camera; no game or state is updated.
void run(FlxCamera& c, int frames, double dt = 1.0 / 60) {
    for (int i = 0; i < frames; ++i)
        c.update(dt);
}

} // namespace

TEST_F(CameraTest, FollowAndFocus) {
    auto target = std::make_shared<FlxObject>(1000, 500, 1, 1);
    cam->follow(target);
    cam->update(1.0 / 60);
    // The camera centres on the target's midpoint, 1000.5 by 500.5 for a 1 x 1 object, so half of
    // the 1280 x 720 view is taken off.
    EXPECT_EQ(cam->scroll, FlxPoint(1000.5 - 640, 500.5 - 360));
    // Each update snaps again with lerp 1.
    target->x = 0;
    cam->update(1.0 / 60);
    EXPECT_EQ(cam->scroll.x, 0.5 - 640);
    // A slower lerp closes part of the gap per frame.
    cam->followLerp = 0.5;
    target->x = 100;
    cam->update(1.0 / 60);
    // The scroll wanted is 100.5 - 640 = -539.5 and the present one is -639.5. Half of that gap of
    // 100 is closed, giving -589.5.
    EXPECT_NEAR(cam->scroll.x, (0.5 - 640) + 0.5 * 100, 1e-9);
    // The target is held weakly and a dead one stops the follow.
    target.reset();
    // The followed object is gone by now, so this update has to cope with an expired target.
    cam->update(1.0 / 60);
    cam->follow(nullptr);
    cam->focusOn(FlxPoint(700, 400));
    EXPECT_EQ(cam->scroll, FlxPoint(60, 40));
}

TEST_F(CameraTest, FlashFallsLinearlyAndIgnoresUnforcedRepeats) {
    int done = 0;
    cam->flash(0xFFFFFFFF, 1, [&] { ++done; });
    EXPECT_EQ(cam->flashAlpha(), 1);
    run(*cam, 15);
    EXPECT_NEAR(cam->flashAlpha(), 0.75, 1e-9);
    // An unforced flash while one runs changes nothing; a forced one restarts.
    cam->flash(0xFFFF0000, 4);
    EXPECT_EQ(cam->flashColor(), 0xFFFFFFFFu);
    run(*cam, 45);
    EXPECT_EQ(cam->flashAlpha(), 0);
    EXPECT_EQ(done, 1);
    // Running on past the end shows that the completion fires once, not on every later frame.
    run(*cam, 30);
    EXPECT_EQ(done, 1);
    cam->flash(0xFFFF0000, 4);
    cam->flash(0xFF00FF00, 0.5, nullptr, true);
    EXPECT_EQ(cam->flashColor(), 0xFF00FF00u);
    // Half a second is enough for the forced flash only; had the 4 second one survived, the camera
    // would still be flashing.
    run(*cam, 30);
    EXPECT_FALSE(cam->flashing());
}

TEST_F(CameraTest, FadeOutStaysCoveredAndFadeInUncovers) {
    int outDone = 0, inDone = 0;
    cam->fade(0xFF000000, 0.5, false, [&] { ++outDone; });
    run(*cam, 15);
    EXPECT_NEAR(cam->fadeAlpha(), 0.5, 1e-9);
    cam->fade(0xFF000000, 2, true); // ignored while running
    run(*cam, 15);
    EXPECT_EQ(cam->fadeAlpha(), 1);
    EXPECT_EQ(outDone, 1);
    // Two seconds is the length of the ignored fade-in, so had it been queued, the cover would
    // have lifted by now.
    run(*cam, 120);
    EXPECT_EQ(cam->fadeAlpha(), 1);
    EXPECT_EQ(outDone, 1);

    // Once finished, another fade may start: fade-in starts covered.
    cam->fade(0xFF000000, 1, true, [&] { ++inDone; });
    EXPECT_EQ(cam->fadeAlpha(), 1);
    run(*cam, 30);
    EXPECT_NEAR(cam->fadeAlpha(), 0.5, 1e-9);
    run(*cam, 30);
    EXPECT_EQ(cam->fadeAlpha(), 0);
    EXPECT_EQ(inDone, 1);

    // Destroyed mid-fade: the completion never runs.
    cam->fade(0xFF000000, 0.1, false, [&] { ++outDone; });
    cam->destroy();
    run(*cam, 30);
    EXPECT_EQ(outDone, 1);
}

TEST_F(CameraTest, ShakeStaysWithinTheViewFraction) {
    int done = 0;
    cam->shake(0.05, 0.5, [&] { ++done; });
    double maxX = 0, maxY = 0;
    // The shake lasts 30 frames. Stopping at 29 samples it only while active, and the two frames
    // after the loop carry it past its end.
    for (int i = 0; i < 29; ++i) {
        cam->update(1.0 / 60);
        maxX = std::max(maxX, std::fabs(cam->shakeOffset().x));
        maxY = std::max(maxY, std::fabs(cam->shakeOffset().y));
    }
    EXPECT_GT(maxX, 0);
    // The strength is a fraction of each view side: at most 64 across and 36 down.
    EXPECT_LE(maxX, 0.05 * 1280);
    EXPECT_LE(maxY, 0.05 * 720);
    run(*cam, 2);
    EXPECT_EQ(cam->shakeOffset(), FlxPoint(0, 0));
    EXPECT_EQ(done, 1);
    cam->shake(0.1, 1, nullptr, true, FlxAxes::Y);
    cam->update(1.0 / 60);
    EXPECT_EQ(cam->shakeOffset().x, 0);
}

TEST_F(CameraTest, ListResetAndDefaults) {
    auto hud = FlxG::cameras.add(std::make_shared<FlxCamera>());
    hud->bgColor = 0;
    auto other = FlxG::cameras.add(std::make_shared<FlxCamera>());
    EXPECT_EQ(FlxG::cameras.list.size(), 3u);
    EXPECT_EQ(FlxG::camera, cam);
    EXPECT_EQ(FlxG::defaultCamera(), cam);
    // This list overrides the main camera as the default until its camera is removed, after which
    // the default falls back to cam.
    FlxCamera::defaultCameras = {hud};
    EXPECT_EQ(FlxG::defaultCamera(), hud);
    FlxG::cameras.remove(hud);
    EXPECT_TRUE(hud->destroyed());
    EXPECT_EQ(FlxG::defaultCamera(), cam);

    auto game = std::make_shared<FlxCamera>();
    // Reset destroys the cameras still listed and leaves the given one as the sole entry, main
    // camera and default.
    FlxG::cameras.reset(game);
    EXPECT_EQ(FlxG::cameras.list.size(), 1u);
    EXPECT_EQ(FlxG::camera, game);
    EXPECT_EQ(FlxCamera::defaultCameras.size(), 1u);
    EXPECT_TRUE(other->destroyed());
    EXPECT_FALSE(game->destroyed());
}

TEST_F(CameraTest, GameToViewUndoesPositionAndZoom) {
    struct Case {
        double zoom, camX, gx, gy, wantX, wantY;
    };
    // The distance from the view's centre is divided by the zoom. At zoom 2 with the camera at x
    // 100, game x 740 gives 640 + (740 - 100 - 640) / 2 = 640.
    const Case cases[] = {
        {1, 0, 100, 200, 100, 200}, {0.5, 0, 640, 360, 640, 360}, // the centre stays
        {0.5, 0, 0, 0, -640, -360},                               // the corner shows twice as far out
        {2, 0, 0, 0, 320, 180},     {2, 100, 740, 360, 640, 360},
    };
    for (const auto& c : cases) {
        FlxCamera v(c.camX, 0, 1280, 720, c.zoom);
        auto p = v.gameToView(c.gx, c.gy);
        EXPECT_NEAR(p.x, c.wantX, 1e-9) << c.zoom;
        EXPECT_NEAR(p.y, c.wantY, 1e-9) << c.zoom;
    }
    // The view of a zoomed camera: width / zoom wide, starting half the extra to the left.
    FlxCamera z(0, 0, 1280, 720, 0.5);
    z.scroll.set(10, 0);
    EXPECT_EQ(z.viewWidth(), 2560);
    EXPECT_EQ(z.viewLeft(), 10 - 640);
}

namespace {
// Counts its own updates, so the test can tell whether the state was held still under a substate.
struct Frozen : FlxState {
    int updates = 0;
    void update(double dt) override {
        ++updates;
        FlxState::update(dt);
    }
};
} // namespace

TEST_F(CameraTest, EffectsRunUnderAFrozenStateAndDropAtASwitch) {
    auto first = std::make_shared<Frozen>();
    // The game is handed the same state object the test keeps, so its counter can be read from
    // outside.
    FlxGame game(1280, 720, [first] { return first; });
    game.step(1.0 / 60);
    first->openSubState(std::make_shared<FlxSubState>());
    game.step(1.0 / 60);
    int before = first->updates;
    int done = 0;
    FlxG::camera->fade(0xFF000000, 0.5, false, [&] { ++done; });
    // Thirty frames finish the half-second fade although the state below the substate gets no
    // update.
    game.step(1.0 / 60, 30);
    EXPECT_EQ(first->updates, before);
    EXPECT_EQ(done, 1);

    // A pending completion is dropped when the screen changes.
    FlxG::camera->flash(0xFFFFFFFF, 1, [&] { ++done; });
    // Holding the old camera keeps its address from being reused, so the inequality below does
    // mean a new camera.
    auto old = FlxG::camera;
    FlxG::switchState(std::make_shared<FlxState>());
    // At 1.5 seconds this outlasts the flash, so a completion that survived the switch would have
    // raised the count to 2.
    game.step(1.0 / 60, 90);
    EXPECT_EQ(done, 1);
    EXPECT_NE(FlxG::camera, old);
    EXPECT_EQ(FlxG::cameras.list.size(), 1u);
}
