// The story menu's week rows and character slots on a throw-away asset tree.
#include "frontend/MenuCharacter.h"
#include "frontend/MenuItem.h"
#include "platform/app/FlxG.h"
#include "unit/sprites/SpritesTree.h"

namespace {

// The frame time is a global that the rows read when they are constructed. It is fixed at 1/60
// second for each test and put back afterwards, so that other tests are not affected.
struct MenuSprites : SpritesTree {
    double oldElapsed = 0;
    void SetUp() override {
        SpritesTree::SetUp();
        oldElapsed = FlxG::elapsed;
        FlxG::elapsed = 1.0 / 60;
    }
    void TearDown() override {
        FlxG::elapsed = oldElapsed;
        SpritesTree::TearDown();
    }
    // A menu sheet of two 64 x 64 frames per prefix.
    void menuSheet(const std::string& key, const std::vector<std::string>& prefixes) {
        // Frame names end in a four-digit number: the prefix "M GF Idle" yields "M GF Idle0000"
        // and "M GF Idle0001". The frames all cover the same area of the picture, since only their
        // names and number matter here.
        std::string xml = "<TextureAtlas imagePath=\"x.png\">";
        for (const auto& p : prefixes)
            for (int i = 0; i < 2; ++i)
                xml += "<SubTexture name=\"" + p + "000" + std::to_string(i) +
                       "\" x=\"0\" y=\"0\" width=\"64\" height=\"64\"/>";
        write("assets/images/menucharacters/" + key + ".xml", xml + "</TextureAtlas>");
        copy("sheet.png", "assets/images/menucharacters/" + key + ".png");
    }
};

TEST_F(MenuSprites, ARowEasesToItsSlotAndJumpsThereOnALongFrame) {
    // Target 0 belongs to y 480, so the row starts 28 pixels short. One frame at 60 a second
    // covers 0.17 of that and ends at 456.76.
    MenuItem row(0, 452, 0);
    row.update(1.0 / 60);
    EXPECT_NEAR(row.y, 452 + 28 * 0.17, 1e-9);
    // A tenth of a second is long enough to cover the whole distance, and the row must stop
    // exactly at 480 without overshooting.
    row.update(0.1);
    EXPECT_DOUBLE_EQ(row.y, 480);
    EXPECT_DOUBLE_EQ(row.week->y, 480) << "the picture moves with its row";
    // Rows are 120 pixels apart, so two rows up is 480 - 240 = 240.
    row.targetY = -2;
    row.update(0.1);
    EXPECT_DOUBLE_EQ(row.y, 240);
}

TEST_F(MenuSprites, AFlashingRowAlternatesHalfCyclesAndNeverStops) {
    struct Case {
        double elapsed;
        int fakeFramerate;
    };
    // 60 and 240 frames a second; a hitch or a stopped clock still gives a usable cycle.
    for (auto [elapsed, rate] : std::vector<Case>{{1.0 / 60, 6}, {1.0 / 240, 24}, {0.5, 2}, {0, 6}}) {
        // Must be set before the row is built, because the row works out its cycle then. The cycle
        // is a tenth of the frame rate, 60 / 10 = 6 or 240 / 10 = 24, and at least 2. A frame time
        // of 0 gives 6.
        FlxG::elapsed = elapsed;
        MenuItem row(0, 0, 0);
        EXPECT_EQ(row.fakeFramerate, rate);
        row.update(1.0 / 60);
        EXPECT_EQ(row.week->color, 0xFFFFFFFFu) << "no tint before flashing";
        row.startFlashing();
        // The second call must neither switch the flashing off nor disturb the pattern.
        row.startFlashing();
        std::string seen;
        for (int i = 0; i < 2 * row.fakeFramerate; ++i) {
            row.update(1.0 / 60);
            seen += row.week->color == 0xFFFFFFFFu ? 'w' : 'c';
        }
        if (rate == 6) {
            // Within a cycle of 6 the first half is white and the second tinted. The count is
            // already 1 at the first update, so the opening white run has two frames and the later
            // one three.
            EXPECT_EQ(seen, "wwcccwwwcccw") << "frames 1 to 12";
        }
        if (rate == 2) {
            EXPECT_EQ(seen, "cwcw") << "a hitch at construction still flashes";
        }
    }
}

TEST_F(MenuSprites, CharactersLoadFromTheTableAndKeepARunningAnimationOnTheSameName) {
    // The sheets have to be written before registerAssets is called, so that they are among the
    // registered files.
    menuSheet("Menu_BF", {"M BF Idle", "M bf HEY"});
    menuSheet("Menu_GF", {"M GF Idle"});
    registerAssets();

    MenuCharacter slot(490, std::nullopt);
    EXPECT_EQ(slot.character, "bf") << "null means bf";
    EXPECT_EQ(slot.animation.name(), "idle");
    EXPECT_DOUBLE_EQ(slot.offset.x, 15);
    EXPECT_DOUBLE_EQ(slot.offset.y, -40);

    // Moves away from idle so that a reload would show: setting up the character again would start
    // idle.
    slot.animation.play("confirm");
    slot.changeCharacter("bf");
    EXPECT_EQ(slot.animation.name(), "confirm") << "the same name changes nothing";

    slot.changeCharacter("gf");
    EXPECT_EQ(slot.animation.name(), "idle");
    // The animations of the previous character must go, or "confirm" would still play frames of
    // the old sheet.
    EXPECT_FALSE(slot.animation.exists("confirm"));
    EXPECT_DOUBLE_EQ(slot.offset.y, -25);

    // A name outside the table keeps the frames it had and plays their idle.
    slot.changeCharacter("nobody");
    EXPECT_EQ(slot.character, "nobody");
    EXPECT_GT(slot.numFrames(), 0);
    EXPECT_EQ(slot.animation.name(), "idle");

    MenuCharacter empty(170, "");
    EXPECT_EQ(empty.numFrames(), 0) << "an empty slot never gets frames";
    EXPECT_EQ(empty.animation.curAnim, nullptr);
}

TEST_F(MenuSprites, ACharacterWithoutItsSheetShowsNothingAndStillWorks) {
    registerAssets();
    // No sheet was written for this test. The name is still stored, and playing, updating and
    // changing character must all work with no frames.
    MenuCharacter slot(490, "bf");
    EXPECT_EQ(slot.character, "bf");
    EXPECT_EQ(slot.numFrames(), 0);
    EXPECT_EQ(slot.animation.curAnim, nullptr);
    slot.animation.play("confirm");
    slot.update(1.0 / 60);
    slot.changeCharacter("dad");
    EXPECT_EQ(slot.character, "dad");
    EXPECT_TRUE(traced("menucharacters/Menu_BF")) << "the missing sheet is named in a trace line";
}

} // namespace
