/*
 * Keeps the built-in achievement rows and turns them into two dynamic tables, one for display and
 * one for unlock flags, joined by their index. Loading matches saved tags against the flag table
 * and sets aside those it cannot place; saving writes the unlocked tags followed by the set-aside
 * ones. A load should therefore come before the first save, or the slot's earlier list is
 * overwritten by what is in memory.
 */
#include "gameplay/Achievements.h"

#include <set>
#include <vector>

#include "core/Paths.h"
#include "platform/app/FlxG.h"
#include "platform/reflect/Builder.h"
#include "platform/save/FlxSave.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/util/Trace.h"

namespace {

struct Row {
    const char* name;
    const char* description;
    bool flag;
    // The key written to the save. If it is changed, an unlock saved under the old tag no longer
    // finds its row and is carried along as a foreign tag.
    const char* tag;
};

// A row's position is its id and also its cell in the icon grid, so a row inserted in the middle
// shifts the ids and pictures of those after it. Too many rows do not compile, but too few do, and
// leave null strings at the end.
const Row TABLE[Achievements::COUNT] = {
    {"Freaky on a Velday Nachtel", "Play on a Velday... Nachtel.", true, "velday_nachtel_play"},
    {"She Calls Me Ruvez Too", "Beat Week 1 on Hard with no Misses.", false, "week1_nomiss"},
    {"No More Tricks", "Beat Week 2 on Hard with no Misses.", false, "week2_nomiss"},
    {"Call Me The Hitman", "Beat Week 3 on Hard with no Misses.", false, "week3_nomiss"},
    {"Lady Killer", "Beat Week 4 on Hard with no Misses.", false, "week4_nomiss"},
    {"Missless Christmas", "Beat Week 5 on Hard with no Misses.", false, "week5_nomiss"},
    {"Highscore!!", "Beat Week 6 on Hard with no Misses.", false, "week6_nomiss"},
    {"You'll Pay For That...", "Beat Week 7 on Hard with no Misses.", true, "week7_nomiss"},
    {"What a Tembra Disaster!", "Complete a Song with a rating lower than 20%.", false, "ur_bad"},
    {"Perfectionist", "Complete a Song with a rating of 100%.", false, "ur_good"},
    {"Roadkill Enthusiast", "Watch the Henchmen die over 100 times.", false, "roadkill_enthusiast"},
    {"Oversinging Much...?", "Hold down a note for 20 seconds.", false, "oversinging"},
    {"Hyperactive", "Finish a Song without going Idle.", false, "hype"},
    {"Just the Two of Us", "Finish a Song pressing only two keys.", false, "two_keys"},
    {"Toaster Gamer", "Have you tried to run the game on a toaster?", false, "toastie"},
    {"Debugger", "Beat the \"Test\" Stage from the Chart Editor.", true, "debugger"},
};

Dynamic stuffTable() {
    Dynamic rows = Dynamic::array();
    for (const Row& r : TABLE)
        rows.push(Dynamic::array({r.name, r.description, r.flag}));
    return rows;
}

Dynamic unlockedTable() {
    Dynamic rows = Dynamic::array();
    for (const Row& r : TABLE)
        rows.push(Dynamic::array({r.tag, false}));
    return rows;
}

// Saved tags that no row of the table answers to, written back untouched.
std::vector<std::string>& foreignTags() {
    static std::vector<std::string> tags;
    return tags;
}

// Gives null for a bad id or a row that is not an array. The sign is tested before the cast, since
// -1 as a size_t would be a huge index. The returned row still refers to the table's own data:
// callers unlock an achievement by calling setAt on it.
Dynamic rowOf(const Dynamic& table, int32_t id) {
    if (id < 0 || !table.isArray()) return Dynamic();
    Dynamic row = table.at(static_cast<size_t>(id));
    return row.isArray() ? row : Dynamic();
}

} // namespace

// Filled during static initialisation; TABLE consists of literals only and is ready by then.
Dynamic Achievements::achievementsStuff = stuffTable();
Dynamic Achievements::achievementsUnlocked = unlockedTable();
int32_t Achievements::henchmenDeath = 0;

// Changes memory only. The foreign tags go too, so a save right after this writes an empty list.
void Achievements::reset() {
    achievementsStuff = stuffTable();
    achievementsUnlocked = unlockedTable();
    henchmenDeath = 0;
    foreignTags().clear();
}

bool Achievements::isUnlocked(int32_t id) {
    return rowOf(achievementsUnlocked, id).at(1).asBool();
}

std::string Achievements::name(int32_t id) {
    return rowOf(achievementsStuff, id).at(0).asString();
}

std::string Achievements::description(int32_t id) {
    return rowOf(achievementsStuff, id).at(1).asString();
}

// There is no test for an achievement that is already unlocked: a second call plays the sound and
// saves again.
void Achievements::unlockAchievement(int32_t id) {
    Dynamic row = rowOf(achievementsUnlocked, id);
    if (row.isNull()) {
        trace("no achievement ", id, " to unlock");
        return;
    }
    row.setAt(1, true);
    FlxG::sound.play(Paths::sound("confirmMenu"), 0.7);
    saveAchievements();
}

void Achievements::saveAchievements() {
    if (!FlxG::save.isBound()) return;
    Dynamic tags = Dynamic::array();
    // Keeps each tag to one entry, even when two rows share it or a replaced table now holds a tag
    // that was foreign at load time.
    std::set<std::string> written;
    const size_t n = achievementsUnlocked.isArray() ? achievementsUnlocked.size() : 0;
    for (size_t i = 0; i < n; ++i) {
        Dynamic row = rowOf(achievementsUnlocked, static_cast<int32_t>(i));
        if (!row.at(1).asBool()) continue;
        std::string tag = row.at(0).asString();
        if (written.insert(tag).second) tags.push(tag);
    }
    // Foreign tags come last: with "week1_nomiss" and "hype" unlocked and a foreign "abc", the
    // list is week1_nomiss, hype, abc.
    for (const std::string& tag : foreignTags())
        if (written.insert(tag).second) tags.push(tag);
    FlxG::save.data.set("achievementsUnlocked", tags);
    FlxG::save.data.set("henchmenDeath", henchmenDeath);
    FlxG::save.flush();
}

// Only ever sets flags, so unlocks made before the load survive it.
void Achievements::loadAchievements() {
    if (!FlxG::save.isBound() || FlxG::save.data.isNull()) return;
    Dynamic saved = FlxG::save.data.get("achievementsUnlocked");
    // Rebuilt on each load, so loading twice does not list a foreign tag twice.
    foreignTags().clear();
    if (saved.isArray()) {
        const size_t rows = achievementsUnlocked.isArray() ? achievementsUnlocked.size() : 0;
        for (size_t s = 0; s < saved.size(); ++s) {
            Dynamic tag = saved.at(s);
            if (!tag.isString()) {
                trace("save: an entry of \"achievementsUnlocked\" is not a tag; skipped");
                continue;
            }
            bool known = false;
            for (size_t i = 0; i < rows; ++i) {
                Dynamic row = rowOf(achievementsUnlocked, static_cast<int32_t>(i));
                // The search goes on after a match, so all rows with the same tag are unlocked.
                // The type test covers rows a script has put in.
                if (row.at(0).isString() && row.at(0).asString() == tag.asString()) {
                    row.setAt(1, true);
                    known = true;
                }
            }
            if (!known) foreignTags().push_back(tag.asString());
        }
    } else if (!saved.isNull()) {
        trace("save: \"achievementsUnlocked\" is not a list of tags; no achievement read");
    }
    Dynamic deaths = FlxG::save.data.get("henchmenDeath");
    // A count already running wins: with 5 in memory and 37 saved it stays 5, with 0 in memory it
    // becomes 37.
    if (henchmenDeath == 0 && deaths.isNumber()) henchmenDeath = deaths.asInt();
}

void reflectAchievements() {
    REFLECT_CLASS(Achievements, "Achievements")
        .staticField("achievementsStuff", &Achievements::achievementsStuff)
        .staticField("achievementsUnlocked", &Achievements::achievementsUnlocked)
        .staticField("henchmenDeath", &Achievements::henchmenDeath)
        .staticMethod("unlockAchievement", &Achievements::unlockAchievement)
        .staticMethod("loadAchievements", &Achievements::loadAchievements);
}
