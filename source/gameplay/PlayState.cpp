/*
 * Gives the gameplay screen's own statics their starting values and publishes them, together with
 * those inherited from GameState, in a table that scripts reach by name. Most entries bind a
 * variable directly. The saved camera point is an optional value with no object of its own, so a
 * pair of helper functions turns it into a script value and back. Being static, all of these
 * outlive a single screen, so what one song leaves in them is there for the next.
 */
#include "gameplay/PlayState.h"

#include "gameplay/Note.h"
#include "gameplay/NoteSplash.h"
#include "gameplay/ScriptHost.h"
#include "gameplay/StrumNote.h"
#include "platform/display/FlxSprite.h"
#include "platform/sound/FlxSound.h"
#include "platform/text/FlxBar.h"
#include "platform/text/FlxText.h"
#include "platform/tween/FlxTimer.h"
#include "platform/tween/FlxTween.h"
#include "sprites/AttachedSprite.h"
#include "sprites/BGSprite.h"
#include "sprites/BackgroundGirls.h"
#include "sprites/Character.h"
#include "sprites/DialogueBox.h"
#include "sprites/HealthIcon.h"
#include "sprites/WiggleEffect.h"

#include "platform/reflect/Builder.h"
#include "platform/reflect/Refs.h"

int32_t PlayState::STRUM_X = 42;
int32_t PlayState::STRUM_X_MIDDLESCROLL = -278;
// Rows run from the lowest bound to the highest, and the last two share the bound 1, so row order
// is what tells them apart.
Dynamic PlayState::ratingStuff = Dynamic::array({
    Dynamic::array({"Worst host ever!", 0.2}),
    Dynamic::array({"Try again", 0.4}),
    Dynamic::array({"Dissappointing...", 0.5}),
    Dynamic::array({"Bad", 0.6}),
    Dynamic::array({"Good Enough", 0.69}),
    Dynamic::array({"Bloody!", 0.7}),
    Dynamic::array({"GREAT!", 0.8}),
    Dynamic::array({"EVIL", 0.9}),
    Dynamic::array({"MONSTER", 1}),
    Dynamic::array({"OVERPOWER!!", 1}),
});
std::string PlayState::curStage = "";
std::string PlayState::displaySongName = "";
std::optional<FlxPoint> PlayState::prevCamFollow;
std::shared_ptr<FlxObject> PlayState::prevCamFollowPos;

PlayState::PlayState() : wiggleShit(std::make_shared<WiggleEffect>()) {}

PlayState::~PlayState() = default;

namespace {
// The point is a value here; scripts see it live while it is set, and may clear it or store another point.
Dynamic readPrevCamFollow() {
    if (!PlayState::prevCamFollow) return Dynamic();
    // The reference holds a lookup, not an address. Each use asks the optional again, so a
    // reference that a script kept finds null after a reset and the new point after a later write.
    return Dynamic(ObjectPtr(std::make_shared<StructRef<FlxPoint>>(
        [] { return PlayState::prevCamFollow ? &*PlayState::prevCamFollow : nullptr; })));
}
// Returns false for a value it can't use and leaves the stored point as it was; null is accepted
// and clears it.
bool writePrevCamFollow(Dynamic v) {
    if (v.isNull()) {
        PlayState::prevCamFollow.reset();
        return true;
    }
    auto* ref = dynamic_cast<StructRefBase*>(v.objectPtr().get());
    // The type must match before the cast below, because target() carries no type. It is null when
    // the point behind the reference has since been cleared.
    if (!ref || ref->type != typeid(FlxPoint) || !ref->target()) return false;
    // Copies the point, so later changes to the script's own point don't reach the stored one.
    PlayState::prevCamFollow = *static_cast<FlxPoint*>(ref->target());
    return true;
}
} // namespace

// A ratingStuff write that is not an array stores null instead of being refused.
void reflectPlayStateStatics() {
    REFLECT_CLASS(PlayState, "PlayState", MusicBeatState)
        .staticField("STRUM_X", &PlayState::STRUM_X)
        .staticField("STRUM_X_MIDDLESCROLL", &PlayState::STRUM_X_MIDDLESCROLL)
        .staticProperty(
            "ratingStuff", [] { return PlayState::ratingStuff; },
            [](Dynamic v) { PlayState::ratingStuff = v.isArray() ? v : Dynamic(); })
        .staticField("SONG", &PlayState::SONG)
        .staticField("isStoryMode", &PlayState::isStoryMode)
        .staticField("storyWeek", &PlayState::storyWeek)
        .staticField("storyPlaylist", &PlayState::storyPlaylist)
        .staticField("storyDifficulty", &PlayState::storyDifficulty)
        .staticField("practiceMode", &PlayState::practiceMode)
        .staticField("usedPractice", &PlayState::usedPractice)
        .staticField("changedDifficulty", &PlayState::changedDifficulty)
        .staticField("cpuControlled", &PlayState::cpuControlled)
        .staticField("campaignScore", &PlayState::campaignScore)
        .staticField("campaignMisses", &PlayState::campaignMisses)
        .staticField("seenCutscene", &PlayState::seenCutscene)
        .staticField("deathCounter", &PlayState::deathCounter)
        .staticField("daPixelZoom", &PlayState::daPixelZoom)
        .staticField("curStage", &PlayState::curStage)
        .staticField("displaySongName", &PlayState::displaySongName)
        .staticProperty("prevCamFollow", &readPrevCamFollow, &writePrevCamFollow)
        .staticField("prevCamFollowPos", &PlayState::prevCamFollowPos, NullWrite::StoreNull);
}
