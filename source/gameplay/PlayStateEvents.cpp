// Chart events: each built-in name's effect, then the scripts hear of the event.
#include <cmath>

#include "core/ClientPrefs.h"
#include "gameplay/EventValues.h"
#include "gameplay/PlayState.h"
#include "platform/app/FlxG.h"
#include "platform/camera/FlxCamera.h"
#include "platform/util/Trace.h"
#include "sprites/Character.h"
#include "sprites/HealthIcon.h"

namespace {
// Searching backwards from position 0 can only match at the very start, so the rest of the string
// is not scanned. "gf-alt" matches "gf", and so does "gf" itself.
bool startsWith(const std::string& s, const char* p) {
    return s.rfind(p, 0) == 0;
}
} // namespace

// 1 the player character, 2 the girlfriend, anything else the opponent.
static std::shared_ptr<Character> eventCharacter(PlayState& ps, std::optional<int32_t> who) {
    // A value that did not parse falls to 0 and so to the opponent. The result can be null, which
    // the callers test.
    switch (who.value_or(0)) {
    case 1:
        return ps.boyfriend;
    case 2:
        return ps.gf;
    default:
        return ps.dad;
    }
}

// Swaps the character in a slot. The slots are 0 player, 1 opponent, 2 girlfriend, a different
// numbering from eventCharacter. Characters stay in a map by name, and the outgoing one is only
// hidden, so a later swap back reuses it.
static void changeCharacter(PlayState& ps, int32_t slot, const std::string& name) {
    switch (slot) {
    case 0: {
        if (ps.boyfriend && ps.boyfriend->curCharacter == name) return;
        if (!ps.boyfriendMap.count(name)) ps.addCharacterToList(name, 0);
        // If the name is still missing after the attempt to add it, operator[] stores a null
        // entry. The current character then stays, and a later event with that name skips loading
        // and returns here too.
        auto next = ps.boyfriendMap[name];
        if (!next) return;
        if (ps.boyfriend) ps.boyfriend->visible = false;
        ps.boyfriend = next;
        ps.boyfriend->visible = true;
        if (ps.iconP1) ps.iconP1->changeIcon(ps.boyfriend->healthIcon);
        break;
    }
    case 1: {
        if (ps.dad && ps.dad->curCharacter == name) return;
        if (!ps.dadMap.count(name)) ps.addCharacterToList(name, 1);
        auto next = ps.dadMap[name];
        if (!next) return;
        // Read before dad is replaced. Going from a "gf" opponent to another shows the girlfriend
        // again, and the reverse hides her; a swap between two other opponents leaves her
        // visibility as it was.
        bool wasGf = ps.dad && startsWith(ps.dad->curCharacter, "gf");
        if (ps.dad) ps.dad->visible = false;
        ps.dad = next;
        if (ps.gf) {
            if (startsWith(ps.dad->curCharacter, "gf"))
                ps.gf->visible = false;
            else if (wasGf)
                ps.gf->visible = true;
        }
        ps.dad->visible = true;
        if (ps.iconP2) ps.iconP2->changeIcon(ps.dad->healthIcon);
        break;
    }
    case 2: {
        if (ps.gf && ps.gf->curCharacter == name) return;
        if (!ps.gfMap.count(name)) ps.addCharacterToList(name, 2);
        auto next = ps.gfMap[name];
        if (!next) return;
        // The newcomer inherits the visibility, so a girlfriend hidden because the opponent stands
        // in for her does not appear through a swap.
        bool shown = ps.gf ? ps.gf->visible : true;
        if (ps.gf) ps.gf->visible = false;
        ps.gf = next;
        ps.gf->visible = shown;
        break;
    }
    default:
        break;
    }
}

// Missing values act as empty text for the built-in effects but reach the scripts as null, so a
// script can tell the two apart. A name that matches no branch has no effect here and still goes
// to the scripts.
void PlayState::triggerEventNote(const std::string& eventName, const std::optional<std::string>& nullable1,
                                 const std::optional<std::string>& nullable2, const Dynamic& fromScript) {
    using namespace EventValues;
    const std::string value1 = nullable1.value_or(""), value2 = nullable2.value_or("");
    if (eventName == "Add Camera Zoom") {
        // The limit is tested before the addition, so one event can pass it: 1.34 plus the default
        // 0.015 gives 1.355, and the next event is then ignored. The HUD zoom depends on the same
        // test of the game camera.
        if (ClientPrefs::camZooms && FlxG::camera && FlxG::camera->zoom < 1.35) {
            double game = number(value1), hud = number(value2);
            FlxG::camera->zoom += std::isnan(game) ? 0.015 : game;
            if (camHUD) camHUD->zoom += std::isnan(hud) ? 0.03 : hud;
        }
    } else if (eventName == "Alt Idle Animation") {
        if (auto c = eventCharacter(*this, integer(value1))) {
            c->idleSuffix = value2;
            c->recalculateDanceIdle();
        }
    } else if (eventName == "Viruvez Lights") {
        // No stage of this game has the lights.
    } else if (eventName == "Camera Follow Pos") {
        double x = number(value1), y = number(value2);
        isCameraOnForcedPos = false;
        // One readable coordinate is enough to force the position, the other becoming 0: 400 with
        // an unreadable y gives (400, 0). With neither readable the forced position is released.
        if (!std::isnan(x) || !std::isnan(y)) {
            camFollow.x = std::isnan(x) ? 0 : x;
            camFollow.y = std::isnan(y) ? 0 : y;
            isCameraOnForcedPos = true;
        }
    } else if (eventName == "Change Character") {
        changeCharacter(*this, integer(value1).value_or(0), value2);
    } else if (eventName == "Hey!") {
        // 0 or unreadable text makes both react, 1 only the player, and other numbers only the
        // girlfriend.
        int32_t who = integer(value1).value_or(0);
        double duration = number(value2);
        // NaN compares false with everything, so it needs its own test beside the one for zero and
        // below.
        if (std::isnan(duration) || duration <= 0) duration = 0.6;
        if (who != 0) {
            auto cheer = dad && dad->curCharacter == "gf" ? dad : gf;
            if (cheer) {
                cheer->playAnim("cheer", true);
                cheer->specialAnim = true;
                cheer->heyTimer = duration;
            }
        }
        if (who != 1 && boyfriend) {
            boyfriend->playAnim("hey", true);
            boyfriend->specialAnim = true;
            boyfriend->heyTimer = duration;
        }
    } else if (eventName == "Play Animation") {
        trace("Anim to play: ", nullable1 ? value1.c_str() : nullptr);
        // The character is in the second value here, where "Alt Idle Animation" has it in the
        // first.
        if (auto c = eventCharacter(*this, integer(value2))) {
            c->playAnim(value1, true);
            c->specialAnim = true;
        }
    } else if (eventName == "Screen Shake") {
        // The arrays pair up by index: the first value shakes the game camera, the second the HUD.
        const std::shared_ptr<FlxCamera> cams[2] = {FlxG::camera, camHUD};
        const std::string* values[2] = {&value1, &value2};
        for (int i = 0; i < 2; ++i) {
            Shake s = shake(*values[i]);
            if (s.shakes() && cams[i]) cams[i]->shake(s.intensity, s.duration);
        }
    } else if (eventName == "Set GF Speed") {
        // Kept as written (scripts read it back); the dances treat anything below 1 as 1.
        gfSpeed = integer(value1).value_or(1);
    } else if (eventName == "Trigger BG Ghouls") {
        // No stage of this game has the ghouls.
    }

    // An event flagged as coming from a script is not sent back to the scripts, so onEvent does
    // not answer its own trigger.
    if (!fromScript.asBool())
        callOnLuas("onEvent", {eventName, nullable1 ? Dynamic(value1) : Dynamic(),
                               nullable2 ? Dynamic(value2) : Dynamic()});
}
