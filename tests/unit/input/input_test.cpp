/*
 * Feeds platform events into a headless game and checks what the key, action, gamepad and mouse
 * layers report in each following frame. Most tests inject events, run one frame and then read the
 * states, because "just" states last for a single frame and an extra frame would lose them.
 * Several walk through a table whose steps build on each other, so rows cannot be reordered
 * freely. Tests that replace a global, such as the video or the default mouse camera, put it back
 * before they end.
 */
#include <SDL_gamecontroller.h>
#include <SDL_keycode.h>

#include "platform/camera/FlxCamera.h"
#include "platform/display/FlxGroup.h"
#include "platform/display/FlxSprite.h"
#include "platform/input/FlxAction.h"
#include "platform/input/FlxKey.h"
#include "platform/reflect/Reflect.h"
#include "unit/input/InputFixture.h"

namespace {

struct Flags {
    bool pressed, justPressed, justReleased;
    bool operator==(const Flags&) const = default;
};

// Asks for each state separately, because they overlap: a key that has just gone down is both
// pressed and just pressed.
Flags keyFlags(int code) {
    return {FlxG::keys.checkStatus(code, FlxInputState::PRESSED),
            FlxG::keys.checkStatus(code, FlxInputState::JUST_PRESSED),
            FlxG::keys.checkStatus(code, FlxInputState::JUST_RELEASED)};
}

// Lets the test library print readable flags when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Flags& f) {
    return os << "{pressed " << f.pressed << ", just pressed " << f.justPressed << ", just released "
              << f.justReleased << "}";
}

} // namespace

TEST_F(InputGame, KeyStatesFollowTheEventsFrameByFrame) {
    // DownUp puts both events into one frame. The press must not be lost, so that frame reports
    // the key as pressed and the release only shows in the next one.
    enum Ev { None, Down, Up, Repeat, DownUp };
    struct Step {
        Ev event;
        Flags expect;
    } steps[] = {
        {Down, {true, true, false}},   {None, {true, false, false}}, {Repeat, {true, false, false}},
        {Down, {true, false, false}},  {Up, {false, false, true}},   {None, {false, false, false}},
        {DownUp, {true, true, false}}, {None, {false, false, true}}, {None, {false, false, false}},
        {Up, {false, false, false}},   {Down, {true, true, false}},  {Up, {false, false, true}},
    };
    int i = 0;
    for (auto& s : steps) {
        if (s.event == Down || s.event == DownUp) keyDown(FlxKey::A);
        // A repeat from the keyboard must not count as a new press, and neither does a second
        // plain down event while the key is held.
        if (s.event == Repeat) key(PlatformEvent::Type::KeyDown, FlxKey::A, 0, true);
        if (s.event == Up || s.event == DownUp) keyUp(FlxKey::A);
        frame();
        EXPECT_EQ(keyFlags(FlxKey::A), s.expect) << "step " << i;
        // The named fields and checkStatus are two ways to the same state and have to agree in
        // every step.
        EXPECT_EQ(FlxG::keys.pressed.A, s.expect.pressed) << "step " << i;
        EXPECT_EQ(FlxG::keys.justPressed.A, s.expect.justPressed) << "step " << i;
        EXPECT_EQ(FlxG::keys.justReleased.A, s.expect.justReleased) << "step " << i;
        ++i;
    }
}

TEST_F(InputGame, WindowSymbolsMapToKeyCodes) {
    struct Case {
        int sym, scancode, code;
    } cases[] = {
        {'a', SDL_SCANCODE_A, FlxKey::A},
        {'7', SDL_SCANCODE_7, FlxKey::SEVEN},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, FlxKey::ENTER},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, FlxKey::ENTER},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, FlxKey::SHIFT},
        {SDLK_LCTRL, SDL_SCANCODE_LCTRL, FlxKey::CONTROL},
        {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, FlxKey::NUMPADMINUS},
        {SDLK_MINUS, SDL_SCANCODE_MINUS, FlxKey::MINUS},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, FlxKey::NUMPADZERO},
        {SDLK_F12, SDL_SCANCODE_F12, FlxKey::F12},
        {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, FlxKey::GRAVEACCENT},
        {SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, FlxKey::PRINTSCREEN},
        // A Cyrillic layout's letter keeps the key's place.
        {0x0444, SDL_SCANCODE_A, FlxKey::A},
        {SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR, FlxKey::NONE},
    };
    for (auto& c : cases) {
        EXPECT_EQ(flxKeyFromBackend(c.sym, c.scancode), c.code) << c.sym;
        // There is no key state to look at for an unmapped symbol, so only the mapping itself is
        // checked.
        if (c.code == FlxKey::NONE) continue;
        PlatformEvent e;
        e.type = PlatformEvent::Type::KeyDown;
        // With no ready key code in the event, the game has to work it out from the symbol and the
        // scancode.
        e.key = -1;
        e.sym = c.sym;
        e.scancode = c.scancode;
        game->injectEvent(e);
        frame();
        EXPECT_TRUE(FlxG::keys.justPressed.check(c.code)) << c.sym;
        // The key is let go after each case because several symbols share a code. Without it, the
        // keypad's enter would find ENTER still held and not just pressed.
        e.type = PlatformEvent::Type::KeyUp;
        game->injectEvent(e);
        frame();
    }
}

TEST_F(InputGame, LeftAndRightShiftReleaseTogether) {
    keyDown(FlxKey::SHIFT, SDL_SCANCODE_LSHIFT);
    frame();
    // The code is already down through the left key, so the second physical key causes no new
    // press.
    keyDown(FlxKey::SHIFT, SDL_SCANCODE_RSHIFT);
    frame();
    EXPECT_TRUE(FlxG::keys.pressed.SHIFT);
    EXPECT_FALSE(FlxG::keys.justPressed.SHIFT);
    // The right key still holds the code down. Only when the last of the two goes up is SHIFT
    // released.
    keyUp(FlxKey::SHIFT, SDL_SCANCODE_LSHIFT);
    frame();
    EXPECT_TRUE(FlxG::keys.pressed.SHIFT);
    keyUp(FlxKey::SHIFT, SDL_SCANCODE_RSHIFT);
    frame();
    EXPECT_TRUE(FlxG::keys.justReleased.SHIFT);
}

TEST_F(InputGame, AnyKeyAndTheFirstKeyPressed) {
    EXPECT_FALSE(FlxG::keys.pressed.ANY);
    EXPECT_EQ(FlxG::keys.firstJustPressed(), FlxKey::NONE);
    keyDown(FlxKey::Z);
    keyDown(FlxKey::B);
    frame();
    EXPECT_TRUE(FlxG::keys.justPressed.ANY);
    // Z was pressed before B, yet B is returned: the lowest key code wins, not the order of the
    // events.
    EXPECT_EQ(FlxG::keys.firstJustPressed(), FlxKey::B);
    EXPECT_TRUE(FlxG::keys.anyJustPressed({FlxKey::C, FlxKey::Z}));
    // NONE in a list matches nothing, so an unassigned binding cannot fire.
    EXPECT_FALSE(FlxG::keys.anyJustPressed({FlxKey::C, FlxKey::NONE}));
    frame();
    EXPECT_FALSE(FlxG::keys.justPressed.ANY);
    EXPECT_TRUE(FlxG::keys.pressed.ANY);
    EXPECT_EQ(FlxG::keys.firstJustPressed(), FlxKey::NONE);
    EXPECT_EQ(FlxG::keys.firstPressed(), FlxKey::B);
    // Z stays down meanwhile, so the release of B is reported although another key is still held.
    release(FlxKey::B);
    EXPECT_EQ(FlxG::keys.firstJustReleased(), FlxKey::B);
    EXPECT_TRUE(FlxG::keys.justReleased.ANY);
}

// The pause overlay opens on ENTER and must not read that same press as its own confirm.
TEST_F(InputGame, AnOverlayOverAFrozenScreenSeesEveryKeyReleased) {
    auto accept = std::make_shared<FlxActionDigital>("accept");
    accept->addKey(FlxKey::ENTER, FlxInputState::JUST_PRESSED);
    auto held = std::make_shared<FlxActionDigital>("held");
    held->addKey(FlxKey::ENTER, FlxInputState::PRESSED);
    std::vector<std::string> seen;
    auto overlay = std::make_shared<ProbeSubState>();
    // Logs every overlay update, including those where nothing fires, so the list also shows how
    // many frames the overlay ran.
    overlay->onUpdate = [&](ProbeSubState&) {
        seen.push_back(std::string("overlay ") + (accept->check() ? "accept" : "-") +
                       (held->check() ? " held" : "") + (FlxG::keys.pressed.ENTER ? " key" : ""));
    };
    // The screen stands still while the overlay is open. Otherwise the second press would log
    // another "screen accept".
    screen->onUpdate = [&](ProbeState& s) {
        if (accept->check()) {
            seen.push_back("screen accept");
            s.openSubState(overlay);
        }
    };
    press(FlxKey::ENTER);
    frame(2);
    release(FlxKey::ENTER);
    press(FlxKey::ENTER);
    // The overlay already runs in the frame that opens it, then twice for frame(2), once for the
    // release and once for the new press. ENTER is physically down during the first three of
    // these, but reads as released until it is pressed anew.
    EXPECT_EQ(seen, (std::vector<std::string>{"screen accept", "overlay -", "overlay -", "overlay -",
                                              "overlay -", "overlay accept held key"}));
}

TEST_F(InputGame, ASwitchOfScreensResetsInput) {
    keyDown(FlxKey::SPACE);
    frame();
    // No key-up event is sent for SPACE, so only the switch itself can have cleared it. The second
    // frame shows that the held key does not come back.
    FlxG::switchState(std::make_shared<ProbeState>());
    frame();
    EXPECT_FALSE(FlxG::keys.pressed.SPACE);
    frame();
    EXPECT_FALSE(FlxG::keys.pressed.SPACE);
}

TEST(FlxKeyNames, TheNameTableHasTheNamedKeysOnly) {
    auto& names = FlxKey::toStringMap();
    EXPECT_EQ(names.at(FlxKey::SPACE), "SPACE");
    EXPECT_EQ(names.at(116), "F5");
    EXPECT_EQ(names.at(109), "NUMPADMINUS");
    EXPECT_EQ(names.at(-2), "ANY");
    EXPECT_EQ(names.at(301), "PRINTSCREEN");
    for (int missing : {0, 108, 124, 300, 302, 1000})
        EXPECT_EQ(names.count(missing), 0u) << missing;
    // 10 digits, 26 letters, 10 keypad digits, 12 function keys and 35 others, plus ANY and NONE.
    EXPECT_EQ(names.size(), 95u);
    // Reading each name back has to give its own code, which also proves that no two keys share a
    // name.
    for (auto& [code, name] : names)
        EXPECT_EQ(FlxKey::fromString(name), code) << name;
    // Case does not matter, and an unknown name gives NONE.
    EXPECT_EQ(FlxKey::fromString("escape"), FlxKey::ESCAPE);
    EXPECT_EQ(FlxKey::fromString("NOPE"), FlxKey::NONE);
}

TEST_F(InputGame, ActionInputsFireInTheirTriggerState) {
    std::shared_ptr<FlxActionDigital> byTrigger[4];
    int triggers[4] = {FlxInputState::PRESSED, FlxInputState::JUST_PRESSED, FlxInputState::JUST_RELEASED,
                       FlxInputState::RELEASED};
    for (int i = 0; i < 4; ++i) {
        byTrigger[i] = std::make_shared<FlxActionDigital>("a");
        byTrigger[i]->addKey(FlxKey::A, triggers[i]);
    }
    auto fired = [&] {
        // One digit for each trigger, in the order pressed, just pressed, just released, released.
        // The frame of a press gives "1100" and the frame of a release "0011", as the brief state
        // and the lasting one hold together.
        std::string s;
        for (auto& a : byTrigger)
            s += a->check() ? '1' : '0';
        return s;
    };
    EXPECT_EQ(fired(), "0001");
    keyDown(FlxKey::A);
    frame();
    EXPECT_EQ(fired(), "1100");
    frame();
    EXPECT_EQ(fired(), "1000");
    keyUp(FlxKey::A);
    frame();
    EXPECT_EQ(fired(), "0011");
    frame();
    EXPECT_EQ(fired(), "0001");
}

TEST_F(InputGame, ASharedInputDestroyedThroughOneActionFiresForNeither) {
    auto a = std::make_shared<FlxActionDigital>("a");
    auto b = std::make_shared<FlxActionDigital>("b");
    a->addKey(FlxKey::W, FlxInputState::PRESSED);
    auto shared = a->inputs[0];
    // Adding the same input twice lists it once, unlike addKey, which makes a new input on each
    // call.
    b->add(shared).add(shared);
    EXPECT_EQ(b->inputs.size(), 1u);
    a->addKey(FlxKey::W, FlxInputState::PRESSED);
    EXPECT_EQ(a->inputs.size(), 2u) << "addKey always appends";
    keyDown(FlxKey::W);
    frame();
    EXPECT_TRUE(b->check());
    // Removing an input also destroys it, even though another action still lists it.
    a->remove(shared);
    EXPECT_TRUE(shared->destroyed());
    EXPECT_EQ(b->inputs.size(), 1u) << "still listed by the other action";
    frame();
    // The check skips the destroyed input and drops it from the list, which is why the list is
    // found empty below.
    EXPECT_FALSE(b->check());
    EXPECT_TRUE(a->check()) << "the other W input of a still fires";
    EXPECT_TRUE(b->inputs.empty());
}

TEST_F(InputGame, GamepadSlotsKeepTheirIdsAcrossHotPlug) {
    using T = PlatformEvent::Type;
    // Device numbers 7 and 9 are put into slots 0 and 1 in order of arrival.
    padEvent(T::PadAdded, 7);
    padEvent(T::PadAdded, 9);
    frame();
    ASSERT_EQ(FlxG::gamepads.numActiveGamepads(), 2);
    auto first = FlxG::gamepads.getByID(0);
    auto second = FlxG::gamepads.getByID(1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(FlxG::gamepads.getByID(2), nullptr);
    EXPECT_EQ(FlxG::gamepads.getByID(-1), nullptr);

    padEvent(T::PadButtonDown, 7, SDL_CONTROLLER_BUTTON_START);
    frame();
    EXPECT_TRUE(first->justPressed.START);
    EXPECT_TRUE(first->checkStatus(FlxGamepadInputID::START, FlxInputState::JUST_PRESSED));
    EXPECT_EQ(FlxG::gamepads.lastActive(), first);
    padEvent(T::PadButtonDown, 9, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    frame();
    EXPECT_TRUE(second->justPressed.DPAD_LEFT);
    // START was never let go, so it stays pressed but is no longer just pressed.
    EXPECT_TRUE(first->pressed.START && !first->justPressed.START);
    EXPECT_EQ(FlxG::gamepads.lastActive(), second);

    // The first pad goes: its slot stays empty and the second keeps id 1.
    padEvent(T::PadRemoved, 7);
    frame();
    EXPECT_EQ(FlxG::gamepads.numActiveGamepads(), 1);
    EXPECT_EQ(FlxG::gamepads.getByID(0), nullptr);
    EXPECT_EQ(FlxG::gamepads.getByID(1), second);
    EXPECT_EQ(FlxG::gamepads.firstActive(), second);
    // A pointer kept from before the removal stays usable, but reads as disconnected with its
    // buttons up.
    EXPECT_FALSE(first->connected);
    EXPECT_FALSE(first->pressed.START);

    padEvent(T::PadAdded, 11);
    frame();
    // The new device takes the lowest free slot, 0, as a new pad object and not as the old one
    // revived.
    auto third = FlxG::gamepads.getByID(0);
    ASSERT_TRUE(third);
    EXPECT_NE(third, first);
    EXPECT_EQ(third->id, 0);
    padEvent(T::PadRemoved, 9);
    frame();
    // The pad used last has gone, so the remaining one takes its place even though it has sent no
    // input. With no pad left the result is null.
    EXPECT_EQ(FlxG::gamepads.lastActive(), third);
    padEvent(T::PadRemoved, 11);
    frame();
    EXPECT_EQ(FlxG::gamepads.lastActive(), nullptr);
    EXPECT_EQ(FlxG::gamepads.numActiveGamepads(), 0);
}

TEST_F(InputGame, StickDirectionsActLikeButtonsAtTheThreshold) {
    auto pad = FlxG::gamepads.connect();
    // Up is negative on this axis. A value of -0.4 is too small to count and -0.6 is enough. After
    // a reset the stick must first come back before it can press again, so the second -0.9 gives
    // nothing and the 0.0 after it gives no release.
    struct Step {
        double y;
        bool reset;
        Flags up;
    } steps[] = {
        {-0.4, false, {false, false, false}}, {-0.8, false, {true, true, false}},
        {-0.9, false, {true, false, false}},  {-0.9, true, {false, false, false}},
        {-0.9, false, {false, false, false}}, {0.0, false, {false, false, false}},
        {-0.6, false, {true, true, false}},   {0.2, false, {false, false, true}},
    };
    int i = 0;
    for (auto& s : steps) {
        pad->setAxis(FlxGamepadAxis::LEFT_Y, s.y);
        frame();
        // Reset comes after the frame, so it wipes a state that has already been set to pressed.
        if (s.reset) FlxG::gamepads.reset();
        int id = FlxGamepadInputID::LEFT_STICK_DIGITAL_UP;
        Flags got{pad->checkStatus(id, FlxInputState::PRESSED),
                  pad->checkStatus(id, FlxInputState::JUST_PRESSED),
                  pad->checkStatus(id, FlxInputState::JUST_RELEASED)};
        EXPECT_EQ(got, s.up) << "step " << i++;
        EXPECT_FALSE(pad->pressed.LEFT_STICK_DIGITAL_DOWN);
    }
    // Outside the dead zone the value is passed on as it is and not rescaled.
    EXPECT_DOUBLE_EQ(pad->getYAxis(FlxGamepadInputID::LEFT_ANALOG_STICK), 0.2);
    pad->setAxis(FlxGamepadAxis::LEFT_Y, 0.1);
    frame();
    EXPECT_DOUBLE_EQ(pad->getYAxis(FlxGamepadInputID::LEFT_ANALOG_STICK), 0.0) << "inside the dead zone";
}

TEST(MouseMapping, WindowPixelsGoThroughTheLetterbox) {
    struct Case {
        int winW, winH;
        double wx, wy, gx, gy;
    } cases[] = {
        {1280, 720, 100, 50, 100, 50},  {1920, 1080, 960, 540, 640, 360}, {1920, 1080, 0, 0, 0, 0},
        {1280, 1000, 100, 140, 100, 0}, {2560, 720, 640, 0, 0, 0},        {2560, 720, 0, 360, -640, 360},
    };
    // The picture keeps its shape and is centred. At 1920 x 1080 the scale is 1.5, so 960 becomes
    // 640. At 1280 x 1000 there are bars of (1000 - 720) / 2 = 140 above and below. Points on a
    // bar are not clamped, so x 0 in the 2560 wide window gives -640.
    for (auto& c : cases) {
        auto p = MouseManager::windowToGame(c.wx, c.wy, c.winW, c.winH);
        EXPECT_DOUBLE_EQ(p.x, c.gx) << c.winW << "x" << c.winH;
        EXPECT_DOUBLE_EQ(p.y, c.gy) << c.winW << "x" << c.winH;
    }
}

TEST_F(InputGame, MousePositionPerCameraButtonsAndWheel) {
    // Gives the window a scale of 1.5, so the pointer at (480, 270) becomes (320, 180) in the
    // game.
    Application::current().setVideo(std::make_unique<NullVideo>(WindowConfig{"t", 1920, 1080}));
    PlatformEvent move;
    move.type = PlatformEvent::Type::MouseMove;
    move.x = 480;
    move.y = 270;
    game->injectEvent(move);
    frame();
    EXPECT_DOUBLE_EQ(FlxG::mouse.screenX, 320);
    EXPECT_DOUBLE_EQ(FlxG::mouse.screenY, 180);
    // A camera zoomed 2x about its centre with some scroll: (320, 180) is a quarter of the way in.
    MouseCameraView cam{0, 0, 1280, 720, 2, 100, -50};
    // At zoom 2 the view shows the middle half, starting at (320, 180). The pointer adds half its
    // own position: 320 + 160 = 480 and 180 + 90 = 270. The world position adds the scroll, giving
    // 580 and 220.
    auto screen = FlxG::mouse.getScreenPosition(cam);
    EXPECT_DOUBLE_EQ(screen.x, 480);
    EXPECT_DOUBLE_EQ(screen.y, 270);
    auto world = FlxG::mouse.getWorldPosition(cam);
    EXPECT_DOUBLE_EQ(world.x, 580);
    EXPECT_DOUBLE_EQ(world.y, 220);
    auto camera = std::make_shared<FlxCamera>(0, 0, 1280, 720, 2);
    camera->scroll.x = 100;
    camera->scroll.y = -50;
    EXPECT_DOUBLE_EQ(FlxG::mouse.getScreenPosition(camera).x, 480);
    EXPECT_DOUBLE_EQ(FlxG::mouse.getWorldPosition(camera).y, 220);
    auto previousDefault = FlxG::mouse.defaultCamera;
    // The hook fills in the view and returns true to say that there is one. It refers to a local
    // variable, so it has to be taken out again before the test ends.
    FlxG::mouse.defaultCamera = [&](MouseCameraView& v) {
        v = cam;
        return true;
    };
    frame();
    EXPECT_DOUBLE_EQ(FlxG::mouse.x, 580);
    FlxG::mouse.defaultCamera = previousDefault;

    PlatformEvent wheel;
    wheel.type = PlatformEvent::Type::MouseWheel;
    wheel.wheel = 1;
    game->injectEvent(wheel);
    // Two wheel events within a frame add up, and the sum is back at 0 in the next frame.
    game->injectEvent(wheel);
    PlatformEvent down;
    down.type = PlatformEvent::Type::MouseDown;
    down.button = MouseManager::LEFT;
    game->injectEvent(down);
    frame();
    EXPECT_EQ(FlxG::mouse.wheel, 2);
    EXPECT_TRUE(FlxG::mouse.justPressed && FlxG::mouse.pressed);
    EXPECT_FALSE(FlxG::mouse.pressedRight);
    frame();
    EXPECT_EQ(FlxG::mouse.wheel, 0);
    EXPECT_TRUE(FlxG::mouse.pressed && !FlxG::mouse.justPressed);
    Application::current().setVideo(std::make_unique<NullVideo>(WindowConfig{}));
}

TEST_F(InputGame, MouseOverlapsHonourTheCameraZoomScrollAndScrollFactor) {
    PlatformEvent move;
    move.type = PlatformEvent::Type::MouseMove;
    move.x = 320;
    move.y = 180;
    game->injectEvent(move);
    frame();
    // Zoomed 2x about its centre and scrolled: the pointer is at (480, 270) of the view.
    auto zoomed = std::make_shared<FlxCamera>(0, 0, 1280, 720, 2);
    zoomed->scroll.set(100, -50);
    auto plain = std::make_shared<FlxCamera>(0, 0, 1280, 720, 1);
    // Covers 560 to 600 and 200 to 240 in the world, around the scrolled pointer position (580,
    // 220). Through the plain camera the pointer is at (320, 180), which misses it.
    auto world = std::make_shared<FlxSprite>(560, 200);
    world->makeGraphic(40, 40);
    auto fixed = std::make_shared<FlxSprite>(470, 260);
    fixed->makeGraphic(20, 20);
    // With a scroll factor of 0 the camera's scroll does not move the sprite, so it is compared
    // with (480, 270), which its area contains.
    fixed->scrollFactor.set(0, 0);
    auto group = std::make_shared<FlxTypedGroup<FlxSprite>>();
    auto far = std::make_shared<FlxSprite>(0, 0);
    far->makeGraphic(10, 10);
    group->add(far);
    struct Case {
        const char* what;
        ObjectPtr target;
        std::shared_ptr<FlxCamera> camera;
        bool over;
    } cases[] = {
        {"scrolled sprite, zoomed camera", world, zoomed, true},
        {"scrolled sprite, plain camera", world, plain, false},
        {"fixed sprite, zoomed camera", fixed, zoomed, true},
        {"group with no member under it", group, zoomed, false},
        {"nothing", nullptr, zoomed, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FlxG::mouse.overlaps(c.target, c.camera), c.over) << c.what;
    group->add(fixed);
    EXPECT_TRUE(FlxG::mouse.overlaps(group, zoomed)) << "a member is under it";

    // Without a camera: the cameras the object draws on.
    world->cameras = {plain};
    EXPECT_FALSE(FlxG::mouse.overlaps(world));
    // One camera in the list that shows the pointer over the object is enough.
    world->cameras = {plain, zoomed};
    EXPECT_TRUE(FlxG::mouse.overlaps(world));

    // By name, as the editors' scripts call it.
    Dynamic mouse = Reflect::getStatic("flixel.FlxG", "mouse");
    // The camera arrives as a plain object here and must still be recognised as one, or the zoom
    // would be ignored.
    EXPECT_TRUE(
        Reflect::callMethod(mouse, "overlaps", {Dynamic(ObjectPtr(fixed)), Dynamic(ObjectPtr(zoomed))})
            .asBool());
    EXPECT_FALSE(
        Reflect::callMethod(mouse, "overlaps", {Dynamic(ObjectPtr(world)), Dynamic(ObjectPtr(plain))})
            .asBool());
}

TEST_F(InputGame, TextAndEditingKeysForTextFields) {
    PlatformEvent text;
    text.type = PlatformEvent::Type::TextInput;
    text.text = "h\xC3\xA9";
    game->injectEvent(text);
    keyDown(FlxKey::BACKSPACE);
    // These are marked as repeats. They count as further edits, yet do not disturb the just
    // pressed state of the first one.
    key(PlatformEvent::Type::KeyDown, FlxKey::BACKSPACE, 0, true);
    key(PlatformEvent::Type::KeyDown, FlxKey::BACKSPACE, 0, true);
    keyDown(FlxKey::Q);
    frame();
    EXPECT_EQ(FlxG::keys.typedText, "h\xC3\xA9");
    EXPECT_EQ(FlxG::keys.editKeys,
              (std::vector<int>{FlxKey::BACKSPACE, FlxKey::BACKSPACE, FlxKey::BACKSPACE}))
        << "held editing keys repeat; other keys do not count";
    EXPECT_TRUE(FlxG::keys.justPressed.BACKSPACE);
    frame();
    // Both lists last one frame only. BACKSPACE is still held here, but without a new repeat event
    // it adds nothing.
    EXPECT_EQ(FlxG::keys.typedText, "");
    EXPECT_TRUE(FlxG::keys.editKeys.empty());
}
