#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "platform/display/FlxAtlasFrames.h"
#include "platform/display/FlxSprite.h"
#include "platform/util/Trace.h"
#include "unit/display/DisplayTestUtil.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct AtlasTest : DisplayTest {
    std::vector<std::string> traces;
    void SetUp() override {
        DisplayTest::SetUp();
        setTraceSink([this](const std::string& line) { traces.push_back(line); });
    }
    void TearDown() override {
        setTraceSink(nullptr);
        DisplayTest::TearDown();
    }
    std::shared_ptr<FlxAtlasFrames> sparrow() {
        return FlxAtlasFrames::fromSparrow(displayFixture("atlas.png"), displayFixture("atlas.xml"));
    }
};

} // namespace

TEST_F(AtlasTest, SparrowFramesInFileOrderWithTrimAndRotation) {
    auto frames = sparrow();
    ASSERT_EQ(frames->numFrames(), 9);
    ASSERT_TRUE(frames->parent);
    EXPECT_EQ(frames->parent->width, 16);
    EXPECT_EQ(frames->parent->height, 8);
    struct Want {
        const char* name;
        double rx, ry, rw, rh;
        bool rotated;
        double srcW, srcH, offX, offY;
    };
    const Want want[] = {
        {"idle0000", 0, 0, 4, 4, false, 4, 4, 0, 0},
        {"idle0002", 4, 0, 2, 3, false, 4, 5, 1, 1},
        // Untrimmed and rotated: the source box is the region turned back.
        {"idle0001", 8, 0, 3, 5, true, 5, 3, 0, 0},
        {"spin0000", 12, 0, 2, 4, true, 6, 5, 1, 2},
    };
    for (int i = 0; i < 4; ++i) {
        auto& f = *frames->frames[i];
        const Want& w = want[i];
        EXPECT_EQ(f.name, w.name);
        EXPECT_EQ(f.frame, FlxRect(w.rx, w.ry, w.rw, w.rh)) << w.name;
        EXPECT_EQ(f.rotated, w.rotated) << w.name;
        EXPECT_EQ(f.sourceSize, FlxPoint(w.srcW, w.srcH)) << w.name;
        EXPECT_EQ(f.offset, FlxPoint(w.offX, w.offY)) << w.name;
    }
    EXPECT_EQ(frames->getIndexByName("spin0000"), 3);
    EXPECT_EQ(frames->getByName("nope"), nullptr);
    // Parsed once per graphic and description.
    EXPECT_EQ(sparrow(), frames);
    // The description may be the XML text itself.
    auto inline_ =
        FlxAtlasFrames::fromSparrow(displayFixture("atlas.png"), readFile(displayFixture("atlas.xml")));
    EXPECT_EQ(inline_->numFrames(), 9);
    EXPECT_TRUE(traces.empty());
}

TEST_F(AtlasTest, RotatedAndTrimmedFramesMapOntoTheirTexels) {
    // The rotated frame's top-left source texel is the green texel at (10, 0) of the image.
    auto s = std::make_shared<FlxSprite>();
    s->setFrames(sparrow());
    s->animation.setFrameName("idle0001");
    EXPECT_EQ(s->frameWidth, 5);
    EXPECT_EQ(s->frameHeight, 3);
    DrawQuad q;
    ASSERT_TRUE(s->computeQuad(*cam, q));
    // Corner 0 is the source's top-left: texture (11, 0), the region's top-right.
    EXPECT_FLOAT_EQ(q.u[0], 11.0f / 16);
    EXPECT_FLOAT_EQ(q.v[0], 0);
    // Corner 3 (bottom-right of the source) is the region's bottom-left, texture (8, 5).
    EXPECT_FLOAT_EQ(q.u[3], 8.0f / 16);
    EXPECT_FLOAT_EQ(q.v[3], 5.0f / 8);
    EXPECT_EQ(q.x[0], 0);
    EXPECT_EQ(q.x[3], 5);
    EXPECT_EQ(q.y[3], 3);

    // A trimmed frame sits at its offset inside the source box, and a flip mirrors within that box.
    s->animation.setFrameName("idle0002");
    EXPECT_EQ(s->frameWidth, 4);
    EXPECT_EQ(s->frameHeight, 5);
    ASSERT_TRUE(s->computeQuad(*cam, q));
    EXPECT_EQ(q.x[0], 1);
    EXPECT_EQ(q.y[0], 1);
    EXPECT_EQ(q.x[3], 3);
    EXPECT_EQ(q.y[3], 4);
    s->flipX = true;
    ASSERT_TRUE(s->computeQuad(*cam, q));
    EXPECT_EQ(q.x[0], 3);
    EXPECT_EQ(q.x[1], 1);

    // Rotated and trimmed: region (12, 0, 2, 4) shows as 4 x 2 at (1, 2) in a 6 x 5 box.
    s->flipX = false;
    s->animation.setFrameName("spin0000");
    ASSERT_TRUE(s->computeQuad(*cam, q));
    EXPECT_EQ(q.x[0], 1);
    EXPECT_EQ(q.y[0], 2);
    EXPECT_EQ(q.x[3], 5);
    EXPECT_EQ(q.y[3], 4);
    EXPECT_FLOAT_EQ(q.u[0], 14.0f / 16);
    EXPECT_FLOAT_EQ(q.v[0], 0);
}

TEST_F(AtlasTest, PackerTextFrames) {
    auto frames =
        FlxAtlasFrames::fromSpriteSheetPacker(displayFixture("atlas.png"), displayFixture("atlas.txt"));
    ASSERT_EQ(frames->numFrames(), 3);
    EXPECT_EQ(frames->frames[1]->name, "b");
    EXPECT_EQ(frames->frames[1]->frame, FlxRect(4, 0, 2, 3));
    EXPECT_EQ(frames->frames[1]->sourceSize, FlxPoint(2, 3));
    EXPECT_EQ(frames->frames[2]->name, "c");
    EXPECT_EQ(frames->frames[2]->offset, FlxPoint(0, 0));
}

TEST_F(AtlasTest, BrokenSheetsGiveEmptyFramesAndOneTrace) {
    struct Case {
        const char* what;
        std::string image, description;
    };
    const Case cases[] = {
        {"missing image", displayFixture("missing.png"), displayFixture("atlas.xml")},
        {"missing description", displayFixture("atlas.png"), displayFixture("missing.xml")},
        {"broken xml", displayFixture("atlas.png"), "<TextureAtlas><SubTexture name=\"a\""},
        {"no atlas element", displayFixture("atlas.png"), "<other/>"},
    };
    for (const auto& c : cases) {
        traces.clear();
        auto frames = FlxAtlasFrames::fromSparrow(c.image, c.description);
        ASSERT_TRUE(frames) << c.what;
        EXPECT_EQ(frames->numFrames(), 0) << c.what;
        EXPECT_EQ(traces.size(), 1u) << c.what;
        // A sprite given them has no frame and draws nothing.
        FlxSprite s;
        s.setFrames(frames);
        EXPECT_EQ(s.frameWidth, 0) << c.what;
        EXPECT_EQ(s.width, 0) << c.what;
        s.animation.addByPrefix("idle", "idle");
        s.animation.play("idle");
        EXPECT_EQ(s.animation.curAnim, nullptr) << c.what;
        s.draw();
    }
}

TEST_F(AtlasTest, TileFramesAndMissingImages) {
    FlxSprite icon;
    icon.loadGraphic(displayFixture("atlas.png"), true, 4, 4);
    EXPECT_EQ(icon.numFrames(), 8);
    EXPECT_EQ(icon.frameWidth, 4);
    EXPECT_EQ(icon.frames()->frames[5]->frame, FlxRect(4, 4, 4, 4));
    // A 0 size means square cells of the image height.
    icon.loadGraphic(displayFixture("atlas.png"), true);
    EXPECT_EQ(icon.numFrames(), 2);
    EXPECT_EQ(icon.frameWidth, 8);
    // A cell larger than the image still gives one (clipped) frame.
    icon.loadGraphic(displayFixture("atlas.png"), true, 150, 150);
    EXPECT_EQ(icon.numFrames(), 1);
    EXPECT_EQ(icon.frameWidth, 16);
    EXPECT_EQ(icon.frameHeight, 8);

    FlxSprite whole(5, 6, displayFixture("atlas.png"));
    EXPECT_EQ(whole.width, 16);
    EXPECT_EQ(whole.origin, FlxPoint(8, 4));

    // A missing image: one trace however often it is asked for, and a sprite that draws nothing.
    traces.clear();
    FlxSprite a, b;
    a.loadGraphic("assets/images/num10.png");
    b.loadGraphic("assets/images/num10.png");
    EXPECT_EQ(traces.size(), 1u);
    EXPECT_EQ(a.graphic, nullptr);
    EXPECT_EQ(a.width, 0);
}

TEST_F(AtlasTest, CachePurgeKeepsWhatIsUsedOrPersistent) {
    auto used = std::make_shared<FlxSprite>();
    used->setFrames(sparrow());
    {
        FlxSprite gone;
        gone.loadGraphic(displayFixture("atlas.png"), true, 4, 4, true, "unique-tiles");
    }
    auto kept = FlxG::bitmap.create(8, 8, 0xFF00FF00);
    kept->persist = true;
    auto weakKept = std::weak_ptr<FlxGraphic>(kept);
    kept.reset();
    FlxG::bitmap.create(9, 9, 0xFF00FF00);
    EXPECT_EQ(FlxG::bitmap.count(), 4);

    FlxG::bitmap.clearUnused();
    EXPECT_EQ(FlxG::bitmap.count(), 2);
    EXPECT_TRUE(FlxG::bitmap.checkCache(used->graphic->key));
    EXPECT_TRUE(weakKept.lock());
    // Atlas frames are still cached on the kept graphic.
    EXPECT_EQ(sparrow(), used->frames());

    // Clearing persist at run time lets the next purge free it.
    weakKept.lock()->persist = false;
    used.reset();
    FlxG::bitmap.clearUnused();
    EXPECT_EQ(FlxG::bitmap.count(), 0);
    EXPECT_FALSE(weakKept.lock());
}

TEST_F(AtlasTest, GraphicsFromBitmapsAndDefaultPersist) {
    auto bmp = BitmapData::fromFile(displayFixture("atlas.png"));
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->getPixel32(10, 0), 0xFF00FF00u);
    EXPECT_EQ(bmp->getPixel32(0, 7), 0u);
    EXPECT_EQ(BitmapData::fromFile(displayFixture("missing.png")), nullptr);

    FlxGraphic::defaultPersist = true;
    auto g = FlxGraphic::fromBitmapData(bmp);
    EXPECT_TRUE(g->persist);
    // The same bitmap again gives the cached graphic; unique makes another.
    EXPECT_EQ(FlxGraphic::fromBitmapData(bmp), g);
    EXPECT_NE(FlxGraphic::fromBitmapData(bmp, true), g);
    FlxGraphic::defaultPersist = false;
}
