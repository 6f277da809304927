// What scripts reach of input: action sets, actions and their inputs, and FlxG's keyboard and mouse.
#include "platform/app/FlxG.h"
#include "platform/input/FlxAction.h"
#include "platform/input/KeyboardManager.h"
#include "platform/input/MouseManager.h"
#include "platform/reflect/Builder.h"

namespace {

// The keyboard and mouse are process-wide managers, not objects; scripts reach them through these views.
class KeyListView : public Object {
public:
    explicit KeyListView(int status) : status(status) {}
    const char* className() const override { return "flixel.input.keyboard.FlxKeyList"; }
    const int status;
};

class KeyboardView : public Object {
public:
    const char* className() const override { return "flixel.input.keyboard.FlxKeyboard"; }
    std::shared_ptr<KeyListView> pressed = std::make_shared<KeyListView>(FlxInputState::PRESSED);
    std::shared_ptr<KeyListView> justPressed = std::make_shared<KeyListView>(FlxInputState::JUST_PRESSED);
    std::shared_ptr<KeyListView> justReleased = std::make_shared<KeyListView>(FlxInputState::JUST_RELEASED);
};

class MouseView : public Object {
public:
    const char* className() const override { return "flixel.input.mouse.FlxMouse"; }
};

std::shared_ptr<KeyboardView> keyboardView() {
    static auto view = std::make_shared<KeyboardView>();
    return view;
}

std::shared_ptr<MouseView> mouseView() {
    static auto view = std::make_shared<MouseView>();
    return view;
}

std::vector<int> codesOf(const Dynamic& v) {
    std::vector<int> codes;
    for (size_t i = 0; i < v.size(); ++i)
        codes.push_back(Conv::toInt(v.at(i)));
    return codes;
}

// A missing pad id means every pad.
int padIdArg(const std::vector<Dynamic>& args, size_t i) {
    return i < args.size() && !args[i].isNull() ? Conv::toInt(args[i]) : -1;
}

} // namespace

REFLECT_CLASS(FlxActionInput, "flixel.input.actions.FlxActionInput")
    .readOnly("device", &FlxActionInput::device)
    .field("deviceID", &FlxActionInput::deviceID)
    .field("inputID", &FlxActionInput::inputID)
    .field("trigger", &FlxActionInput::trigger)
    .readOnly("destroyed", &FlxActionInput::destroyed)
    .method("destroy", &FlxActionInput::destroy);

REFLECT_CLASS(FlxActionDigital, "flixel.input.actions.FlxActionDigital")
    .field("name", &FlxActionDigital::name)
    .field("inputs", &FlxActionDigital::inputs)
    .method("check", &FlxActionDigital::check)
    .method("addKey",
            [](FlxActionDigital& a, const std::vector<Dynamic>& args) {
                a.addKey(args.size() > 0 ? Conv::toInt(args[0]) : -1,
                         args.size() > 1 ? Conv::toInt(args[1]) : 0);
                return Dynamic();
            })
    .method("addGamepad",
            [](FlxActionDigital& a, const std::vector<Dynamic>& args) {
                a.addGamepad(args.size() > 0 ? Conv::toInt(args[0]) : -1,
                             args.size() > 1 ? Conv::toInt(args[1]) : 0, padIdArg(args, 2));
                return Dynamic();
            })
    .method("remove",
            [](FlxActionDigital& a, const std::vector<Dynamic>& args) {
                if (!args.empty())
                    a.remove(args[0].as<FlxActionInput>(),
                             args.size() < 2 || args[1].isNull() || Conv::toBool(args[1]));
                return Dynamic();
            })
    .method("removeAll", [](FlxActionDigital& a, const std::vector<Dynamic>&) {
        a.removeAll();
        return Dynamic();
    });

REFLECT_CLASS(FlxActionSet, "flixel.input.actions.FlxActionSet")
    .field("name", &FlxActionSet::name)
    .field("active", &FlxActionSet::active)
    .field("digitalActions", &FlxActionSet::digitalActions)
    .method("update", &FlxActionSet::update);

#define INPUT_REFLECT_KEY(name, code)                                                                        \
    .readOnly(#name, [](KeyListView& l) { return FlxG::keys.checkStatus(code, l.status); })
REFLECT_CLASS(KeyListView, "flixel.input.keyboard.FlxKeyList").readOnly("ANY", [](KeyListView& l) {
    return FlxG::keys.checkStatus(FlxKey::ANY, l.status);
}) FLX_PHYSICAL_KEYS(INPUT_REFLECT_KEY);
#undef INPUT_REFLECT_KEY

REFLECT_CLASS(KeyboardView, "flixel.input.keyboard.FlxKeyboard")
    .readOnly("pressed", &KeyboardView::pressed)
    .readOnly("justPressed", &KeyboardView::justPressed)
    .readOnly("justReleased", &KeyboardView::justReleased)
    .method("firstPressed",
            [](KeyboardView&, const std::vector<Dynamic>&) { return Dynamic(FlxG::keys.firstPressed()); })
    .method("firstJustPressed",
            [](KeyboardView&, const std::vector<Dynamic>&) { return Dynamic(FlxG::keys.firstJustPressed()); })
    .method("firstJustReleased",
            [](KeyboardView&, const std::vector<Dynamic>&) {
                return Dynamic(FlxG::keys.firstJustReleased());
            })
    .method("checkStatus",
            [](KeyboardView&, const std::vector<Dynamic>& args) {
                return Dynamic(args.size() >= 2 &&
                               FlxG::keys.checkStatus(Conv::toInt(args[0]), Conv::toInt(args[1])));
            })
    .method("anyPressed",
            [](KeyboardView&, const std::vector<Dynamic>& args) {
                return Dynamic(!args.empty() && FlxG::keys.anyPressed(codesOf(args[0])));
            })
    .method("anyJustPressed",
            [](KeyboardView&, const std::vector<Dynamic>& args) {
                return Dynamic(!args.empty() && FlxG::keys.anyJustPressed(codesOf(args[0])));
            })
    .method("anyJustReleased", [](KeyboardView&, const std::vector<Dynamic>& args) {
        return Dynamic(!args.empty() && FlxG::keys.anyJustReleased(codesOf(args[0])));
    });

REFLECT_CLASS(MouseView, "flixel.input.mouse.FlxMouse")
    .readOnly("x", [](MouseView&) { return FlxG::mouse.x; })
    .readOnly("y", [](MouseView&) { return FlxG::mouse.y; })
    .readOnly("screenX", [](MouseView&) { return FlxG::mouse.screenX; })
    .readOnly("screenY", [](MouseView&) { return FlxG::mouse.screenY; })
    .property(
        "visible", [](MouseView&) { return FlxG::mouse.visible; },
        [](MouseView&, bool v) { FlxG::mouse.visible = v; })
    .readOnly("pressed", [](MouseView&) { return FlxG::mouse.pressed; })
    .readOnly("justPressed", [](MouseView&) { return FlxG::mouse.justPressed; })
    .readOnly("justReleased", [](MouseView&) { return FlxG::mouse.justReleased; })
    .readOnly("wheel", [](MouseView&) { return FlxG::mouse.wheel; });

REFLECT_CLASS(FlxG, "flixel.FlxG").staticReadOnly("keys", &keyboardView).staticReadOnly("mouse", &mouseView);
