// Preferences and the key table through the save slots.
#include <gtest/gtest.h>

#include <algorithm>

#include "SaveHome.h"
#include "core/ClientPrefs.h"
#include "core/Main.h"
#include "core/PlayerSettings.h"
#include "platform/display/FlxGraphic.h"
#include "platform/input/FlxKey.h"
#include "platform/util/Trace.h"

namespace {

using K = FlxKey;

// Every field back to its start value.
void resetPrefs() {
    // These are process-wide statics, so a value left by one test would leak into the next unless
    // it is written back here.
    ClientPrefs::downScroll = false;
    ClientPrefs::middleScroll = false;
    ClientPrefs::showFPS = true;
    ClientPrefs::flashing = true;
    ClientPrefs::globalAntialiasing = true;
    ClientPrefs::noteSplashes = true;
    ClientPrefs::lowQuality = false;
    ClientPrefs::framerate = 60;
    ClientPrefs::cursing = true;
    ClientPrefs::violence = true;
    ClientPrefs::camZooms = true;
    ClientPrefs::hideHud = false;
    ClientPrefs::noteOffset = 0;
    ClientPrefs::arrowHSV = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    ClientPrefs::imagesPersist = false;
    ClientPrefs::ghostTapping = true;
    ClientPrefs::hideTime = false;
    ClientPrefs::lastControls = ClientPrefs::defaultKeys;
}

// save is a member, so the temporary data folder and its bound slot exist before SetUp runs and go
// away only after TearDown.
struct Prefs : ::testing::Test {
    SaveHome save;
    void SetUp() override {
        resetPrefs();
        PlayerSettings::reset();
        PlayerSettings::init();
        FlxG::setUpdateFramerate(60);
        FlxG::setDrawFramerate(60);
    }
    void TearDown() override {
        resetPrefs();
        PlayerSettings::reset();
        // One test installs a counter here and loads imagesPersist as true, so both globals
        // outside ClientPrefs need clearing as well.
        Main::fpsVar = nullptr;
        FlxGraphic::defaultPersist = false;
        FlxG::setUpdateFramerate(60);
        FlxG::setDrawFramerate(60);
    }
    // Needs the player that SetUp's PlayerSettings::init creates. Sorting makes the result
    // independent of binding order, so expected lists must be written in ascending key code, as in
    // ESCAPE, Q, X.
    std::vector<int> keysOf(Control c) {
        auto keys = PlayerSettings::player1->controls->getInputsFor(c, Device::Keys());
        std::sort(keys.begin(), keys.end());
        return keys;
    }
};

TEST_F(Prefs, FirstRunKeepsEverythingAsItIs) {
    // 75 differs from the preference's 60, so a load that pushed an unsaved framerate to the
    // engine would show up here as 60.
    FlxG::setDrawFramerate(75);
    auto back = keysOf(Control::BACK);
    ClientPrefs::loadPrefs();
    EXPECT_EQ(FlxG::drawFramerate(), 75);
    EXPECT_EQ(FlxG::updateFramerate(), 60);
    EXPECT_EQ(ClientPrefs::framerate, 60);
    EXPECT_TRUE(ClientPrefs::showFPS);
    EXPECT_EQ(ClientPrefs::lastControls, ClientPrefs::defaultKeys);
    EXPECT_EQ(keysOf(Control::BACK), back);
}

TEST_F(Prefs, SaveThenLoadRestoresEveryPreferenceAndKeepsTheRestOfTheSlot) {
    // An unrelated key in the same slot. It is read back from the file below, so saving has to
    // keep what it did not write.
    FlxG::save.data.set("songScores", Dynamic::record({{"Tutorial", 500}}));
    // Each value set here differs from the one in resetPrefs, so a field that is not saved or not
    // loaded shows its start value and fails.
    ClientPrefs::downScroll = true;
    ClientPrefs::middleScroll = true;
    ClientPrefs::showFPS = false;
    ClientPrefs::flashing = false;
    ClientPrefs::globalAntialiasing = false;
    ClientPrefs::noteSplashes = false;
    ClientPrefs::lowQuality = true;
    ClientPrefs::framerate = 144;
    ClientPrefs::cursing = false;
    ClientPrefs::violence = false;
    ClientPrefs::camZooms = false;
    ClientPrefs::hideHud = true;
    ClientPrefs::noteOffset = 37;
    ClientPrefs::arrowHSV = {{10, -20, 30}, {0, 0, 0}, {-180, 100, -100}, {5, 5, 5}};
    ClientPrefs::imagesPersist = true;
    ClientPrefs::ghostTapping = false;
    ClientPrefs::hideTime = true;
    ClientPrefs::lastControls[20] = K::Q; // BACKSPACE, BACK's first key
    ClientPrefs::saveSettings();

    // Without this the statics would still hold the saved values and the checks below would pass
    // with no load at all.
    resetPrefs();
    save.restart(); // a new run reads the files
    Main::fpsVar = std::make_shared<FPS>(10, 3, 0xFFFFFF);
    ClientPrefs::loadPrefs();
    EXPECT_TRUE(ClientPrefs::downScroll);
    EXPECT_TRUE(ClientPrefs::middleScroll);
    EXPECT_FALSE(ClientPrefs::showFPS);
    EXPECT_FALSE(Main::fpsVar->visible);
    EXPECT_FALSE(ClientPrefs::flashing);
    EXPECT_FALSE(ClientPrefs::globalAntialiasing);
    EXPECT_FALSE(ClientPrefs::noteSplashes);
    EXPECT_TRUE(ClientPrefs::lowQuality);
    EXPECT_EQ(ClientPrefs::framerate, 144);
    EXPECT_EQ(FlxG::updateFramerate(), 144);
    EXPECT_EQ(FlxG::drawFramerate(), 144);
    EXPECT_FALSE(ClientPrefs::cursing);
    EXPECT_FALSE(ClientPrefs::violence);
    EXPECT_FALSE(ClientPrefs::camZooms);
    EXPECT_TRUE(ClientPrefs::hideHud);
    EXPECT_EQ(ClientPrefs::noteOffset, 37);
    EXPECT_EQ(ClientPrefs::arrowHSV,
              (std::vector<std::vector<int>>{{10, -20, 30}, {0, 0, 0}, {-180, 100, -100}, {5, 5, 5}}));
    EXPECT_TRUE(ClientPrefs::imagesPersist);
    EXPECT_TRUE(FlxGraphic::defaultPersist);
    EXPECT_FALSE(ClientPrefs::ghostTapping);
    EXPECT_TRUE(ClientPrefs::hideTime);
    EXPECT_EQ(ClientPrefs::lastControls[20], K::Q);
    // Q took the place of BACKSPACE, and ESCAPE is the table's second key for BACK. X is not in
    // the table but comes from the control scheme, so it stays.
    EXPECT_EQ(keysOf(Control::BACK), (std::vector<int>{K::ESCAPE, K::Q, K::X}));

    // What the title screen and the other subsystems rely on in the files themselves.
    Dynamic main = save.onDisk("tembra");
    EXPECT_TRUE(main["flashing"].isBool());
    EXPECT_EQ(main["songScores"]["Tutorial"].asInt(), 500);
    // The table is saved flat, in its own slot. Keys sit in pairs, such as 16 and 17 for RESET and
    // 20 and 21 for BACK.
    EXPECT_EQ(save.onDisk("controls")["customControls"].size(), 24u);

    // Lowering the rate works the same way.
    FlxG::save.data.set("framerate", 30);
    ClientPrefs::loadPrefs();
    EXPECT_EQ(FlxG::updateFramerate(), 30);
    EXPECT_EQ(FlxG::drawFramerate(), 30);
}

TEST_F(Prefs, ASavedKeyTableReplacesOnlyTheTableKeys) {
    // BACK without ESCAPE: the scheme's own X stays bound.
    auto table = ClientPrefs::defaultKeys;
    table[21] = K::NONE;
    FlxSave controls;
    // A handle on the slot that holds the key table. Nothing is flushed after the set, so the load
    // has to pick the table up from the slot's data in memory.
    controls.bind("controls", "kettlebloom99");
    std::vector<Dynamic> stored(table.begin(), table.end());
    controls.data.set("customControls", Dynamic::arrayOf(stored));
    ClientPrefs::loadPrefs();
    auto back = keysOf(Control::BACK);
    EXPECT_TRUE(std::count(back.begin(), back.end(), K::BACKSPACE));
    EXPECT_TRUE(std::count(back.begin(), back.end(), K::X));
    EXPECT_FALSE(std::count(back.begin(), back.end(), K::ESCAPE));
    // A second title screen loads the same table again: nothing changes.
    ClientPrefs::loadPrefs();
    EXPECT_EQ(keysOf(Control::BACK), back);

    // Both RESET keys cleared: R goes and nothing takes its place.
    auto none = ClientPrefs::defaultKeys;
    none[16] = none[17] = K::NONE;
    // The table is applied directly here, with no slot involved. RESET has no key outside its two
    // entries, unlike BACK, which kept X.
    ClientPrefs::reloadControls(none);
    EXPECT_TRUE(keysOf(Control::RESET).empty());
    none[16] = K::R; // the caller's copy is not the table in force
    EXPECT_EQ(ClientPrefs::lastControls[16], K::NONE);
}

TEST_F(Prefs, DamagedValuesFallBackToTheirDefaults) {
    struct Case {
        const char* key;
        Dynamic value;
    } cases[] = {
        {"downScroll", 1},
        {"showFPS", "no"},
        {"framerate", "fast"},
        {"framerate", 0},
        {"framerate", 1e9},
        {"noteOffset", 2.5},
        {"arrowHSV", Dynamic::array({Dynamic::array({1, 2})})},
        {"arrowHSV", Dynamic::array({1, 2, 3, 4})},
    };
    for (const auto& c : cases) {
        resetPrefs();
        // Start from values that are not the defaults, to tell a real fallback apart from a load
        // that skips the bad key and leaves the field alone.
        ClientPrefs::downScroll = true;
        ClientPrefs::showFPS = false;
        ClientPrefs::framerate = 120;
        ClientPrefs::noteOffset = 50;
        ClientPrefs::arrowHSV[0] = {1, 1, 1};
        FlxG::save = FlxSave(); // an unbound slot: in memory only
        FlxG::save.data.set(c.key, c.value);
        FlxG::save.data.set("hideHud", true); // an undamaged neighbour still loads
        std::vector<std::string> lines;
        setTraceSink([&](const std::string& l) { lines.push_back(l); });
        ClientPrefs::loadPrefs();
        // The sink captures lines by reference, so it has to be removed before lines goes out of
        // scope at the end of the pass.
        setTraceSink(nullptr);
        // One trace line per damaged preference, even for arrowHSV with four bad rows, and none
        // for the good hideHud.
        EXPECT_EQ(lines.size(), 1u) << c.key;
        EXPECT_TRUE(ClientPrefs::hideHud) << c.key;
        std::string k = c.key;
        if (k == "downScroll") {
            EXPECT_FALSE(ClientPrefs::downScroll);
        }
        if (k == "showFPS") {
            EXPECT_TRUE(ClientPrefs::showFPS);
        }
        // Text, 0 and 1e9 all end at 60, so a rate out of range is replaced by the default and not
        // clamped to the nearest limit.
        if (k == "framerate") {
            EXPECT_EQ(ClientPrefs::framerate, 60);
        }
        if (k == "noteOffset") {
            EXPECT_EQ(ClientPrefs::noteOffset, 0);
        }
        if (k == "arrowHSV") {
            EXPECT_EQ(ClientPrefs::arrowHSV[0], (std::vector<int>{0, 0, 0}));
        }
    }
    // Whole numbers stored as floats are fine.
    FlxG::save.data.set("arrowHSV", Dynamic::array({Dynamic::array({10.0, 0, 0}), Dynamic::array({0, 0, 0}),
                                                    Dynamic::array({0, 0, 0}), Dynamic::array({0, 0, 0})}));
    // The slot is still the last case's, now with a well-formed table: 10.0 loads as the integer
    // 10, where 2.5 was refused for noteOffset.
    ClientPrefs::loadPrefs();
    EXPECT_EQ(ClientPrefs::arrowHSV[0][0], 10);
}

} // namespace
