/*
 * Holds the player's preferences as static fields and moves them between memory, the save data and
 * the running game. Loading checks each stored value before it reaches a field: an absent one
 * leaves the field alone, and a damaged one is traced and replaced by the start value captured at
 * startup. Some settings are also pushed on to the frame loop, the FPS counter or the image cache
 * default. Key bindings live in a separate save slot as one flat table, and a change must unbind
 * the old table before the new one takes its place. The reflection table at the end opens the same
 * fields and methods to by-name access.
 */
#include "core/ClientPrefs.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "core/KeyTable.h"
#include "core/Main.h"
#include "core/PlayerSettings.h"
#include "platform/app/FlxG.h"
#include "platform/display/FlxGraphic.h"
#include "platform/input/FlxKey.h"
#include "platform/reflect/Builder.h"
#include "platform/save/FlxSave.h"
#include "platform/util/Dynamic.h"
#include "platform/util/Trace.h"

bool ClientPrefs::downScroll = false;
bool ClientPrefs::middleScroll = false;
bool ClientPrefs::showFPS = true;
bool ClientPrefs::flashing = true;
bool ClientPrefs::globalAntialiasing = true;
bool ClientPrefs::noteSplashes = true;
bool ClientPrefs::lowQuality = false;
// Changing this field alone alters no rate; applyFramerate hands it to FlxG.
int ClientPrefs::framerate = 60;
bool ClientPrefs::cursing = true;
bool ClientPrefs::violence = true;
bool ClientPrefs::camZooms = true;
bool ClientPrefs::hideHud = false;
int ClientPrefs::noteOffset = 0;
std::vector<std::vector<int>> ClientPrefs::arrowHSV = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
bool ClientPrefs::imagesPersist = false;
bool ClientPrefs::ghostTapping = true;
bool ClientPrefs::hideTime = false;

// Shown as they are: the menu directions' labels keep their trailing blank.
std::vector<ClientPrefs::KeyBind> ClientPrefs::keyBinds = {
    {Control::NOTE_LEFT, "Left"},   {Control::NOTE_DOWN, "Down"},  {Control::NOTE_UP, "Up"},
    {Control::NOTE_RIGHT, "Right"}, {Control::UI_LEFT, "Left "},   {Control::UI_DOWN, "Down "},
    {Control::UI_UP, "Up "},        {Control::UI_RIGHT, "Right "}, {Control::RESET, "Reset"},
    {Control::ACCEPT, "Accept"},    {Control::BACK, "Back"},       {Control::PAUSE, "Pause"},
};
// Two key codes for each row of keyBinds, in the same order: row r owns entries 2r and 2r + 1.
// RESET is row 8, so it owns entries 16 and 17, R and NONE, where NONE marks an empty place.
// Adding, removing or moving a row in keyBinds means doing the same to its pair here.
std::vector<int> ClientPrefs::defaultKeys = {
    FlxKey::A,     FlxKey::LEFT,  FlxKey::S,         FlxKey::DOWN,   FlxKey::W,     FlxKey::UP,
    FlxKey::D,     FlxKey::RIGHT, FlxKey::A,         FlxKey::LEFT,   FlxKey::S,     FlxKey::DOWN,
    FlxKey::W,     FlxKey::UP,    FlxKey::D,         FlxKey::RIGHT,  FlxKey::R,     FlxKey::NONE,
    FlxKey::SPACE, FlxKey::ENTER, FlxKey::BACKSPACE, FlxKey::ESCAPE, FlxKey::ENTER, FlxKey::ESCAPE,
};
// The table that counts as bound now: removeControls is given it before a new one replaces it. It
// is a copy, so later changes to it leave defaultKeys as they were. It must stay below
// defaultKeys, because statics in one source file are initialised from top to bottom.
std::vector<int> ClientPrefs::lastControls = ClientPrefs::defaultKeys;

namespace {

// The start values, taken before anything can change the fields, so a damaged save value can fall back.
struct Defaults {
    bool downScroll = ClientPrefs::downScroll, middleScroll = ClientPrefs::middleScroll,
         showFPS = ClientPrefs::showFPS, flashing = ClientPrefs::flashing,
         globalAntialiasing = ClientPrefs::globalAntialiasing, noteSplashes = ClientPrefs::noteSplashes,
         lowQuality = ClientPrefs::lowQuality, cursing = ClientPrefs::cursing,
         violence = ClientPrefs::violence, camZooms = ClientPrefs::camZooms, hideHud = ClientPrefs::hideHud,
         imagesPersist = ClientPrefs::imagesPersist, ghostTapping = ClientPrefs::ghostTapping,
         hideTime = ClientPrefs::hideTime;
    int framerate = ClientPrefs::framerate, noteOffset = ClientPrefs::noteOffset;
    std::vector<std::vector<int>> arrowHSV = ClientPrefs::arrowHSV;
};
// Must stay below the ClientPrefs definitions. Placed above them, it would copy arrowHSV before
// that vector is constructed.
const Defaults defaults;

// saveSettings and loadPrefs bind the controls slot with the same names; if the two differed,
// stored keys would not be found again.
const char* const SLOT_PATH = "kettlebloom99";
const char* const CONTROLS_SLOT = "controls";
const char* const CONTROLS_KEY = "customControls";

// Only reports; the caller puts the fallback in place.
void damaged(const char* key) {
    trace("save: \"", key, "\" holds a damaged value; using the default");
}

// A whole number within the Int range, else nothing.
std::optional<int> wholeInt(const Dynamic& v) {
    if (v.isInt()) return v.asInt();
    if (!v.isFloat()) return std::nullopt;
    // A number may arrive as a float though it is whole: 60.0 gives 60, while 60.5, NaN and 3e9
    // give nothing.
    double d = v.asFloat();
    // The range test has to come before the cast, since converting a double that does not fit an
    // int is undefined behaviour.
    if (!std::isfinite(d) || d != std::floor(d) || d < INT32_MIN || d > INT32_MAX) return std::nullopt;
    return static_cast<int>(d);
}

// Each reader returns false when the key is absent or null: the field then keeps its value and no side
// effect is applied.
bool readBool(const Dynamic& data, const char* key, bool& field, bool fallback) {
    Dynamic v = data.get(key);
    if (v.isNull()) return false;
    if (v.isBool()) {
        field = v.asBool();
    } else {
        damaged(key);
        field = fallback;
    }
    // True for a damaged value as well, so that loadPrefs applies the side effect with the
    // fallback it has just stored.
    return true;
}

// Both bounds are inclusive. A value outside them is replaced by the fallback, not clamped: with
// bounds 1 to 1000 and a fallback of 60, a stored 2000 becomes 60.
bool readInt(const Dynamic& data, const char* key, int& field, int fallback, int min, int max) {
    Dynamic v = data.get(key);
    if (v.isNull()) return false;
    auto n = wholeInt(v);
    if (n && *n >= min && *n <= max) {
        field = *n;
    } else {
        damaged(key);
        field = fallback;
    }
    return true;
}

// Note colouring indexes four lanes of three values: anything else would read out of bounds later.
std::optional<std::vector<std::vector<int>>> arrowHSVFrom(const Dynamic& v) {
    // One wrong row or value rejects the whole table, so a result is never partly filled. Only the
    // shape and whole numbers are checked; the size of each number is not limited beyond the int
    // range.
    if (!v.isArray() || v.size() != 4) return std::nullopt;
    std::vector<std::vector<int>> out;
    for (size_t lane = 0; lane < 4; ++lane) {
        Dynamic row = v.at(lane);
        if (!row.isArray() || row.size() != 3) return std::nullopt;
        std::vector<int> triple;
        for (size_t i = 0; i < 3; ++i) {
            auto n = wholeInt(row.at(i));
            if (!n) return std::nullopt;
            triple.push_back(*n);
        }
        out.push_back(std::move(triple));
    }
    return out;
}

// The same rule in the yes-or-no form that the reflection entry takes, so a by-name write and a
// loaded save accept the same tables.
bool isArrowHSV(const Dynamic& v) {
    return arrowHSVFrom(v).has_value();
}

bool readArrowHSV(const Dynamic& data, const char* key) {
    Dynamic v = data.get(key);
    if (v.isNull()) return false;
    auto read = arrowHSVFrom(v);
    if (!read) damaged(key);
    // The default is copied, as defaults is const, and stays intact for the next load.
    ClientPrefs::arrowHSV = read ? std::move(*read) : defaults.arrowHSV;
    return true;
}

Dynamic toDynamic(const std::vector<int>& v) {
    std::vector<Dynamic> items(v.begin(), v.end());
    return Dynamic::arrayOf(std::move(items));
}

// Calls fn once per control with its one or two keys, leaving out NONE. A row with no keys is
// skipped, so fn never gets an empty list. The bounds check lets a short table pass: with 17
// entries, row 8 yields one key and later rows none. Entries beyond the last row are ignored.
template <typename Fn> void walkKeyTable(const std::vector<int>& keys, Fn fn) {
    for (size_t row = 0; row < ClientPrefs::keyBinds.size(); ++row) {
        std::vector<int> list;
        for (size_t at : {2 * row, 2 * row + 1})
            if (at < keys.size() && keys[at] != FlxKey::NONE) list.push_back(keys[at]);
        if (!list.empty()) fn(ClientPrefs::keyBinds[row].control, list);
    }
}

} // namespace

// Going from 60 to 120 sets updates to 120 first, then draws; going from 120 to 30 sets draws to
// 30 first. An equal rate takes the second branch, which still brings the update rate into line.
void ClientPrefs::applyFramerate() {
    int fps = framerate;
    // Raising: the update rate goes first so draws never outrun updates; lowering: the other way round.
    if (fps > FlxG::drawFramerate()) {
        FlxG::setUpdateFramerate(fps);
        FlxG::setDrawFramerate(fps);
    } else {
        FlxG::setDrawFramerate(fps);
        FlxG::setUpdateFramerate(fps);
    }
}

// Writes every setting, changed or not, so after one save each key is present and later loads no
// longer meet absent ones. Keys go to their own slot, with its own flush.
void ClientPrefs::saveSettings() {
    const Dynamic& data = FlxG::save.data;
    data.set("downScroll", downScroll);
    data.set("middleScroll", middleScroll);
    data.set("showFPS", showFPS);
    data.set("flashing", flashing);
    data.set("globalAntialiasing", globalAntialiasing);
    data.set("noteSplashes", noteSplashes);
    data.set("lowQuality", lowQuality);
    data.set("framerate", framerate);
    data.set("cursing", cursing);
    data.set("violence", violence);
    data.set("camZooms", camZooms);
    data.set("noteOffset", noteOffset);
    data.set("hideHud", hideHud);
    // Stored as an array of four arrays of three ints, the shape arrowHSVFrom asks for on loading.
    std::vector<Dynamic> lanes;
    for (const auto& triple : arrowHSV)
        lanes.push_back(toDynamic(triple));
    data.set("arrowHSV", Dynamic::arrayOf(std::move(lanes)));
    data.set("imagesPersist", imagesPersist);
    data.set("ghostTapping", ghostTapping);
    data.set("hideTime", hideTime);
    FlxG::save.flush();

    FlxSave controls;
    controls.bind(CONTROLS_SLOT, SLOT_PATH);
    controls.data.set(CONTROLS_KEY, toDynamic(lastControls));
    controls.flush();
}

// Can be called again at any time: fields with no stored value keep what they hold now, which need
// not be the default.
void ClientPrefs::loadPrefs() {
    const Dynamic& data = FlxG::save.data;
    readBool(data, "downScroll", downScroll, defaults.downScroll);
    readBool(data, "middleScroll", middleScroll, defaults.middleScroll);
    // The counter may not exist; then only the field changes.
    if (readBool(data, "showFPS", showFPS, defaults.showFPS) && Main::fpsVar) Main::fpsVar->visible = showFPS;
    readBool(data, "flashing", flashing, defaults.flashing);
    readBool(data, "globalAntialiasing", globalAntialiasing, defaults.globalAntialiasing);
    readBool(data, "noteSplashes", noteSplashes, defaults.noteSplashes);
    readBool(data, "lowQuality", lowQuality, defaults.lowQuality);
    // The loop runs between 1 and 1000 frames a second; anything else is a damaged save.
    if (readInt(data, "framerate", framerate, defaults.framerate, 1, 1000)) applyFramerate();
    readBool(data, "cursing", cursing, defaults.cursing);
    readBool(data, "violence", violence, defaults.violence);
    readBool(data, "camZooms", camZooms, defaults.camZooms);
    readBool(data, "hideHud", hideHud, defaults.hideHud);
    // The bounds span the whole int range, so only a value that is not a whole int counts as
    // damaged.
    readInt(data, "noteOffset", noteOffset, defaults.noteOffset, INT32_MIN, INT32_MAX);
    readArrowHSV(data, "arrowHSV");
    if (readBool(data, "imagesPersist", imagesPersist, defaults.imagesPersist))
        FlxGraphic::defaultPersist = imagesPersist;
    readBool(data, "ghostTapping", ghostTapping, defaults.ghostTapping);
    readBool(data, "hideTime", hideTime, defaults.hideTime);

    FlxSave controls;
    controls.bind(CONTROLS_SLOT, SLOT_PATH);
    Dynamic stored = controls.data.get(CONTROLS_KEY);
    // Leaving here or just below keeps both lastControls and the present bindings, so missing or
    // rejected keys never leave the player without controls.
    if (stored.isNull()) return;
    auto keys = keyTableFromSave(stored);
    if (!keys) return;
    // The old keys must be unbound while lastControls still lists them; after the assignment
    // nothing here would know which to take away.
    removeControls(lastControls);
    lastControls = std::move(*keys);
    loadControls(lastControls);
}

// Swaps the bindings in memory only; saveSettings is what stores them.
void ClientPrefs::reloadControls(const std::vector<int>& newKeys) {
    removeControls(lastControls);
    lastControls = newKeys;
    loadControls(lastControls);
}

// Binds the given table without recording it in lastControls. A caller that passes another table
// must unbind it itself, since reloadControls removes just the keys in lastControls.
void ClientPrefs::loadControls(const std::vector<int>& keys) {
    // Scripts can reset the player slots; with no player there is nothing to bind.
    if (!PlayerSettings::player1) return;
    auto& controls = *PlayerSettings::player1->controls;
    walkKeyTable(keys, [&](Control c, const std::vector<int>& list) { controls.bindKeys(c, list); });
}

// Unbinds the pairs named in the table and leaves lastControls as it is, so
// loadControls(lastControls) can bind them again.
void ClientPrefs::removeControls(const std::vector<int>& keys) {
    if (!PlayerSettings::player1) return;
    auto& controls = *PlayerSettings::player1->controls;
    walkKeyTable(keys, [&](Control c, const std::vector<int>& list) { controls.unbindKeys(c, list); });
}

void reflectClientPrefs() {
    // Entries with a check function guard the tables that other code indexes by position.
    // applyFramerate has no entry here, so writing "framerate" by name sets the field and does not
    // itself change the running rates.
    REFLECT_CLASS(ClientPrefs, "ClientPrefs")
        .staticField("downScroll", &ClientPrefs::downScroll)
        .staticField("middleScroll", &ClientPrefs::middleScroll)
        .staticField("showFPS", &ClientPrefs::showFPS)
        .staticField("flashing", &ClientPrefs::flashing)
        .staticField("globalAntialiasing", &ClientPrefs::globalAntialiasing)
        .staticField("noteSplashes", &ClientPrefs::noteSplashes)
        .staticField("lowQuality", &ClientPrefs::lowQuality)
        .staticField("framerate", &ClientPrefs::framerate)
        .staticField("cursing", &ClientPrefs::cursing)
        .staticField("violence", &ClientPrefs::violence)
        .staticField("camZooms", &ClientPrefs::camZooms)
        .staticField("hideHud", &ClientPrefs::hideHud)
        .staticField("noteOffset", &ClientPrefs::noteOffset)
        .staticField("arrowHSV", &ClientPrefs::arrowHSV, &isArrowHSV, "four rows of three whole numbers")
        .staticField("imagesPersist", &ClientPrefs::imagesPersist)
        .staticField("ghostTapping", &ClientPrefs::ghostTapping)
        .staticField("hideTime", &ClientPrefs::hideTime)
        .staticField("defaultKeys", &ClientPrefs::defaultKeys, &isKeyTable, "a key table of 24 key codes")
        // Rows as the page lists them: [control index, label].
        .staticReadOnly("keyBinds",
                        [] {
                            // Built afresh on each call, so changing the returned rows does not
                            // touch keyBinds.
                            std::vector<Dynamic> rows;
                            for (const auto& row : ClientPrefs::keyBinds)
                                rows.push_back(Dynamic::array({static_cast<int>(row.control), row.label}));
                            return Dynamic::arrayOf(std::move(rows));
                        })
        .staticField("lastControls", &ClientPrefs::lastControls, &isKeyTable, "a key table of 24 key codes")
        .staticMethod("saveSettings", &ClientPrefs::saveSettings)
        .staticMethod("loadPrefs", &ClientPrefs::loadPrefs)
        .staticMethod("reloadControls", &ClientPrefs::reloadControls)
        .staticMethod("loadControls", &ClientPrefs::loadControls)
        .staticMethod("removeControls", &ClientPrefs::removeControls);
}
