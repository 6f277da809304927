#include <gtest/gtest.h>

#include <vector>

#include "platform/display/FlxAtlasFrames.h"
#include "platform/display/FlxSprite.h"
#include "platform/util/Trace.h"
#include "unit/display/DisplayTestUtil.h"

namespace {

struct AnimationTest : DisplayTest {
    std::shared_ptr<FlxSprite> s;
    void SetUp() override {
        DisplayTest::SetUp();
        s = std::make_shared<FlxSprite>();
        s->setFrames(FlxAtlasFrames::fromSparrow(displayFixture("atlas.png"), displayFixture("atlas.xml")));
    }
    std::vector<std::string> names(const std::string& anim) {
        std::vector<std::string> out;
        auto a = s->animation.getByName(anim);
        if (!a) return out;
        for (int i : a->frames)
            out.push_back(s->frames()->frames[i]->name);
        return out;
    }
    // A sprite of n tile frames, for play arithmetic.
    static std::shared_ptr<FlxSprite> tiles() {
        auto t = std::make_shared<FlxSprite>();
        t->loadGraphic(displayFixture("atlas.png"), true, 2, 2);
        return t;
    }
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(AnimationTest, PrefixMatchingAndOrdering) {
    struct Case {
        const char* prefix;
        Names want;
    };
    const Case cases[] = {
        // Numeric order, whatever the file order.
        {"idle", {"idle0000", "idle0001", "idle0002"}},
        // The number after "X" does not parse: all count as 0 and keep file order.
        {"X", {"X instance 10004", "X instance 10002"}},
        // The postfix from the first "." after the prefix is cut before parsing.
        {"open", {"open0001.png", "open0002.png", "open0010.png"}},
        // Case-sensitive: nothing.
        {"IDLE", {}},
    };
    for (const auto& c : cases) {
        s->animation.addByPrefix("a", c.prefix, 24, false);
        EXPECT_EQ(names("a"), c.want) << c.prefix;
        s->animation.remove("a");
    }
}

TEST_F(AnimationTest, ByIndicesAndByList) {
    s->animation.addByIndices("box", "X instance 1", {2, 4, 7, 2}, "", 24, false);
    EXPECT_EQ(names("box"), (Names{"X instance 10002", "X instance 10004", "X instance 10002"}));
    s->animation.addByIndices("png", "open", {10, 1}, ".png");
    EXPECT_EQ(names("png"), (Names{"open0010.png", "open0001.png"}));
    s->animation.addByIndices("none", "open", {5}, ".png");
    EXPECT_FALSE(s->animation.exists("none"));

    // Indices past the frames are dropped; none left adds nothing; the same name replaces.
    s->animation.add("list", {8, 99, 0});
    EXPECT_EQ(s->animation.getByName("list")->frames, (std::vector<int>{8, 0}));
    s->animation.add("empty", {99});
    EXPECT_FALSE(s->animation.exists("empty"));
    s->animation.add("list", {1});
    EXPECT_EQ(s->animation.getByName("list")->frames, (std::vector<int>{1}));

    s->animation.addByPrefix("idle", "idle");
    s->animation.appendByPrefix("idle", "open");
    EXPECT_EQ(names("idle").size(), 6u);
}

TEST_F(AnimationTest, FrameSizeFollowsTheAnimationFrame) {
    s->animation.addByPrefix("idle", "idle", 10, false);
    s->animation.play("idle");
    EXPECT_EQ(s->frameWidth, 4);
    EXPECT_EQ(s->frameHeight, 4);
    s->update(0.11);
    EXPECT_EQ(s->animation.frameName(), "idle0001");
    EXPECT_EQ(s->frameWidth, 5);
    EXPECT_EQ(s->frameHeight, 3);
    // The hitbox stays until updateHitbox.
    EXPECT_EQ(s->width, 4);
    // New frames drop every animation.
    s->setFrames(FlxAtlasFrames::fromSparrow(displayFixture("atlas.png"), displayFixture("atlas.xml")));
    EXPECT_EQ(s->animation.curAnim, nullptr);
    EXPECT_FALSE(s->animation.exists("idle"));
    EXPECT_EQ(s->frameWidth, 4);
}

TEST_F(AnimationTest, PlayTable) {
    auto t = tiles(); // 32 frames
    auto& anim = t->animation;
    anim.add("run", {0, 1, 2, 3}, 10, false);
    anim.add("loop", {4, 5, 6}, 10, true);
    anim.add("still", {7, 8}, 0, false);

    anim.play("run");
    t->update(0.15);
    EXPECT_EQ(anim.curAnim->curFrame, 1);
    // The same animation, unforced and unfinished, keeps running.
    anim.play("run");
    EXPECT_EQ(anim.curAnim->curFrame, 1);
    // Forced, it restarts at the frame asked for; past the end clamps.
    anim.play("run", true, false, 2);
    EXPECT_EQ(anim.curAnim->curFrame, 2);
    anim.play("run", true, false, 99);
    EXPECT_EQ(anim.curAnim->curFrame, 3);
    // Reversed counts the frame from the end; a change of direction restarts.
    anim.play("run", false, true, 1);
    EXPECT_EQ(anim.curAnim->curFrame, 2);
    EXPECT_TRUE(anim.curAnim->reversed);

    // Finished and unforced: restarts.
    anim.play("run", true);
    t->update(1.0);
    EXPECT_TRUE(anim.finished());
    EXPECT_EQ(anim.curAnim->curFrame, 3);
    anim.play("run");
    EXPECT_FALSE(anim.finished());
    EXPECT_EQ(anim.curAnim->curFrame, 0);

    // Reversed non-looped playback ends on frame 0, finished.
    anim.play("run", true, true);
    for (int i = 0; i < 10; ++i)
        t->update(0.05);
    EXPECT_EQ(anim.curAnim->curFrame, 0);
    EXPECT_TRUE(anim.finished());
    EXPECT_EQ(t->frameIndex(), 0);

    // Looped animations wrap and never finish.
    anim.play("loop");
    t->update(0.35);
    EXPECT_EQ(anim.curAnim->curFrame, 0);
    EXPECT_FALSE(anim.finished());
    EXPECT_EQ(t->frameIndex(), 4);

    // 0 fps: finished at once, never advances.
    anim.play("still");
    EXPECT_TRUE(anim.finished());
    t->update(5);
    EXPECT_EQ(anim.curAnim->curFrame, 0);
    // Writing the frame rate takes effect at the next play.
    anim.curAnim->frameRate = 20;
    anim.play("still", true);
    t->update(0.06);
    EXPECT_EQ(anim.curAnim->curFrame, 1);

    // An unknown name changes nothing; an empty one stops and clears.
    anim.play("hey");
    EXPECT_EQ(anim.name(), "still");
    anim.play("");
    EXPECT_EQ(anim.curAnim, nullptr);
    EXPECT_EQ(anim.name(), "");
}

TEST_F(AnimationTest, CurFrameWritesAndRemoval) {
    auto t = tiles();
    auto& anim = t->animation;
    anim.add("icon", {0, 1}, 0, false);
    anim.play("icon");
    // The health icon writes curFrame directly; the sprite shows it at the next draw.
    anim.curAnim->curFrame = 1;
    t->draw();
    EXPECT_EQ(t->frameIndex(), 1);
    // Out of range: clamped for a non-looped animation, which is then finished on the last frame.
    anim.curAnim->setCurFrame(7);
    EXPECT_EQ(anim.curAnim->curFrame, 1);
    EXPECT_TRUE(anim.curAnim->finished);
    anim.curAnim->curFrame = -3;
    t->draw();
    EXPECT_EQ(anim.curAnim->curFrame, 0);
    anim.add("loop", {2, 3, 4}, 10, true);
    anim.play("loop");
    anim.curAnim->setCurFrame(4);
    EXPECT_EQ(anim.curAnim->curFrame, 1);

    // Removing the current animation clears curAnim and leaves the frame shown.
    int shown = t->frameIndex();
    anim.remove("loop");
    EXPECT_EQ(anim.curAnim, nullptr);
    EXPECT_EQ(t->frameIndex(), shown);
    t->update(1);
    t->draw();
}
