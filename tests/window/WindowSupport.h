#pragma once
// What the window tests share: a screenshot with pixel queries, and a real window over the asset pack.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/FlxG.h"
#include "platform/assets/Assets.h"
#include "platform/display/FlxGraphic.h"
#include "platform/util/FileSystem.h"

struct Shot {
    std::vector<uint8_t> px;
    int w = 0, h = 0;

    // The last frame the window's renderer kept (captureFrames must be on).
    static Shot take() {
        Shot s;
        EXPECT_TRUE(Application::current().window().renderer().screenshot(s.px, s.w, s.h));
        return s;
    }
    // 0xRRGGBB.
    uint32_t at(int x, int y) const {
        const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
    }
    int brightness(int x, int y) const {
        uint32_t c = at(x, y);
        return int((c >> 16) & 0xFF) + int((c >> 8) & 0xFF) + int(c & 0xFF);
    }
    // Pixels in the box whose summed channel distance from `ref` exceeds `threshold`.
    int differing(double x0, double y0, double x1, double y1, uint32_t ref, int threshold) const {
        int n = 0;
        for (int y = std::max(0, int(y0)); y < std::min(h, int(y1)); ++y)
            for (int x = std::max(0, int(x0)); x < std::min(w, int(x1)); ++x) {
                uint32_t c = at(x, y);
                int d = 0;
                for (int s = 0; s < 24; s += 8)
                    d += std::abs(int((c >> s) & 0xFF) - int((ref >> s) & 0xFF));
                if (d > threshold) ++n;
            }
        return n;
    }
};

// Under `make test` (MORRIK_WINDOW_TESTS=required) a window that did not open fails the test, so a broken
// virtual display cannot pass as a row of skips; elsewhere the test is skipped.
inline bool windowsRequired() {
    const char* v = std::getenv("MORRIK_WINDOW_TESTS");
    return v && std::string(v) == "required";
}
#define REQUIRE_WINDOW(isOpen)                                                                               \
    do {                                                                                                     \
        if (!(isOpen)) {                                                                                     \
            if (windowsRequired()) FAIL() << "no display: " << Application::current().windowError();         \
            GTEST_SKIP() << "no display";                                                                    \
        }                                                                                                    \
    } while (0)

// Each channel within `tol` of the wanted colour.
inline bool nearRgb(uint32_t got, uint32_t want, int tol) {
    for (int s = 0; s < 24; s += 8) {
        int a = static_cast<int>((got >> s) & 0xFF), b = static_cast<int>((want >> s) & 0xFF);
        if (std::abs(a - b) > tol) return false;
    }
    return true;
}

// A real window with the generated asset pack as the working folder, for the length of a test. A window
// left open by an earlier test goes first: a second one made beside it stays black.
class PackWindow {
public:
    explicit PackWindow(const std::string& title) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(MORRIK_GAME_DIR);
        Assets::reset();
        Assets::init();
        FileSystem::clearCache();
        auto& app = Application::current();
        app.shutdownVideo();
        WindowConfig config;
        config.title = title;
        app.init(config, false);
        open_ = !app.window().isNull();
        if (open_) app.window().renderer().captureFrames = true;
    }
    ~PackWindow() {
        Application::current().shutdownVideo();
        Assets::reset();
        FlxG::bitmap.clearCache();
        std::filesystem::current_path(old_);
    }
    bool open() const { return open_; }

private:
    std::filesystem::path old_;
    bool open_ = false;
};
