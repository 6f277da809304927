#pragma once
// A headless game on a UI screen that records the widget events it receives, with a pointer, keys and
// typed text fed the way the window would feed them (window pixels are game pixels here).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/Events.h"
#include "platform/app/FlxG.h"
#include "platform/app/FlxGame.h"
#include "platform/app/Video.h"
#include "platform/camera/FlxCamera.h"
#include "platform/input/KeyboardManager.h"
#include "platform/input/MouseManager.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/FlxUI.h"

struct UiEvent {
    std::string id;
    FlxBasic* sender = nullptr;
    Dynamic data;
};

class RecordingUIState : public FlxUIState {
public:
    std::vector<UiEvent> events;
    void getEvent(const std::string& id, FlxBasic* sender, const Dynamic& data,
                  const std::vector<Dynamic>&) override {
        events.push_back({id, sender, data});
    }
    int count(const std::string& id) const {
        int n = 0;
        for (auto& e : events)
            n += e.id == id;
        return n;
    }
};

class FakeClipboard : public ClipboardBackend {
public:
    std::optional<std::string> content;
    std::optional<std::string> getText() override { return content; }
    void setText(const std::string& t) override { content = t; }
};

struct UiTest : ::testing::Test {
    std::unique_ptr<FlxGame> game;
    std::shared_ptr<RecordingUIState> screen = std::make_shared<RecordingUIState>();
    std::shared_ptr<FakeClipboard> clipboard = std::make_shared<FakeClipboard>();

    void SetUp() override {
        Application::current().init(WindowConfig{}, true);
        Application::current().setVideo(std::make_unique<NullVideo>(WindowConfig{"t", 1280, 720}));
        Clipboard::setBackend(clipboard);
        releaseInput();
        game = std::make_unique<FlxGame>(
            1280, 720, [this] { return screen; }, 1, 60, 60, true, false);
        frame();
    }
    void TearDown() override {
        releaseInput();
        game.reset();
        Clipboard::setBackend(nullptr);
    }
    // Keys and buttons another test left down must not read as held here.
    static void releaseInput() {
        for (int c = 0; c < FlxKey::CODE_LIMIT; ++c)
            FlxG::keys.releaseKey(c);
        FlxG::mouse.releaseButton(MouseManager::LEFT);
        FlxG::keys.update();
        FlxG::keys.update();
        FlxG::mouse.update();
        FlxG::mouse.update();
    }

    void frame(int n = 1) { game->step(1.0 / 60, n); }
    void inject(PlatformEvent e) { game->injectEvent(e); }

    int px = 0, py = 0;
    void moveTo(double x, double y) {
        px = static_cast<int>(x);
        py = static_cast<int>(y);
        PlatformEvent e;
        e.type = PlatformEvent::Type::MouseMove;
        e.x = static_cast<int>(x);
        e.y = static_cast<int>(y);
        inject(e);
    }
    void mouseButton(bool down) {
        PlatformEvent e;
        e.type = down ? PlatformEvent::Type::MouseDown : PlatformEvent::Type::MouseUp;
        e.button = MouseManager::LEFT;
        e.x = px;
        e.y = py;
        inject(e);
    }
    // One frame with the button going down at (x, y), one with it going up at (x2, y2).
    void drag(double x, double y, double x2, double y2) {
        moveTo(x, y);
        mouseButton(true);
        frame();
        moveTo(x2, y2);
        mouseButton(false);
        frame();
    }
    void click(double x, double y) { drag(x, y, x, y); }
    void wheel(int notches) {
        PlatformEvent e;
        e.type = PlatformEvent::Type::MouseWheel;
        e.wheel = notches;
        inject(e);
        frame();
    }
    void keyEvent(bool down, int code) {
        PlatformEvent e;
        e.type = down ? PlatformEvent::Type::KeyDown : PlatformEvent::Type::KeyUp;
        e.key = code;
        inject(e);
    }
    // A key pressed in one frame and released in the next.
    void tap(int code) {
        keyEvent(true, code);
        frame();
        keyEvent(false, code);
        frame();
    }
    void type(const std::string& text) {
        PlatformEvent e;
        e.type = PlatformEvent::Type::TextInput;
        e.text = text;
        inject(e);
        frame();
    }
};
