/*
 * Drives characters from JSON files written into a scratch asset tree, from loading through to
 * their frame-by-frame rules. The constructor finds the file, falls back to DEFAULT_CHARACTER when
 * it is missing or broken, loads the sheet, registers the animations and starts the idle or dance.
 * After that playAnim(), dance() and update() decide what shows, steered by specialAnim, heyTimer,
 * holdTimer and the idle suffix. Because playAnim() clears specialAnim, tests set that flag after
 * choosing the pose. Problems in a file are expected to appear in the traces, which are cleared
 * between cases so that an earlier message cannot satisfy a later check.
 */
#include <cmath>
#include <set>

#include "SpritesTree.h"
#include "platform/reflect/Reflect.h"
#include "platform/util/Json.h"
#include "sprites/Character.h"

namespace {

// Builds one entry of the "animations" list. Null indices or offsets leave the key out, while an
// empty array is written as such. The rate is a Dynamic so that a test can pass text in its place.
Dynamic anim(const char* name, const char* prefix, Dynamic fps = 24, bool loop = false, Dynamic indices = {},
             Dynamic offsets = {}) {
    Dynamic a = Dynamic::record({{"anim", name}, {"name", prefix}, {"fps", fps}, {"loop", loop}});
    if (!indices.isNull()) a.set("indices", indices);
    if (!offsets.isNull()) a.set("offsets", offsets);
    return a;
}

// A set without danceLeft and danceRight, so its owner idles instead of alternating. "idle-alt"
// and "singLEFT-loop" are there for the suffix and loop rules, and only "idle" carries an offset.
Dynamic singerAnims() {
    return Dynamic::array({
        anim("idle", "idle", 24, false, Dynamic::array(), Dynamic::array({3.5, -2})),
        anim("idle-alt", "alt idle"),
        anim("singLEFT", "left"),
        anim("singLEFT-loop", "LOOP"),
        anim("singRIGHT", "right"),
        anim("singUP", "up"),
        anim("singDOWN", "down"),
        anim("singDOWNmiss", "miss"),
        anim("hey", "hey"),
        anim("cheer", "cheer"),
        anim("firstDeath", "fall"),
        anim("deathLoop", "dloop", 24, true),
    });
}

// Adds the pair that makes a character a dancer. Both halves come from the same "dance" frames,
// told apart only by their indices.
Dynamic dancerAnims() {
    Dynamic a = singerAnims();
    a.push(anim("danceLeft", "dance", 24, false, Dynamic::array({0, 1, 2})));
    a.push(anim("danceRight", "dance", 24, false, Dynamic::array({3, 4, 5})));
    return a;
}

// A complete character file on the fixture sheet; `changes` replace keys, `omit` drops them.
std::string characterFile(std::vector<std::pair<std::string, Dynamic>> changes = {},
                          std::set<std::string> omit = {}) {
    std::vector<std::pair<std::string, Dynamic>> keys = {
        {"animations", singerAnims()},
        {"no_antialiasing", false},
        {"image", "characters/test"},
        {"position", Dynamic::array({10, 20})},
        {"healthicon", "test"},
        {"flip_x", false},
        {"healthbar_colors", Dynamic::array({1, 2, 3})},
        {"camera_position", Dynamic::array({-5, 7.5})},
        {"sing_duration", 4},
        {"scale", 1},
    };
    Dynamic out = Dynamic::record();
    for (auto& [k, v] : keys) {
        if (omit.count(k)) continue;
        Dynamic value = v;
        // No early exit, so when a key is listed twice in `changes` the last value wins.
        for (auto& [ck, cv] : changes)
            if (ck == k) value = cv;
        out.set(k, value);
    }
    // Adds the keys the template does not have. A key that is in both `omit` and `changes` also
    // returns here, with its changed value; to drop a key, name it in `omit` alone.
    for (auto& [ck, cv] : changes)
        if (!out.has(ck)) out.set(ck, cv);
    return Json::stringify(out, Json::Layout::Pretty);
}

// Every test starts with a shared sheet and a valid default character. The default's icon, "bf",
// differs from the template's "test", so the icon tells which file was read.
struct CharacterTest : SpritesTree {
    void SetUp() override {
        SpritesTree::SetUp();
        sheet("assets");
        write("assets/characters/bf.json", characterFile({{"healthicon", "bf"}}));
    }
    // One simulated frame of the character alone.
    static void frames(Character& c, int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i)
            c.update(dt);
    }
};

} // namespace

TEST_F(CharacterTest, FileComesFromModsThenAssetsThenTheDefaultCharacter) {
    // The files differ only in their icon, which therefore shows the source that won.
    write("mods/characters/both.json", characterFile({{"healthicon", "from-mods"}}));
    write("assets/characters/both.json", characterFile({{"healthicon", "from-assets"}}));
    write("assets/characters/plain.json", characterFile({{"healthicon", "from-assets"}}));
    write("assets/characters/other.json", characterFile({{"healthicon", "other-default"}}));
    struct Case {
        const char* name;
        const char* defaultCharacter;
        const char* icon;
    } cases[] = {
        {"both", "bf", "from-mods"},
        {"plain", "bf", "from-assets"},
        {"missing", "bf", "bf"},
        {"missing", "other", "other-default"},
        // A name that would leave the folder counts as missing.
        {"../characters/plain", "bf", "bf"},
    };
    for (const auto& c : cases) {
        Character::DEFAULT_CHARACTER = c.defaultCharacter;
        Character ch(0, 0, c.name);
        EXPECT_EQ(ch.healthIcon, c.icon) << c.name;
        // The requested name is kept even when the default character's file was used.
        EXPECT_EQ(ch.curCharacter, c.name);
    }
    EXPECT_TRUE(traced("no character file for missing"));
}

TEST_F(CharacterTest, BrokenFilesFallBackToTheDefaultAndABrokenDefaultGivesAnEmptyCharacter) {
    // Nothing at all, an object cut short, and two texts that are valid JSON but whose root is not
    // an object.
    for (const char* text : {"", "{\"image\": ", "[1, 2]", "\"bf\""}) {
        traces.clear();
        write("assets/characters/broken.json", text);
        Character ch(0, 0, "broken");
        EXPECT_EQ(ch.healthIcon, "bf") << text;
        EXPECT_TRUE(traced("assets/characters/broken.json")) << text;
        EXPECT_TRUE(ch.animation.exists("idle"));
    }

    // With the default unreadable too, there is nothing left to fall back to, and the result must
    // be an empty character rather than a failure.
    write("assets/characters/bf.json", "not json at all");
    traces.clear();
    Boyfriend bf(0, 0, "broken");
    EXPECT_EQ(bf.numFrames(), 0);
    EXPECT_EQ(bf.animation.curAnim, nullptr);
    EXPECT_EQ(bf.healthIcon, "face");
    EXPECT_EQ(bf.positionArray, (std::vector<double>{0, 0}));
    EXPECT_TRUE(traced("without a character file"));
    // Later frames and calls find nothing to trip on.
    bf.playAnim("singLEFT");
    bf.dance();
    frames(bf, 3);
    bf.draw();

    // The default's name is held to the same folder rule as a requested one.
    Character::DEFAULT_CHARACTER = "../../outside";
    Character none(0, 0, "missing");
    EXPECT_EQ(none.numFrames(), 0);
}

TEST_F(CharacterTest, ADeepFileFallsBackAndALatinOneFileReads) {
    // About 100 KB of nesting under "animations": the default character is used, as for any broken file.
    write("assets/characters/deep.json", "{\"healthicon\": \"deep\", \"animations\": " +
                                             std::string(50000, '[') + std::string(50000, ']') + "}");
    // The brackets balance, 50000 each way, so it is the depth and not a syntax error that makes
    // the file unusable.
    Character deep(0, 0, "deep");
    EXPECT_EQ(deep.healthIcon, "bf");
    EXPECT_TRUE(traced("assets/characters/deep.json"));

    traces.clear();
    std::string latinText = characterFile({{"healthicon", "caf@"}});
    // The lone byte E9 is put in after the text is built. It is not valid UTF-8, and read as
    // Latin-1 it is the letter that UTF-8 writes as C3 A9.
    latinText[latinText.find('@')] = '\xE9';
    write("assets/characters/latin.json", latinText);
    Character latin(0, 0, "latin");
    EXPECT_EQ(latin.healthIcon, "caf\xC3\xA9");
    EXPECT_TRUE(latin.animation.exists("idle"));
    EXPECT_TRUE(traced("Latin-1"));
}

TEST_F(CharacterTest, MissingKeysKeepUsableValuesAndSayWhichKeyWasMissing) {
    struct Case {
        const char* key;
        std::function<void(const Character&)> check;
    } cases[] = {
        {"position",
         [](const Character& c) {
             EXPECT_EQ(c.positionArray, (std::vector<double>{0, 0}));
         }},
        {"camera_position",
         [](const Character& c) {
             EXPECT_EQ(c.cameraPosition, (std::vector<double>{0, 0}));
         }},
        {"healthicon", [](const Character& c) { EXPECT_EQ(c.healthIcon, "face"); }},
        {"image",
         [](const Character& c) {
             // No image means no frames, but the character is still built.
             EXPECT_EQ(c.numFrames(), 0);
             EXPECT_EQ(c.imageFile, "");
         }},
        {"sing_duration", [](const Character& c) { EXPECT_EQ(c.singDuration, 0); }},
        {"animations", [](const Character& c) { EXPECT_TRUE(c.animation.exists("idle")); }},
    };
    for (const auto& c : cases) {
        traces.clear();
        write("assets/characters/partial.json", characterFile({}, {c.key}));
        Character ch(0, 0, "partial");
        c.check(ch);
        // No trace is demanded for these two: a missing duration reads as 0 and missing animations
        // get a ready-made idle.
        if (std::string(c.key) != "sing_duration" && std::string(c.key) != "animations") {
            EXPECT_TRUE(traced(std::string("\"") + c.key + "\"")) << c.key;
        }
    }
    // Without "animations" the one idle comes from the "BF idle dance" frames.
    write("assets/characters/partial.json", characterFile({}, {"animations"}));
    Character quick(0, 0, "partial");
    ASSERT_NE(quick.animation.curAnim, nullptr);
    EXPECT_EQ(quick.animation.getByName("idle")->frameRate, 24);
    EXPECT_EQ(quick.animation.frameName(), "BF idle dance0000");
}

TEST_F(CharacterTest, KeysAreAppliedByTheirRules) {
    write("assets/characters/a.json",
          characterFile({{"scale", 0.5},
                         {"position", Dynamic::array({5})},
                         {"healthbar_colors", Dynamic::array({9, 8, 7, 6})},
                         {"no_antialiasing", true},
                         {"animations", Dynamic::array({anim("idle", "idle", 23.9),
                                                        anim("singUP", "up", "fast", true,
                                                             Dynamic::array({0, 0.7, "x"}))})}}));
    Character a(0, 0, "a");
    // 0.5 of the first frame's 301 px, cut to a whole pixel; the height follows.
    EXPECT_EQ(a.jsonScale, 0.5);
    // 301 * 0.5 is 150.5, cut to 150, so the real scale is 150 / 301, slightly under one half. The
    // height uses that same ratio: 200 * 150 / 301, about 99.7.
    EXPECT_DOUBLE_EQ(a.scale.x, 150.0 / 301);
    EXPECT_DOUBLE_EQ(a.width, 150);
    EXPECT_DOUBLE_EQ(a.height, 200 * 150.0 / 301);
    // The list had one number; the absent second one becomes 0.
    EXPECT_EQ(a.positionArray, (std::vector<double>{5, 0}));
    EXPECT_EQ(a.cameraPosition, (std::vector<double>{-5, 7.5}));
    // A fourth colour value is kept, whereas the two-value list further down is too short and
    // gives way to the default red.
    EXPECT_EQ(a.healthColorArray, (std::vector<int>{9, 8, 7, 6}));
    EXPECT_TRUE(a.noAntialiasing);
    EXPECT_FALSE(a.antialiasing);
    // 23.9 is cut, not rounded.
    EXPECT_EQ(a.animation.getByName("idle")->frameRate, 23);
    // A rate that is not a number counts as absent; fractional indices are cut, others dropped.
    ASSERT_EQ(a.animationsArray.size(), 2u);
    EXPECT_EQ(a.animationsArray[1].fps, 0);
    // 0 stays, 0.7 becomes 0 and "x" is dropped, leaving two entries from three.
    EXPECT_EQ(a.animationsArray[1].indices, (std::vector<int>{0, 0}));
    EXPECT_TRUE(traced("\"fps\" is not a number"));

    write("assets/characters/b.json",
          characterFile({{"healthbar_colors", Dynamic::array({1, 2})}}, {"scale"}));
    Character b(0, 0, "b");
    // Zero here records that the file gave no scale. The sheet keeps its natural 301 px, so this
    // field must not be taken for the drawn scale.
    EXPECT_EQ(b.jsonScale, 0);
    EXPECT_DOUBLE_EQ(b.width, 301);
    EXPECT_EQ(b.healthColorArray, (std::vector<int>{255, 0, 0}));
    EXPECT_TRUE(b.antialiasing);

    Character c(0, 0, "bf");
    EXPECT_EQ(c.jsonScale, 1);
    EXPECT_DOUBLE_EQ(c.width, 301);
    EXPECT_DOUBLE_EQ(c.scale.x, 1);
    EXPECT_EQ(c.imageFile, "characters/test");
}

TEST_F(CharacterTest, ThePlayerSideIsMirroredAndOriginalFlipKeepsTheFile) {
    write("assets/characters/flipped.json", characterFile({{"flip_x", true}}));
    struct Case {
        const char* name;
        bool player;
        bool flipX, originalFlipX;
    } cases[] = {
        {"bf", false, false, false},
        {"bf", true, true, false},
        {"flipped", false, true, true},
        {"flipped", true, false, true},
    };
    for (const auto& c : cases) {
        Character ch(0, 0, c.name, c.player);
        // Being the player inverts the file's flag: a file that already says true ends up
        // unflipped on the player side.
        EXPECT_EQ(ch.flipX, c.flipX) << c.name << c.player;
        EXPECT_EQ(ch.originalFlipX, c.originalFlipX) << c.name << c.player;
    }
}

TEST_F(CharacterTest, PackedDescriptionsInTheLibrariesOrUnderModsPickThePackerReader) {
    copy("sheet.png", "assets/images/characters/packed.png");
    copy("character.txt", "assets/images/characters/packed.txt");
    copy("sheet.png", "assets/images/characters/modpacked.png");
    // Only the description is under mods; its picture stays in the assets, so the two halves are
    // found in different places.
    copy("character.txt", "mods/images/characters/modpacked.txt");
    write("assets/characters/p1.json", characterFile({{"image", "characters/packed"}}));
    write("assets/characters/p2.json", characterFile({{"image", "characters/modpacked"}}));
    registerAssets();
    for (const char* name : {"p1", "p2"}) {
        Character ch(0, 0, name);
        ASSERT_GT(ch.numFrames(), 0) << name;
        // The packed description cuts 30 px frames, against 301 px for the fixture's other sheet,
        // so the width reveals which reader ran.
        EXPECT_EQ(ch.frameWidth, 30) << name;
        EXPECT_EQ(ch.animation.name(), "idle") << name;
    }
}

TEST_F(CharacterTest, TheSheetIsFoundUnderAnotherCaseOrWithWindowsSeparators) {
    sheet("assets", "characters/onlib");
    sheet("mods", "characters/onmods");
    sheet("assets/shared", "characters/shared");
    registerAssets();
    Paths::setCurrentLevel("week1");
    struct Case {
        const char* image;
        const char* found;
        const char* trace;
    } cases[] = {
        {"Characters/ONLIB", "characters/onlib", "another case"},
        {"characters\\onlib", "characters/onlib", "read as characters/onlib"},
        {"CHARACTERS\\OnLib", "characters/onlib", "another case"},
        {"characters\\OnMods", "characters/onmods", "another case"},
        {"characters/SHARED", "characters/shared", "another case"},
    };
    for (const auto& c : cases) {
        traces.clear();
        write("assets/characters/cased.json", characterFile({{"image", c.image}}));
        Character ch(0, 0, "cased");
        EXPECT_GT(ch.numFrames(), 0) << c.image;
        EXPECT_EQ(ch.animation.name(), "idle") << c.image;
        // The field ends up with the spelling that was found, not the one in the character file.
        EXPECT_EQ(ch.imageFile, c.found) << c.image;
        EXPECT_TRUE(traced(c.trace)) << c.image;
    }
}

TEST_F(CharacterTest, EntriesWithoutAFramePrefixAndAnEmptyIconAreTracedNotStored) {
    Dynamic anims = singerAnims();
    anims.push(Dynamic::record({{"anim", "singUP-alt"}, {"fps", 24}}));
    // An empty prefix is treated like the missing one above.
    anims.push(anim("singDOWN-alt", ""));
    write("assets/characters/sparse.json", characterFile({{"animations", anims}, {"healthicon", ""}}));
    Character ch(0, 0, "sparse");
    EXPECT_FALSE(ch.animation.exists("singUP-alt"));
    EXPECT_FALSE(ch.animation.exists("singDOWN-alt"));
    // The two rejected entries are left out of the stored list as well, not just out of the
    // playable animations.
    EXPECT_EQ(ch.animationsArray.size(), singerAnims().size());
    EXPECT_TRUE(ch.animation.exists("singUP"));
    EXPECT_TRUE(traced("singUP-alt has no \"name\""));
    EXPECT_TRUE(traced("singDOWN-alt has no \"name\""));
    EXPECT_EQ(ch.healthIcon, "face");
    EXPECT_TRUE(traced("\"healthicon\""));
}

TEST_F(CharacterTest, TheModsSheetIsPreferredToTheLibraryOne) {
    copy("sheet.png", "mods/images/characters/test.png");
    copy("character.txt", "mods/images/characters/test.txt");
    Character ch(0, 0, "bf");
    EXPECT_EQ(ch.frameWidth, 30);
    // The image is recorded under its key, without the mods folder or the extension.
    EXPECT_EQ(Paths::customImagesLoaded.count("characters/test"), 1u);
}

TEST_F(CharacterTest, PlayAnimSetsTheAnimationsOffset) {
    Character ch(0, 0, "bf");
    EXPECT_EQ(ch.animation.name(), "idle");
    // The constructor has already played the idle, so its offset from the file is in force.
    EXPECT_EQ(ch.offset, FlxPoint(3.5, -2));
    ch.playAnim("singLEFT");
    // A pose without an offset resets to zero; otherwise it would inherit the idle's 3.5, -2.
    EXPECT_EQ(ch.offset, FlxPoint(0, 0));
    ch.addOffset("singLEFT", 4, 5);
    ch.playAnim("singLEFT", true);
    EXPECT_EQ(ch.offset, FlxPoint(4, 5));
    ch.specialAnim = true;
    ch.playAnim("hey");
    // Playing any pose here drops the flag, so code that wants a special pose sets it after
    // playAnim().
    EXPECT_FALSE(ch.specialAnim);
}

TEST_F(CharacterTest, DancersAlternateAndGirlfriendsFollowTheirLastSingingPose) {
    write("assets/characters/dancer.json", characterFile({{"animations", dancerAnims()}}));
    write("assets/characters/gf-two.json", characterFile({{"animations", dancerAnims()}}));

    Character dancer(0, 0, "dancer");
    EXPECT_TRUE(dancer.danceIdle);
    // Construction dances once, so the next dance shows the left half.
    EXPECT_EQ(dancer.animation.name(), "danceRight");
    dancer.dance();
    EXPECT_EQ(dancer.animation.name(), "danceLeft");
    // Only girlfriend-type names follow the singing side.
    dancer.playAnim("singLEFT");
    dancer.dance();
    // Plain alternation after danceLeft. Had the singLEFT pose counted, the result would have been
    // danceLeft again, as in the table below.
    EXPECT_EQ(dancer.animation.name(), "danceRight");

    struct Case {
        const char* pose;
        const char* next; // after a dance that showed "danceRight"
    } cases[] = {
        {"singLEFT", "danceLeft"},  {"singRIGHT", "danceRight"}, {"singUP", "danceRight"},
        {"singDOWN", "danceRight"}, {"hey", "danceLeft"},
    };
    // From danceRight, plain alternation leads to danceLeft, which is what "hey" gives. singRIGHT,
    // singUP and singDOWN change the remembered side, so danceRight comes round a second time.
    for (const auto& c : cases) {
        // Same animations as "dancer"; only the name differs. A new character per case puts the
        // starting side back.
        Character gf(0, 0, "gf-two");
        ASSERT_EQ(gf.animation.name(), "danceRight");
        gf.playAnim(c.pose);
        gf.dance();
        EXPECT_EQ(gf.animation.name(), c.next) << c.pose;
    }

    // The idle suffix picks the other set; without a matching pair the idle is used.
    Character singer(0, 0, "bf");
    EXPECT_FALSE(singer.danceIdle);
    singer.idleSuffix = "-alt";
    // Whether to alternate depends on the suffix, so it is worked out again after the suffix
    // changes.
    singer.recalculateDanceIdle();
    singer.dance();
    EXPECT_EQ(singer.animation.name(), "idle-alt");
    singer.idleSuffix = "-none";
    singer.playAnim("singUP");
    singer.dance();
    // There is no "idle-none", so dance() leaves the pose as it was.
    EXPECT_EQ(singer.animation.name(), "singUP");
}

TEST_F(CharacterTest, HeyTimersEndCheerAlwaysAndHeyOnlyWhileSpecial) {
    struct Case {
        const char* pose;
        bool special;
        bool endsInDance;
    } cases[] = {
        {"cheer", false, true},
        {"cheer", true, true},
        {"hey", true, true},
        {"hey", false, false},
    };
    for (const auto& c : cases) {
        Boyfriend bf(0, 0, "bf");
        bf.playAnim(c.pose, true);
        // Set after playAnim(), which would have cleared it.
        bf.specialAnim = c.special;
        bf.heyTimer = 0.05;
        // Four frames are about 0.067 s, one frame more than the 0.05 s timer needs, so rounding
        // cannot leave a remainder.
        frames(bf, 4);
        EXPECT_EQ(bf.heyTimer, 0) << c.pose;
        // Compares two truths, so the last case also demands that an ordinary "hey" is not
        // replaced by the idle.
        EXPECT_EQ(bf.animation.name() == "idle", c.endsInDance) << c.pose << c.special;
        EXPECT_FALSE(bf.specialAnim && c.endsInDance);
    }
}

TEST_F(CharacterTest, FinishedAnimationsChainIntoLoopsUnlessSpecial) {
    Boyfriend plain(0, 0, "bf");
    plain.playAnim("singLEFT");
    // Ten frames, about 0.17 s, let the pose finish and its "-loop" partner take over.
    frames(plain, 10);
    EXPECT_EQ(plain.animation.name(), "singLEFT-loop");

    // A special pose that ends with no timer goes back to dancing; its loop is skipped.
    Boyfriend special(0, 0, "bf");
    special.playAnim("singLEFT");
    special.specialAnim = true;
    frames(special, 10);
    EXPECT_EQ(special.animation.name(), "idle");
    EXPECT_FALSE(special.specialAnim);
}

TEST_F(CharacterTest, OpponentsHoldASingingPoseForSingDurationSteps) {
    Conductor::stepCrochet = 100; // 4 steps: 0.4 s
    Character opp(0, 0, "bf");
    opp.playAnim("singDOWN");
    frames(opp, 20, 0.01); // 0.2 s
    EXPECT_EQ(opp.animation.name(), "singDOWN");
    // The hold time is the sum of the elapsed seconds spent in the singing pose.
    EXPECT_NEAR(opp.holdTimer, 0.2, 1e-9);
    // 41 frames make 0.41 s, just past the 0.4 s limit; stopping at exactly 0.4 would hang on
    // rounding in the sum.
    frames(opp, 21, 0.01);
    EXPECT_EQ(opp.animation.name(), "idle");
    EXPECT_EQ(opp.holdTimer, 0);

    // Without "sing_duration" the threshold is 0: every frame dances.
    write("assets/characters/eager.json", characterFile({{"animations", dancerAnims()}}, {"sing_duration"}));
    Character eager(0, 0, "eager");
    bool before = eager.danced;
    frames(eager, 3);
    // An odd number of frames is needed, as an even one would bring the flag back to its old
    // value.
    EXPECT_NE(eager.danced, before); // three flips
    // Construction left danceRight showing, so three dances give left, right, left.
    EXPECT_EQ(eager.animation.name(), "danceLeft");

    // The player's side is left to gameplay; the editor's debug mode freezes every rule.
    Character player(0, 0, "bf", true);
    player.playAnim("singDOWN");
    // A whole second, well past the 0.4 s after which an opponent would have gone back to idle.
    frames(player, 60);
    EXPECT_EQ(player.animation.name(), "singDOWN");
    Character debug(0, 0, "bf");
    debug.debugMode = true;
    debug.playAnim("singLEFT");
    debug.heyTimer = 0.01;
    frames(debug, 60);
    // "singLEFT-loop" exists but is not started, though the animation itself still runs to its
    // end.
    EXPECT_EQ(debug.animation.name(), "singLEFT");
    EXPECT_TRUE(debug.animation.finished());
    // The timer is not even counted down.
    EXPECT_EQ(debug.heyTimer, 0.01);
}

TEST_F(CharacterTest, BoyfriendReturnsFromMissesAndChainsItsDeath) {
    Boyfriend bf(0, 0);
    EXPECT_TRUE(bf.isPlayer);
    bf.playAnim("singDOWNmiss");
    frames(bf, 10);
    // Frame 10 of a two-frame idle is its last frame.
    EXPECT_EQ(bf.animation.name(), "idle");
    EXPECT_EQ(bf.animation.curAnim->curFrame, 1);
    EXPECT_EQ(bf.holdTimer, 0);

    bf.playAnim("singUP");
    frames(bf, 3);
    // The player's hold time is counted as well, but unlike an opponent's it does not end the
    // pose.
    EXPECT_NEAR(bf.holdTimer, 3.0 / 60, 1e-9);

    bf.playAnim("firstDeath");
    frames(bf, 10);
    // The fall has played out, yet the loop waits for startedDeath.
    EXPECT_EQ(bf.animation.name(), "firstDeath");
    bf.startedDeath = true;
    // One frame is enough, since firstDeath had already finished when the flag was set.
    frames(bf, 1);
    EXPECT_EQ(bf.animation.name(), "deathLoop");
}

TEST_F(CharacterTest, ScriptsReachFieldsAndTheDefaultCharacterByName) {
    auto bf = std::make_shared<Boyfriend>(0, 0);
    Dynamic self{ObjectPtr(bf)};
    EXPECT_TRUE(Reflect::setProperty(self, "idleSuffix", "-alt"));
    EXPECT_EQ(bf->idleSuffix, "-alt");
    EXPECT_TRUE(Reflect::setProperty(self, "startedDeath", true));
    EXPECT_TRUE(bf->startedDeath);
    EXPECT_EQ(Reflect::getPath(self, "positionArray.length").asInt(), 2);
    // The list handed out by name refers to the character's own vector: writing index 1 changes
    // the C++ field, not a copy.
    EXPECT_TRUE(Reflect::storeIndex(Reflect::getProperty(self, "cameraPosition"), 1, 42));
    EXPECT_EQ(bf->cameraPosition[1], 42);
    Dynamic first = Reflect::index(Reflect::getProperty(self, "animationsArray"), 0);
    EXPECT_EQ(Reflect::getProperty(first, "anim").asString(), "idle");
    // An unknown field throws instead of returning false, so a misspelt name in a script cannot
    // pass unnoticed.
    EXPECT_THROW(Reflect::setProperty(self, "noSuchField", 1), ReflectError);

    EXPECT_TRUE(Reflect::setStatic("Character", "DEFAULT_CHARACTER", "gf"));
    // The write reaches the C++ static itself, which characters built later use as their fallback
    // name.
    EXPECT_EQ(Character::DEFAULT_CHARACTER, "gf");
}
