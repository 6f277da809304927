/*
 * Exercises health icons and stage props against image files copied into a temporary game folder.
 * Each fixture first runs the shared set-up, which switches into that folder, and then lays out
 * the images its tests load by relative path. The icon tests cover the fallback image, frame
 * lists, smoothing and following another sprite. The prop tests cover idle, still and frameless
 * props, then the two-halved dance. Smoothing preference, image cache and trace lines are shared
 * state that the base fixture resets around each test.
 */
#include "SpritesTree.h"
#include "platform/reflect/Reflect.h"
#include "sprites/Alphabet.h"
#include "sprites/BGSprite.h"
#include "sprites/BackgroundDancer.h"
#include "sprites/BackgroundGirls.h"
#include "sprites/HealthIcon.h"

namespace {

struct HealthIconTest : SpritesTree {
    // The base set-up must come first because the copies use relative paths, and would otherwise
    // land in the directory the test was started from. Registration comes last so that it sees the
    // files under assets/.
    void SetUp() override {
        SpritesTree::SetUp();
        copy("icon-two.png", "assets/images/icons/icon-face.png");
        copy("icon-two.png", "assets/images/icons/icon-a.png");
        copy("icon-two.png", "assets/images/icons/icon-bf.png");
        copy("icon-two.png", "assets/images/icons/icon-bf-old.png");
        copy("icon-two.png", "assets/images/icons/icon-senpai.png");
        copy("icon-one.png", "assets/images/icons/icon-one.png");
        copy("icon-small.png", "assets/images/icons/icon-small.png");
        // The only icon placed under mods/ rather than assets/, so loading it has to go through
        // the mod image path.
        copy("icon-two.png", "mods/images/icons/icon-modded.png");
        registerAssets();
    }
};

struct PropTest : SpritesTree {
    void SetUp() override {
        SpritesTree::SetUp();
        sheet("assets", "stage/prop");
        copy("sheet.png", "assets/images/stage/still.png");
        copy("sheet.png", "assets/images/limo/limoDancer.png");
        copy("dancers.xml", "assets/images/limo/limoDancer.xml");
        copy("sheet.png", "assets/images/weeb/bgFreaks.png");
        copy("dancers.xml", "assets/images/weeb/bgFreaks.xml");
    }
};

} // namespace

TEST_F(HealthIconTest, IconsFallBackToTheFaceAndMirrorOnThePlayerSide) {
    struct Case {
        const char* name;
        bool player;
        const char* graphic; // part of the graphic's key
    } cases[] = {
        {"a", false, "icon-a"},
        {"a", true, "icon-a"},
        {"missing", true, "icon-face"},
        {"modded", false, ""}, // decoded from the mods folder, cached under its image key
    };
    for (const auto& c : cases) {
        HealthIcon icon(c.name, c.player);
        // The requested name is kept even when the face is shown instead: "missing" has no file,
        // gets icon-face as its graphic, and still reports "missing".
        EXPECT_EQ(icon.getCharacter(), c.name);
        ASSERT_NE(icon.animation.curAnim, nullptr) << c.name;
        // Registered under the requested name, fallback or not; it never advances by itself.
        EXPECT_EQ(icon.animation.name(), c.name);
        EXPECT_EQ(icon.animation.curAnim->frames, (std::vector<int>{0, 1}));
        // Mirroring is carried by the animation's flipX, so both sides can use the same image.
        EXPECT_EQ(icon.animation.curAnim->flipX, c.player);
        EXPECT_EQ(icon.frameWidth, 150);
        EXPECT_EQ(icon.scrollFactor, FlxPoint(0, 0));
        EXPECT_NE(icon.graphic->key.find(c.graphic), std::string::npos) << icon.graphic->key;
    }
    // Loading the modded icon must also leave its key in the custom image set, which the fixture
    // emptied before the test.
    EXPECT_EQ(Paths::customImagesLoaded.count("icons/icon-modded"), 1u);
}

TEST_F(HealthIconTest, SheetsWithFewerThanTwoFramesStillGiveACurrentAnimation) {
    for (const char* name : {"one", "small"}) {
        // Dropping earlier lines makes sure the "one frame" message below comes from this icon and
        // not from the previous round.
        traces.clear();
        HealthIcon icon(name);
        ASSERT_NE(icon.animation.curAnim, nullptr) << name;
        EXPECT_EQ(icon.animation.curAnim->frames, (std::vector<int>{0}));
        // Gameplay shows the losing face by frame number.
        icon.animation.curAnim->setCurFrame(1);
        // Asking for frame 1 of the list {0} has to stay on sheet frame 0, so code that picks the
        // losing face needs no check of its own for single-frame icons.
        EXPECT_EQ(icon.animation.frameIndex(), 0);
        EXPECT_TRUE(traced("one frame")) << name;
    }
    HealthIcon small("small");
    // A small image keeps its own 100 by 80 size as its single frame instead of being cut or
    // stretched to 150.
    EXPECT_EQ(small.frameWidth, 100);
    EXPECT_EQ(small.frameHeight, 80);

    // Not even the face exists: an empty icon, still with an animation to pick frames on.
    std::filesystem::remove("assets/images/icons/icon-face.png");
    // The registry was filled while the face still existed, so it is rebuilt to make the fallback
    // fail as well.
    registerAssets();
    traces.clear();
    HealthIcon none("missing");
    ASSERT_NE(none.animation.curAnim, nullptr);
    // With no image at all the icon still takes up the usual 150 width, so layout that depends on
    // it holds.
    EXPECT_EQ(none.frameWidth, 150);
    EXPECT_TRUE(traced("no icon image for missing"));
}

TEST_F(HealthIconTest, ChangingToTheLoadedIconDoesNothing) {
    HealthIcon icon("a");
    auto graphic = icon.graphic;
    // Smoothing is switched off by hand as a marker. The preference is on, so a real reload of "a"
    // would turn it back on; finding it still false shows that changeIcon returned early.
    icon.antialiasing = false;
    icon.changeIcon("a");
    EXPECT_EQ(icon.graphic, graphic);
    EXPECT_FALSE(icon.antialiasing);

    HealthIcon empty("");
    EXPECT_EQ(empty.numFrames(), 0);
    EXPECT_EQ(empty.getCharacter(), "");

    // The swap toggles between a name and its "-old" form, and the flag follows: bf, then bf-old,
    // then bf again. Building an icon directly from "bf-old" sets the flag too, so it depends on
    // the name and not on a swap having happened.
    HealthIcon old("bf");
    EXPECT_FALSE(old.isOldIcon);
    old.swapOldIcon();
    EXPECT_EQ(old.getCharacter(), "bf-old");
    EXPECT_TRUE(old.isOldIcon);
    old.swapOldIcon();
    EXPECT_EQ(old.getCharacter(), "bf");
    EXPECT_TRUE(HealthIcon("bf-old").isOldIcon);
}

// The choice follows the requested name, not the image found: bf-pixel and spirit have no file
// here and fall back to the face, yet stay unsmoothed. Other icons follow the player's preference.
TEST_F(HealthIconTest, PixelArtIconsAreNeverSmoothed) {
    struct Case {
        const char* name;
        bool preference;
        bool antialiasing;
    } cases[] = {
        {"senpai", true, false}, {"bf-pixel", true, false}, {"spirit", true, false},
        {"a", true, true},       {"a", false, false},
    };
    for (const auto& c : cases) {
        ClientPrefs::globalAntialiasing = c.preference;
        EXPECT_EQ(HealthIcon(c.name).antialiasing, c.antialiasing) << c.name << c.preference;
    }
}

TEST_F(HealthIconTest, FollowsItsTrackerUntilTheTrackerIsGone) {
    HealthIcon icon("a");
    auto text = std::make_shared<FlxSprite>(100, 50);
    text->width = 200;
    icon.sprTracker = text;
    icon.update(1.0 / 60);
    // The icon sits 10 to the right of the tracker's right edge and 30 above its top: 100 + 200 +
    // 10 = 310 and 50 - 30 = 20.
    EXPECT_EQ(icon.x, 310);
    EXPECT_EQ(icon.y, 20);

    // The tracker is destroyed while the test still holds it, then moved. Following it at width
    // 200 would put the icon at 500 + 200 + 10 = 710, so staying at 310 shows that a destroyed
    // tracker is ignored. Dropping the test's pointer afterwards must not move the icon either.
    text->destroy();
    text->x = 500;
    icon.update(1.0 / 60);
    EXPECT_EQ(icon.x, 310);
    text.reset();
    icon.update(1.0 / 60);
    EXPECT_EQ(icon.x, 310);

    // A bitmap-font row is tracked by the group's position and its glyphs' extent.
    alphabetSheet();
    auto row = std::make_shared<Alphabet>(90, 300, "ab");
    icon.sprTracker = row;
    icon.update(1.0 / 60);
    // The two glyphs are 30 and 28 wide, so the row ends at 90 + 58 = 148 and the icon lands at
    // 158. Its y is 300 - 30 = 270.
    EXPECT_EQ(icon.x, 90 + (30 + 28) + 10);
    EXPECT_EQ(icon.y, 270);

    Dynamic self{ObjectPtr(std::make_shared<HealthIcon>("a"))};
    EXPECT_EQ(Reflect::getProperty(self, "char").asString(), "a");
    // Scripts stop the following by writing null, so the property has to accept an empty value.
    EXPECT_TRUE(Reflect::setProperty(self, "sprTracker", Dynamic()));
}

TEST_F(PropTest, AnimatedPropsIdleOnTheirFirstAnimation) {
    // The first name in the list becomes the idle animation, so the order of the names matters.
    BGSprite prop("stage/prop", 5, 6, 0.9, 0.8, std::vector<std::string>{"idle", "hey"});
    EXPECT_EQ(prop.idleAnim, "idle");
    EXPECT_EQ(prop.animation.name(), "idle");
    EXPECT_TRUE(prop.animation.exists("hey"));
    EXPECT_TRUE(prop.active);
    EXPECT_EQ(prop.scrollFactor, FlxPoint(0.9, 0.8));
    EXPECT_TRUE(prop.antialiasing);
    // Another animation is played first; otherwise dance() returning to idle could not be told
    // from dance() doing nothing.
    prop.animation.play("hey");
    prop.dance();
    EXPECT_EQ(prop.animation.name(), "idle");

    // An empty list is not the same as no list: the sheet is still cut into frames and the prop
    // stays active, but with no idle animation dance() has nothing to play.
    BGSprite bare("stage/prop", 0, 0, 1, 1, std::vector<std::string>{});
    EXPECT_GT(bare.numFrames(), 0);
    EXPECT_FALSE(bare.idleAnim);
    EXPECT_TRUE(bare.active);
    bare.dance();
    EXPECT_EQ(bare.animation.curAnim, nullptr);

    // Without a list the image is loaded as one still frame and the prop is made inactive, as is
    // one built with no image.
    BGSprite still("stage/still", 1, 2, 0, 0);
    EXPECT_EQ(still.numFrames(), 1);
    EXPECT_FALSE(still.active);
    BGSprite nothing(std::nullopt);
    EXPECT_EQ(nothing.numFrames(), 0);
    EXPECT_FALSE(nothing.active);

    // A sheet that is not there leaves a prop without frames, not a crash.
    BGSprite lost("stage/lost", 0, 0, 1, 1, std::vector<std::string>{"idle"});
    EXPECT_EQ(lost.numFrames(), 0);
    lost.dance();
}

TEST_F(PropTest, DancingPropsAlternateHalvesAndTheGirlsCanBeScared) {
    BackgroundDancer dancer(1, 2);
    EXPECT_EQ(dancer.animation.name(), "danceLeft");
    EXPECT_EQ(dancer.animation.getByName("danceLeft")->numFrames(), 15);
    EXPECT_TRUE(dancer.antialiasing);

    BackgroundGirls girls(0, 0);
    EXPECT_FALSE(girls.antialiasing);
    // Frame 14 belongs to neither half.
    EXPECT_EQ(girls.animation.getByName("danceLeft")->numFrames(), 14);
    EXPECT_EQ(girls.animation.getByName("danceRight")->numFrames(), 15);

    // Expects a prop that is showing danceLeft, as both are after construction. Four dances go
    // right, left, right, left, so the prop leaves in the half it came in with. The updates in
    // between move the frame on, so a half that resumed instead of restarting would not be at
    // frame 0.
    auto alternates = [](auto& prop) {
        prop.dance();
        EXPECT_EQ(prop.animation.name(), "danceRight");
        prop.update(0.2);
        prop.dance();
        EXPECT_EQ(prop.animation.name(), "danceLeft");
        // Forced: a half shown again starts over.
        prop.update(0.2);
        prop.dance();
        prop.dance();
        EXPECT_EQ(prop.animation.curAnim->curFrame, 0);
    };
    alternates(dancer);
    alternates(girls);

    // The girls left the helper on danceLeft, so this dance puts them on danceRight. That makes
    // the change back to danceLeft below the work of getScared().
    girls.dance();
    ASSERT_EQ(girls.animation.name(), "danceRight");
    girls.getScared();
    EXPECT_EQ(girls.animation.name(), "danceLeft");
    // The half keeps its name when the girls are scared, so only the frame name shows that its
    // pictures were replaced.
    EXPECT_EQ(girls.animation.frameName(), "BG fangirls dissuaded0000");
}
