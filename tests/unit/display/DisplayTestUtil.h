/*
 * Resets the global cameras and graphics cache before and after each test, so that what one test
 * loads cannot change the result of another.
 */
#pragma once
// Shared set-up for the display tests: headless application, one fresh camera, an empty graphics cache.
#include <gtest/gtest.h>

#include <string>

#include "platform/app/Application.h"
#include "platform/app/FlxG.h"
#include "platform/camera/FlxCamera.h"
#include "platform/display/FlxGraphic.h"

inline std::string displayFixture(const std::string& name) {
    return std::string(MORRIK_TEST_FIXTURES) + "/display/" + name;
}

struct DisplayTest : ::testing::Test {
    std::shared_ptr<FlxCamera> cam;
    void SetUp() override {
        Application::current().init(WindowConfig{}, true);
        // No FlxGame is created here, so the screen size is set by hand, before the camera is
        // made.
        FlxG::width = 1280;
        FlxG::height = 720;
        FlxG::bitmap.clearCache();
        FlxGraphic::defaultPersist = false;
        cam = FlxG::cameras.reset();
    }
    void TearDown() override {
        FlxG::cameras.reset();
        FlxG::bitmap.clearCache();
    }
};
