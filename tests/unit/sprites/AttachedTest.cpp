/*
 * Checks how a label or sprite takes its place and looks from another sprite, its tracker. A test
 * builds a plain sprite as the target, hands it over through sprTracker, sets the offsets and runs
 * one update(), which is where the copying happens. The expected values are then the target's own
 * plus the offsets. Targets that are detached, destroyed or freed must leave the follower as it
 * last was, and the tests move a destroyed target to prove it is no longer read.
 */
#include "SpritesTree.h"
#include "platform/reflect/Reflect.h"
#include "sprites/AttachedFlxText.h"
#include "sprites/AttachedSprite.h"
#include "sprites/AttachedText.h"

namespace {

// The alphabet sheet serves the glyph labels; "ui/marker" is an animated sheet, and "ui/still" a
// lone picture without a description, so it loads as one frame.
struct AttachedTest : SpritesTree {
    void SetUp() override {
        SpritesTree::SetUp();
        alphabetSheet();
        sheet("assets", "ui/marker");
        copy("sheet.png", "assets/images/ui/still.png");
    }
    static std::shared_ptr<FlxSprite> target(double x, double y) {
        auto s = std::make_shared<FlxSprite>(x, y);
        s->width = 200;
        return s;
    }
};

} // namespace

TEST_F(AttachedTest, AttachedTextFollowsItsRowInTheSameFrame) {
    auto row = target(90, 300);
    AttachedText label("ab", 400, -55, true);
    EXPECT_FALSE(label.isMenuItem);
    label.sprTracker = row;
    label.update(1.0 / 60);
    // 90 + 400 across and 300 - 55 down. The glyphs must match after the same update, or the
    // letters would trail their row by a frame.
    EXPECT_EQ(label.x, 490);
    EXPECT_EQ(label.y, 245);
    EXPECT_EQ(label.members[0]->x, 490);
    EXPECT_EQ(label.members[0]->y, 245);

    // Detached, destroyed or freed trackers leave the label where it is.
    label.sprTracker.reset();
    label.update(1.0 / 60);
    EXPECT_EQ(label.x, 490);
    label.sprTracker = row;
    row->destroy();
    // If the destroyed row were still followed, the label would jump to 0 + 400.
    row->x = 0;
    label.update(1.0 / 60);
    EXPECT_EQ(label.x, 490);
    row.reset();
    label.update(1.0 / 60);
    EXPECT_EQ(label.x, 490);
}

TEST_F(AttachedTest, AttachedSpritesCopyWhatTheyAreAskedTo) {
    AttachedSprite still("ui/still");
    EXPECT_EQ(still.numFrames(), 1);
    EXPECT_EQ(still.scrollFactor, FlxPoint(0, 0));
    still.setPosition(3, 4);
    still.update(1.0 / 60);
    EXPECT_EQ(still.x, 3);
    // Without a tracker, update() leaves the scroll factor at zero; the cases below show it being
    // copied once there is one.
    EXPECT_EQ(still.scrollFactor, FlxPoint(0, 0));

    struct Case {
        double trackedAlpha, alphaAdd;
        bool copyAlpha, copyVisible, trackedVisible;
        double alpha;
        bool visible;
    } cases[] = {
        {0.6, 0.5, true, false, false, 1.0, true},
        {0.6, -0.1, true, false, false, 0.5, true},
        {0.6, 0.5, false, false, false, 0.3, true},
        {0.2, 0, true, true, false, 0.2, false},
    };
    // The alphas in turn: 0.6 + 0.5 is capped at 1, 0.6 - 0.1 gives 0.5, copying switched off
    // keeps the sprite's own 0.3 and ignores alphaAdd, and 0.2 + 0 stays 0.2. The hidden target
    // hides the sprite only in the last case, where copyVisible is set.
    for (const auto& c : cases) {
        auto tracked = target(10, 20);
        tracked->alpha = c.trackedAlpha;
        tracked->visible = c.trackedVisible;
        tracked->angle = 30;
        tracked->scrollFactor.set(0.5, 0.25);
        AttachedSprite spr("ui/still");
        spr.alpha = 0.3;
        spr.alphaAdd = c.alphaAdd;
        spr.copyAlpha = c.copyAlpha;
        spr.copyVisible = c.copyVisible;
        spr.xAdd = -4;
        spr.yAdd = 6;
        spr.angleAdd = 5;
        spr.sprTracker = tracked;
        spr.update(1.0 / 60);
        // 10 - 4, 20 + 6 and, for the angle, 30 + 5.
        EXPECT_EQ(spr.x, 6);
        EXPECT_EQ(spr.y, 26);
        EXPECT_EQ(spr.angle, 35);
        EXPECT_EQ(spr.scrollFactor, FlxPoint(0.5, 0.25));
        EXPECT_NEAR(spr.alpha, c.alpha, 1e-12);
        EXPECT_EQ(spr.visible, c.visible);
    }

    AttachedSprite once("ui/marker", std::string("left"));
    // The frames come from the "left" prefix, but the animation is registered as "idle".
    EXPECT_EQ(once.animation.name(), "idle");
    for (int i = 0; i < 30; ++i)
        once.update(1.0 / 60);
    EXPECT_TRUE(once.animation.finished());
    // Played once, it stops on its second and last frame instead of wrapping to 0.
    EXPECT_EQ(once.animation.curAnim->curFrame, 1);
    AttachedSprite looping("ui/marker", std::string("left"), std::nullopt, true);
    EXPECT_TRUE(looping.animation.curAnim->looped);
}

TEST_F(AttachedTest, AttachedFlxTextCopiesAngleAndAlphaButNeverVisibility) {
    auto tracked = target(50, 60);
    tracked->angle = 12;
    tracked->alpha = 0.4;
    tracked->visible = false;
    AttachedFlxText label(0, 0, 0, "event", 16);
    label.xAdd = 10;
    label.yAdd = -2;
    label.sprTracker = tracked;
    label.update(1.0 / 60);
    EXPECT_EQ(label.x, 60);
    EXPECT_EQ(label.y, 58);
    EXPECT_EQ(label.angle, 12);
    EXPECT_DOUBLE_EQ(label.alpha, 0.4);
    EXPECT_TRUE(label.visible);

    tracked->destroy();
    // Following the destroyed target would give 0 + 10.
    tracked->x = 0;
    label.update(1.0 / 60);
    EXPECT_EQ(label.x, 60);

    Dynamic self{ObjectPtr(std::make_shared<AttachedSprite>("ui/still"))};
    EXPECT_FALSE(Reflect::getProperty(self, "copyVisible").asBool());
    EXPECT_TRUE(Reflect::setProperty(self, "xAdd", 7));
    EXPECT_EQ(Reflect::getProperty(self, "xAdd").asFloat(), 7);
}
