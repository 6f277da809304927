// The mouse, the keyboard's per-key flags and the action sets the game's controls build on. Input states
// are the frame's readings: scripts may look but not press.
#include "platform/Registrations.h"
#include "platform/app/FlxG.h"
#include "platform/camera/FlxCamera.h"
#include "platform/input/FlxAction.h"
#include "platform/input/KeyboardManager.h"
#include "platform/input/MouseManager.h"
#include "platform/reflect/Builder.h"

// Takes the (name, code) pair that FLX_PHYSICAL_KEYS passes for each key and turns it into one
// more link of the builder chain. The code goes unused because the flag is reached by its field.
#define REFLECT_KEY_FLAG(name, code) .readOnly(#name, &FlxKeyList::name)

void reflectInput() {
    REFLECT_STRUCT(FlxKeyList, "flixel.input.keyboard.FlxKeyList")
        .readOnly("ANY", &FlxKeyList::ANY) FLX_PHYSICAL_KEYS(REFLECT_KEY_FLAG);

    // The lists are members that the manager refreshes in place, so their flags change with the
    // frame.
    REFLECT_STRUCT(KeyboardManager, "flixel.input.keyboard.FlxKeyboard")
        .readOnly("pressed", &KeyboardManager::pressed)
        .readOnly("justPressed", &KeyboardManager::justPressed)
        .readOnly("justReleased", &KeyboardManager::justReleased);

    // Of these fields only visible can be written; MouseManager::update() passes a change on to
    // the window.
    REFLECT_STRUCT(MouseManager, "flixel.input.mouse.FlxMouse")
        .readOnly("x", &MouseManager::x)
        .readOnly("y", &MouseManager::y)
        .readOnly("screenX", &MouseManager::screenX)
        .readOnly("screenY", &MouseManager::screenY)
        .field("visible", &MouseManager::visible)
        .readOnly("pressed", &MouseManager::pressed)
        .readOnly("justPressed", &MouseManager::justPressed)
        .readOnly("justReleased", &MouseManager::justReleased)
        .readOnly("wheel", &MouseManager::wheel)
        .method("overlaps", [](MouseManager& m, const std::vector<Dynamic>& args) -> Dynamic {
            // Both arguments may be left out: without a target the answer is false, and without a
            // camera the cameras the object draws on are tried.
            ObjectPtr target = args.empty() ? nullptr : args[0].objectPtr();
            auto camera = args.size() > 1 ? args[1].as<FlxCamera>() : nullptr;
            return Dynamic(m.overlaps(target, camera));
        });

    // Registered by address, so scripts read the same manager objects that the frame hooks update.
    REFLECT_CLASS(FlxG, "flixel.FlxG")
        .staticReadOnly("mouse", &FlxG::mouse)
        .staticReadOnly("keys", &FlxG::keys);

    // Unlike the input states, actions and sets can be created and filled in by scripts.
    REFLECT_CLASS(FlxActionDigital, "flixel.input.actions.FlxActionDigital")
        .field("name", &FlxActionDigital::name)
        .field("inputs", &FlxActionDigital::inputs)
        .instantiable();

    REFLECT_CLASS(FlxActionSet, "flixel.input.actions.FlxActionSet")
        .field("name", &FlxActionSet::name)
        .field("active", &FlxActionSet::active)
        .field("digitalActions", &FlxActionSet::digitalActions)
        .instantiable();
}
#undef REFLECT_KEY_FLAG
