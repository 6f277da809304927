// Receptors and note splashes.
#include <cmath>

#include "core/ClientPrefs.h"
#include "core/Paths.h"
#include "gameplay/Note.h"
#include "gameplay/NoteSplash.h"
#include "gameplay/PlayState.h"
#include "gameplay/StrumNote.h"
#include "platform/app/FlxG.h"
#include "platform/tween/FlxEase.h"
#include "platform/tween/FlxTween.h"
#include "platform/util/Numbers.h"

namespace {
// Both tables are in lane order, so lane 2 gives "arrowUP" for the resting receptor and "up press"
// or "up confirm" for the other prefixes.
const char* const LANE_DIRS[4] = {"left", "down", "up", "right"};
const char* const LANE_ARROWS[4] = {"arrowLEFT", "arrowDOWN", "arrowUP", "arrowRIGHT"};

// A skin name shorter than two characters counts as not set: "" and "x" both give the default.
std::string receptorSkin() {
    Dynamic skin = PlayState::SONG.get("arrowSkin");
    if (skin.isString() && skin.asString().size() >= 2) return skin.asString();
    return "NOTE_assets";
}
} // namespace

// Lanes are added in order, so a receptor's index in its side's group is its lane, as strumOf()
// expects. strumLineNotes takes both sides in call order, and updateNote() lights the opponent's
// receptors at indices 0 to 3, so player 0 must be generated before player 1.
void PlayState::generateStaticArrows(int32_t player) {
    const bool pixel = curStage == "school" || curStage == "schoolEvil";
    for (int i = 0; i < 4; ++i) {
        auto r = std::make_shared<StrumNote>(ClientPrefs::middleScroll ? STRUM_X_MIDDLESCROLL : STRUM_X,
                                             strumLine->y, i);
        if (pixel) {
            auto img = Paths::image("weeb/pixelUI/NOTE_assets");
            // Loaded whole first to learn the sheet's size, then again cut into 4 columns and 5
            // rows: a 68 by 85 sheet gives 17 by 17 frames.
            r->loadGraphic(img);
            r->width /= 4;
            r->height /= 5;
            r->loadGraphic(img, true, static_cast<int>(std::floor(r->width)),
                           static_cast<int>(std::floor(r->height)));
            r->animation.add("green", {6});
            r->animation.add("red", {7});
            r->animation.add("blue", {5});
            r->animation.add("purplel", {4});
            r->setGraphicSize(stdInt(r->width * daPixelZoom));
            r->updateHitbox();
            r->antialiasing = false;
            r->x += Note::swagWidth * i;
            // Frames count along the rows, so a lane keeps to its own column. Lane 2 rests on
            // frame 2, is pressed on 6 and 10, and confirms on 14 and 18.
            r->animation.add("static", {i});
            r->animation.add("pressed", {4 + i, 8 + i}, 12, false);
            r->animation.add("confirm", {12 + i, 16 + i}, i == 2 ? 12 : 24, false);
        } else {
            r->setFrames(Paths::getSparrowAtlas(receptorSkin()));
            r->animation.addByPrefix("green", "arrowUP");
            r->animation.addByPrefix("blue", "arrowDOWN");
            r->animation.addByPrefix("purple", "arrowLEFT");
            r->animation.addByPrefix("red", "arrowRIGHT");
            r->antialiasing = ClientPrefs::globalAntialiasing;
            r->setGraphicSize(stdInt(r->width * 0.7));
            r->x += Note::swagWidth * i;
            r->animation.addByPrefix("static", LANE_ARROWS[i]);
            r->animation.addByPrefix("pressed", std::string(LANE_DIRS[i]) + " press", 24, false);
            r->animation.addByPrefix("confirm", std::string(LANE_DIRS[i]) + " confirm", 24, false);
        }
        r->updateHitbox();
        r->setScrollFactor(0, 0);
        // Outside story mode the receptors drop in from 10 pixels higher while fading up. The
        // target is taken after the shift, so they end on the strum line; the lanes start at 0.5,
        // 0.7, 0.9 and 1.1 seconds.
        if (!isStoryMode) {
            r->y -= 10;
            r->setAlpha(0);
            FlxTween::tween<StrumNote>(
                r,
                {{&StrumNote::y, r->y + 10},
                 {[](StrumNote& s) { return s.alpha; }, [](StrumNote& s, double v) { s.setAlpha(v); }, 1.0}},
                1, {.ease = FlxEase::circOut, .startDelay = 0.5 + 0.2 * i});
        }
        r->ID = i;
        (player == 1 ? playerStrums : opponentStrums)->add(r);
        r->playAnim("static");
        r->x += 50;
        // Side 1 moves half a screen to the right: 640 pixels on a 1280 wide screen, on top of the
        // 50 above.
        r->x += FlxG::width / 2.0 * player;
        strumLineNotes->add(r);
    }
}

// Null for a missing group or a lane outside it, so callers must test the result.
std::shared_ptr<StrumNote> PlayState::strumOf(bool player, int32_t lane) const {
    const auto& group = player ? playerStrums : opponentStrums;
    if (!group || lane < 0 || lane >= group->length()) return nullptr;
    return group->members[static_cast<size_t>(lane)];
}

void PlayState::spawnNoteSplash(double x, double y, int32_t data, int32_t type) {
    // When the group has no splash to reuse, one set aside by reserveHitEffects() is taken first,
    // and a new one is made after those run out.
    auto splash = grpNoteSplashes->recycle([this] {
        if (spareSplashes_.empty()) return std::make_shared<NoteSplash>();
        auto spare = std::move(spareSplashes_.back());
        spareSplashes_.pop_back();
        return spare;
    });
    splash->setupNoteSplash(x, y, data, type);
    grpNoteSplashes->add(splash);
}

void PlayState::spawnNoteSplashOnNote(const std::shared_ptr<Note>& note) {
    if (!ClientPrefs::noteSplashes || !note) return;
    if (auto r = strumOf(true, note->noteData)) spawnNoteSplash(r->x, r->y, note->noteData, note->noteType());
}

void PlayState::StrumPlayAnim(bool isOpponent, int32_t index, double time) {
    std::shared_ptr<StrumNote> r;
    if (isOpponent) {
        // The opponent's index runs over both sides' receptors, while the player's index below is
        // a lane within the player's own group.
        if (strumLineNotes && index >= 0 && index < strumLineNotes->length())
            r = strumLineNotes->members[static_cast<size_t>(index)];
    } else {
        r = strumOf(true, index);
    }
    if (!r) return;
    r->playAnim("confirm", true);
    r->resetAnim = time;
}
