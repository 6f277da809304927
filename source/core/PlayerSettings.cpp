/*
 * Creates the player slots on demand, ties keyboard and pads to them, and gives screens player
 * one's controls. init can run repeatedly, because it builds only absent slots and then binds the
 * pads present. player1Controls is the self-repairing way in: if the slot or its controls are
 * gone, it rebuilds them through init and puts the key table back. The state is static, and the
 * tables at the end let scripts read and replace it.
 */
#include "core/PlayerSettings.h"

#include "core/ClientPrefs.h"
#include "platform/app/FlxG.h"
#include "platform/input/GamepadManager.h"
#include "platform/util/Trace.h"

int PlayerSettings::numPlayers = 0;
int PlayerSettings::numAvatars = 0;
std::shared_ptr<PlayerSettings> PlayerSettings::player1;
std::shared_ptr<PlayerSettings> PlayerSettings::player2;
FlxSignal<std::shared_ptr<PlayerSettings>> PlayerSettings::onAvatarAdd;
FlxSignal<std::shared_ptr<PlayerSettings>> PlayerSettings::onAvatarRemove;

PlayerSettings::PlayerSettings(int id_, KeyboardScheme scheme)
    : id(id_), controls(std::make_shared<Controls>("player" + std::to_string(id_), scheme)) {}

void PlayerSettings::setKeyboardScheme(KeyboardScheme scheme) {
    controls->setKeyboardScheme(scheme);
}

namespace {

// The pad count and the slot list disagree when the first pad was unplugged and a later one stayed. That
// must not end the game from the title screen: the missing pad is skipped.
bool padPresent(int id) {
    if (FlxG::gamepads.getByID(id)) return true;
    trace("Unexpected null gamepad. id:", id);
    return false;
}

} // namespace

void PlayerSettings::init() {
    if (!player1) {
        player1 = std::make_shared<PlayerSettings>(0, KeyboardScheme::Solo());
        ++numPlayers;
    }
    int pads = FlxG::gamepads.numActiveGamepads();
    // The count alone is not enough: with pad 0 unplugged and pad 1 still connected, pads is 1 but
    // slot 0 is empty. The remaining pad is then bound to nobody.
    if (pads >= 1 && padPresent(0)) player1->controls->addDefaultGamepad(0);
    if (pads >= 2) {
        // Player two stays once created, even if a later call finds fewer than two pads.
        if (!player2) {
            player2 = std::make_shared<PlayerSettings>(1, KeyboardScheme::None());
            ++numPlayers;
        }
        if (padPresent(1)) player2->controls->addDefaultGamepad(1);
    }
}

std::shared_ptr<Controls> PlayerSettings::player1Controls() {
    if (!player1 || !player1->controls) {
        trace("no player one (reset by a script?): made again with the key table in force");
        // init builds player one only when the pointer is null, so a slot that merely lost its
        // controls must be dropped first.
        player1 = nullptr;
        init();
        // Removal comes before loading, since in the other order a key found in both tables could
        // end up unbound. init has already set player1, so a call back into this method from here
        // takes the plain return.
        ClientPrefs::removeControls(ClientPrefs::defaultKeys);
        ClientPrefs::loadControls(ClientPrefs::lastControls);
    }
    return player1->controls;
}

void PlayerSettings::reset() {
    player1 = nullptr;
    // Code still holding a shared pointer to an old slot or its controls keeps that object alive,
    // apart from the ones init makes next. numAvatars and the signals are left as they are.
    player2 = nullptr;
    numPlayers = 0;
}

// By name: every static and both instance fields. An object field keeps its object when given anything else,
// since screens read player one's controls unchecked.
#include "core/ControlsReflect.h"

namespace {

using Signal = FlxSignal<std::shared_ptr<PlayerSettings>>;

// The wrapper holds the address of a static signal, so scripts reach the live signal and the
// pointer stays valid.
Dynamic signalRef(Signal* s) {
    return Dynamic(ObjectPtr(std::make_shared<OpaqueRef<Signal>>([s] { return s; }, "Signal")));
}

// Copies the other signal's contents over the static one, leaving its address unchanged. Any other
// kind of value changes nothing and returns false.
bool storeSignal(Signal* s, const Dynamic& v) {
    auto other = ControlsReflect::opaque<Signal>(v);
    if (other) *s = *other;
    return other.has_value();
}

} // namespace

void reflectPlayerSettings() {
    REFLECT_CLASS(PlayerSettings, "PlayerSettings")
        .field("id", &PlayerSettings::id)
        .field("controls", &PlayerSettings::controls)
        .method("setKeyboardScheme",
                [](PlayerSettings& p, const std::vector<Dynamic>& a) {
                    // A missing argument is passed on as an empty value, and one that gives no
                    // scheme leaves the bindings alone.
                    if (auto s = ControlsReflect::scheme(a.empty() ? Dynamic() : a[0]))
                        p.setKeyboardScheme(*s);
                    return Dynamic();
                })
        .staticField("numPlayers", &PlayerSettings::numPlayers)
        .staticField("numAvatars", &PlayerSettings::numAvatars)
        .staticField("player1", &PlayerSettings::player1)
        .staticField("player2", &PlayerSettings::player2)
        .staticProperty(
            "onAvatarAdd", [] { return signalRef(&PlayerSettings::onAvatarAdd); },
            [](Dynamic v) { return storeSignal(&PlayerSettings::onAvatarAdd, v); })
        .staticProperty(
            "onAvatarRemove", [] { return signalRef(&PlayerSettings::onAvatarRemove); },
            [](Dynamic v) { return storeSignal(&PlayerSettings::onAvatarRemove, v); })
        .staticMethod("init", &PlayerSettings::init)
        .staticMethod("reset", &PlayerSettings::reset);
}
