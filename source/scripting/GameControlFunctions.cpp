// Functions that act on the running song directly: score counters, keys, characters, the camera, the mouse,
// the rating text, sounds, chart events, splashes, the countdown and speech-bubble dialogue. Names that
// match nothing fall to a default (the player, the game camera) or to false.
#include <cctype>

#include "core/Conductor.h"
#include "core/Paths.h"
#include "gameplay/PlayState.h"
#include "platform/app/FlxG.h"
#include "platform/camera/FlxCamera.h"
#include "platform/input/MouseManager.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/util/FileSystem.h"
#include "platform/util/Numbers.h"
#include "platform/util/SafePath.h"
#include "platform/util/StringTools.h"
#include "scripting/ScriptFunctionBodies.h"
#include "scripting/TembraLua.h"
#include "sprites/Character.h"

namespace {

// Works byte by byte. The cast to unsigned char is needed because std::tolower is undefined for
// negative values, which a signed char holds for non-ASCII bytes.
std::string lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

enum class Side { Player, Opponent, Girlfriend };

// Case is ignored, so "Dad" is the opponent; "bf", an empty name and a misspelt one all give the
// player.
Side sideOf(const std::string& name) {
    std::string n = lower(name);
    if (n == "dad") return Side::Opponent;
    if (n == "gf" || n == "girlfriend") return Side::Girlfriend;
    return Side::Player;
}

// The result is null when the slot it picks holds no character, so callers test it before use.
std::shared_ptr<Character> characterOf(PlayState& ps, const std::string& name) {
    switch (sideOf(name)) {
    case Side::Opponent:
        return ps.dad;
    case Side::Girlfriend:
        return ps.gf;
    default:
        return ps.boyfriend;
    }
}

// A counter change, then the rating recomputed (which a script may cancel).
template <typename Change> Dynamic counter(TembraLua& host, Change change) {
    // The lock keeps the gameplay screen alive while the change and the recomputation run; once
    // the screen is gone, the call does nothing.
    if (auto ps = host.lePlayState.lock()) {
        change(*ps);
        ps->RecalculateRating();
    }
    return Dynamic();
}

// The key names scripts use, read as player one's actions.
Dynamic key(TembraLua& host, const std::string& name, int column) {
    struct Row {
        const char* name;
        const char* actions[3]; // just pressed, held, released
    };
    // Names match exactly, in lower case. A null action means the name has no such state: "accept"
    // has only column 0, so keyPressed("accept"), which asks for column 1, gives false.
    static const Row rows[] = {
        {"left", {"NOTE_LEFT_P", "NOTE_LEFT", "NOTE_LEFT_R"}},
        {"down", {"NOTE_DOWN_P", "NOTE_DOWN", "NOTE_DOWN_R"}},
        {"up", {"NOTE_UP_P", "NOTE_UP", "NOTE_UP_R"}},
        {"right", {"NOTE_RIGHT_P", "NOTE_RIGHT", "NOTE_RIGHT_R"}},
        {"accept", {"ACCEPT", nullptr, nullptr}},
        {"back", {"BACK", nullptr, nullptr}},
        {"pause", {"PAUSE", nullptr, nullptr}},
        {"reset", {"RESET", nullptr, nullptr}},
    };
    auto ps = host.lePlayState.lock();
    if (!ps) return Dynamic(false);
    for (const auto& row : rows)
        if (name == row.name && row.actions[column]) return Dynamic(ps->getControl(row.actions[column]));
    return Dynamic(false);
}

std::shared_ptr<FlxCamera> cameraOf(PlayState& ps, const std::optional<std::string>& name) {
    // A missing name becomes an empty string, which matches neither test and so picks the game
    // camera.
    std::string n = lower(name.value_or(""));
    if (n == "camhud" || n == "hud") return ps.camHUD;
    if (n == "camother" || n == "other") return ps.camOther;
    return ps.camGame;
}

// Sets a side's base position on one axis and moves its living characters there, each shifted by
// its own positionArray entry. With value 100 on the vertical axis, a character whose
// positionArray is {0, 350} is put at y 450, and one with an empty array at 100.
void placeCharacters(PlayState& ps, const std::string& type, double value, bool vertical) {
    Side side = sideOf(type);
    // A reference, so the assignment below writes into the gameplay screen's own field. That
    // happens even when the group is null, and slotOf then reads the new value.
    double& slot = side == Side::Opponent     ? (vertical ? ps.DAD_Y : ps.DAD_X)
                   : side == Side::Girlfriend ? (vertical ? ps.GF_Y : ps.GF_X)
                                              : (vertical ? ps.BF_Y : ps.BF_X);
    slot = value;
    auto place = [&](const auto& group) {
        if (!group) return;
        group->forEachAlive([&](const auto& c) {
            size_t item = vertical ? 1 : 0;
            double offset = item < c->positionArray.size() ? c->positionArray[item] : 0;
            if (vertical)
                c->setY(offset + value);
            else
                c->setX(offset + value);
        });
    };
    if (side == Side::Opponent)
        place(ps.dadGroup);
    else if (side == Side::Girlfriend)
        place(ps.gfGroup);
    else
        place(ps.boyfriendGroup);
}

// Gives the side's base position, without the positionArray offset that placeCharacters adds:
// after setCharacterY("dad", 100), getCharacterY("dad") gives 100 wherever the character itself
// stands.
double slotOf(PlayState& ps, const std::string& type, bool vertical) {
    switch (sideOf(type)) {
    case Side::Opponent:
        return vertical ? ps.DAD_Y : ps.DAD_X;
    case Side::Girlfriend:
        return vertical ? ps.GF_Y : ps.GF_X;
    default:
        return vertical ? ps.BF_Y : ps.BF_X;
    }
}

} // namespace

namespace ScriptBodies {

// Capturing by reference works because counter runs the lambda before it returns.
SCRIPT_BODY(addScore) {
    return counter(host, [&](PlayState& ps) { ps.songScore = saturatingAdd(ps.songScore, args.integer(0)); });
}
SCRIPT_BODY(addMisses) {
    return counter(host,
                   [&](PlayState& ps) { ps.songMisses = saturatingAdd(ps.songMisses, args.integer(0)); });
}
SCRIPT_BODY(addHits) {
    return counter(host, [&](PlayState& ps) { ps.songHits = saturatingAdd(ps.songHits, args.integer(0)); });
}
SCRIPT_BODY(setScore) {
    return counter(host, [&](PlayState& ps) { ps.songScore = args.integer(0); });
}
SCRIPT_BODY(setMisses) {
    return counter(host, [&](PlayState& ps) { ps.songMisses = args.integer(0); });
}
SCRIPT_BODY(setHits) {
    return counter(host, [&](PlayState& ps) { ps.songHits = args.integer(0); });
}

// The cast keeps the 32 bits but reads them as signed: 0xFFFF0000 becomes -65536.
SCRIPT_BODY(getColorFromHex) {
    return Dynamic(static_cast<int32_t>(TembraLua::parseColor(args.text(0))));
}

// The last argument is the column of the actions table: 0 just pressed, 1 held, 2 released.
SCRIPT_BODY(keyJustPressed) {
    return key(host, args.text(0), 0);
}
SCRIPT_BODY(keyPressed) {
    return key(host, args.text(0), 1);
}
SCRIPT_BODY(keyReleased) {
    return key(host, args.text(0), 2);
}

SCRIPT_BODY(addCharacterToList) {
    if (auto ps = host.lePlayState.lock()) {
        Side side = sideOf(args.text(1));
        // Character types as numbers: 1 opponent, 2 girlfriend, 0 player, the last also for
        // unknown names.
        ps->addCharacterToList(args.text(0), side == Side::Opponent ? 1 : side == Side::Girlfriend ? 2 : 0);
    }
    return Dynamic();
}

SCRIPT_BODY(triggerEvent) {
    if (auto ps = host.lePlayState.lock())
        ps->triggerEventNote(args.text(0), args.string(1), args.string(2), Dynamic(true));
    return Dynamic();
}

// Needs no gameplay screen, and the number passed with the sound is 1 when the script gives none.
SCRIPT_BODY(playSound) {
    FlxG::sound.play(Paths::sound(args.text(0)), args.number(1, 1));
    return Dynamic();
}

SCRIPT_BODY(startCountdown) {
    if (auto ps = host.lePlayState.lock()) ps->startCountdown();
    return Dynamic();
}

SCRIPT_BODY(getSongPosition) {
    return Dynamic(Conductor::songPosition);
}

SCRIPT_BODY(getCharacterX) {
    auto ps = host.lePlayState.lock();
    return ps ? Dynamic(slotOf(*ps, args.text(0), false)) : Dynamic(0.0);
}
SCRIPT_BODY(setCharacterX) {
    if (auto ps = host.lePlayState.lock()) placeCharacters(*ps, args.text(0), args.number(1), false);
    return Dynamic();
}
SCRIPT_BODY(getCharacterY) {
    auto ps = host.lePlayState.lock();
    return ps ? Dynamic(slotOf(*ps, args.text(0), true)) : Dynamic(0.0);
}
SCRIPT_BODY(setCharacterY) {
    if (auto ps = host.lePlayState.lock()) placeCharacters(*ps, args.text(0), args.number(1), true);
    return Dynamic();
}

SCRIPT_BODY(cameraSetTarget) {
    // An exact comparison, without sideOf's lowering: "dad" passes true and other spellings, "Dad"
    // included, pass false.
    if (auto ps = host.lePlayState.lock()) ps->moveCamera(args.text(0) == "dad");
    return Dynamic();
}

SCRIPT_BODY(setRatingPercent) {
    // Written straight to the field, without the recomputation that counter does.
    if (auto ps = host.lePlayState.lock()) ps->ratingPercent = args.number(0);
    return Dynamic();
}
SCRIPT_BODY(setRatingString) {
    // Read with string, not text, so that a missing argument is stored as no value.
    if (auto ps = host.lePlayState.lock()) ps->ratingString = args.string(0);
    return Dynamic();
}

SCRIPT_BODY(getMouseX) {
    auto ps = host.lePlayState.lock();
    if (!ps) return Dynamic(0.0);
    return Dynamic(FlxG::mouse.getScreenPosition(cameraOf(*ps, args.string(0))).x);
}
SCRIPT_BODY(getMouseY) {
    auto ps = host.lePlayState.lock();
    if (!ps) return Dynamic(0.0);
    return Dynamic(FlxG::mouse.getScreenPosition(cameraOf(*ps, args.string(0))).y);
}

SCRIPT_BODY(spawnNoteSplashes) {
    if (auto ps = host.lePlayState.lock())
        ps->spawnNoteSplash(args.number(0), args.number(1), args.integer(2), args.integer(3));
    return Dynamic();
}

SCRIPT_BODY(characterPlayAnim) {
    auto ps = host.lePlayState.lock();
    auto c = ps ? characterOf(*ps, args.text(0)) : nullptr;
    std::string anim = args.text(1);
    // An animation without an entry in animOffsets is skipped, so a wrong name leaves the
    // character as it was.
    if (c && c->animOffsets.count(anim)) c->playAnim(anim, args.flag(2));
    return Dynamic();
}

SCRIPT_BODY(characterDance) {
    auto ps = host.lePlayState.lock();
    if (auto c = ps ? characterOf(*ps, args.text(0)) : nullptr) c->dance();
    return Dynamic();
}

SCRIPT_BODY(startDialogue) {
    auto ps = host.lePlayState.lock();
    // Only the mods folder holds these files, and the name may not lead out of it.
    SafePath file("mods/data", args.text(0), ".txt");
    // A path that SafePath rejects is caught before the file system is asked about it.
    if (!ps || !file || !FileSystem::exists(file.path())) return Dynamic();
    std::vector<Dynamic> lines;
    // The whole text is trimmed before the split so that a newline at the end adds no empty last
    // line.
    for (const std::string& line : StringTools::split(StringTools::trim(File::getContent(file.path())), "\n"))
        lines.emplace_back(StringTools::trim(line));
    // A missing second argument is passed on as null, not as an empty string.
    ps->dialogueIntro(Dynamic::arrayOf(std::move(lines)),
                      args.string(1) ? Dynamic(*args.string(1)) : Dynamic());
    return Dynamic();
}

} // namespace ScriptBodies
