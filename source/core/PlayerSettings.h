#pragma once
// The players: at most two slots, each with its own action set. Player one has the keyboard and the first
// pad; player two exists only once two pads are connected and has the second pad alone.
#include <memory>

#include "core/Controls.h"
#include "platform/input/FlxSignal.h"
#include "platform/util/Object.h"

class PlayerSettings : public Object {
public:
    PlayerSettings(int id, KeyboardScheme scheme);
    const char* className() const override { return "PlayerSettings"; }

    int id;
    // Named "player" followed by the id.
    std::shared_ptr<Controls> controls;

    // Clears the set's keyboard inputs, then binds the scheme's table.
    void setKeyboardScheme(KeyboardScheme scheme);

    // Slots created since start or since the last reset.
    static int numPlayers;
    static int numAvatars;
    static std::shared_ptr<PlayerSettings> player1;
    static std::shared_ptr<PlayerSettings> player2;
    static FlxSignal<std::shared_ptr<PlayerSettings>> onAvatarAdd;
    static FlxSignal<std::shared_ptr<PlayerSettings>> onAvatarRemove;

    // Creates the missing slots, then binds the default buttons of the connected pads again, beside what
    // earlier calls bound. A counted pad missing from its slot (the first of two unplugged) is skipped with
    // a trace line rather than ending the game.
    static void init();
    // Drops both slots; the next init builds new ones.
    static void reset();
    // Player one's action set, never null: screens read it unchecked, so after a reset (a script can call it
    // by name) player one is made again with the key table in force.
    static std::shared_ptr<Controls> player1Controls();
};

// The by-name tables of this file's classes; called from registerCore().
void reflectPlayerSettings();
