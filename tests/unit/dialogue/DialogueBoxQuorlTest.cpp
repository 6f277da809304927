#include <gtest/gtest.h>

#include "DialogueFixture.h"
#include "platform/reflect/Reflect.h"
#include "sprites/Alphabet.h"
#include "sprites/DialogueBoxQuorl.h"

namespace {
// Fixture sizes: the bubble frames are 100 x 50 (90 x 45 on screen), bf 200 x 300 and quorlic 300 x 400 (70 %
// on screen). Opening bubble animations have 4 frames.
struct QuorlGame : DialogueGame {
    int finished = 0;
    int lines = 0;

    std::shared_ptr<DialogueBoxQuorl> open(std::vector<std::string> list,
                                           std::optional<std::string> song = std::nullopt) {
        auto box = std::make_shared<DialogueBoxQuorl>(std::move(list), song);
        box->setScrollFactor(0, 0);
        box->finishThing = [this] { ++finished; };
        box->nextDialogueThing = [this] { ++lines; };
        screen->add(box);
        return box;
    }
    // Types the line to its end with no key pressed.
    void typeOut(DialogueBoxQuorl& box) {
        ASSERT_TRUE(frameUntil([&] { return box.daText && box.daText->finishedText; }));
    }
};
} // namespace

TEST_F(QuorlGame, CastLinePlacesThePortraits) {
    auto box = open({"bf:right quorlic:center  x:left dad", "x:0:talk:0.05:normal:Hi"});
    // The double blank is a fifth entry with an empty name.
    ASSERT_EQ(box->arrayCharacters.size(), 5u);
    EXPECT_EQ(box->arrayPosition, (std::vector<int>{2, 1, 0, 0, 0}));

    auto& bf = *box->arrayCharacters[0];
    EXPECT_DOUBLE_EQ(bf.width, 140);
    EXPECT_FALSE(bf.flipX); // mirrored by its look, then again on the right
    EXPECT_DOUBLE_EQ(box->arrayStartPos[0], 1280 - 140 - 100);

    auto& quorlic = *box->arrayCharacters[1];
    EXPECT_DOUBLE_EQ(box->arrayStartPos[1], 40); // 180 - 140
    EXPECT_DOUBLE_EQ(quorlic.y, 770);            // waits below the screen
    EXPECT_DOUBLE_EQ(quorlic.x, 640 - 210 / 2.0);
    EXPECT_EQ(quorlic.animation.name(), "talkIdle");

    for (size_t i : {2u, 3u, 4u}) {
        auto& p = *box->arrayCharacters[i];
        EXPECT_FALSE(p.frames() && p.numFrames() > 0) << i; // no look of its own
        EXPECT_DOUBLE_EQ(p.x, 50 - 600) << i;
        EXPECT_DOUBLE_EQ(box->arrayStartPos[i], 50) << i;
        EXPECT_DOUBLE_EQ(p.alpha, 0) << i;
    }
}

TEST_F(QuorlGame, LineFieldsAndTalkingSpeed) {
    struct Case {
        const char* line;
        int speaker;
        const char* text;
        const char* mood;
        double fps; // of the speaker's animation; 0: portrait 0 not animated by the line
    } cases[] = {
        {"x:0:talk:0.05:normal:Hello there", 0, "Hello there", "normal", 24},
        {"whatever:0:angry:0.175:angry:Stop: now", 0, "Stop", "angry", 12},
        {":0:talk:0.5:loud:Slow", 0, "Slow", "normal", 12},
        {"x:0:talk:0.01:normal:Quick", 0, "Quick", "normal", 27.84},
        {"x:0:talk:-20:normal:Wild", 0, "Wild", "normal", 48},
        {"x:zero:talk:0.05:normal:NaN speaker", 0, "NaN speaker", "normal", 24},
        {"x:0:talk", 0, "", "normal", 24}, // no speed: typed at the usual 0.05
        {"x:7:talk:0.05:normal:Nobody", 7, "Nobody", "normal", 0},
    };
    for (const auto& c : cases) {
        auto box = open({"quorlic:left", c.line});
        EXPECT_EQ(box->lastCharacter, c.speaker) << c.line;
        EXPECT_EQ(box->textToType, c.text) << c.line;
        EXPECT_EQ(box->lastBoxType, c.mood) << c.line;
        ASSERT_TRUE(box->daText) << c.line;
        EXPECT_EQ(box->daText->text, c.text) << c.line;
        auto& p = box->arrayCharacters[0]->animation;
        if (c.fps > 0) {
            ASSERT_TRUE(p.curAnim) << c.line;
            EXPECT_NEAR(p.curAnim->frameRate, c.fps, 1e-9) << c.line;
        } else {
            EXPECT_EQ(p.name(), "talkIdle") << c.line;
        }
        screen->remove(box, true);
    }
    EXPECT_TRUE(traced("no typing speed"));
    EXPECT_TRUE(traced("not in the cast"));
}

TEST_F(QuorlGame, BubbleFollowsSpeakerPlaceAndMood) {
    auto box = open({"bf:right quorlic:center x:left",
                     "x:2:talk:0:normal:a",   // left speaker: opens mirrored
                     "x:2:talk:0:normal:b",   // same speaker, same mood: unchanged
                     "x:2:talk:0:angry:c",    // same speaker, new mood: the plain animation at once
                     "x:1:angry:0:angry:d",   // centre speaker: its own bubble, not mirrored
                     "x:0:talk:0:normal:e",   // right speaker
                     "x:9:talk:0:normal:f"}); // outside the cast: left rules
    struct Step {
        const char* shown;
        bool flipX;
        const char* settled;
        double offX, offY;
    } steps[] = {
        {"normalOpen", true, "normal", 10, 0},  {"normal", true, "normal", 10, 0},
        {"angry", true, "angry", 50, 65},       {"center-angryOpen", false, "center-angry", 60, 30},
        {"normalOpen", false, "normal", 20, 0}, {"normalOpen", true, "normal", 10, 0},
    };
    auto& b = *box->box;
    for (size_t i = 0; i < std::size(steps); ++i) {
        if (i > 0) tap();
        EXPECT_TRUE(b.visible);
        EXPECT_EQ(b.animation.name(), steps[i].shown) << i;
        EXPECT_EQ(b.flipX, steps[i].flipX) << i;
        // An opening plays once, then its plain form loops with the offsets set again.
        ASSERT_TRUE(frameUntil([&] { return b.animation.name() == steps[i].settled; }, 30)) << i;
        frame();
        EXPECT_EQ(b.animation.name(), steps[i].settled) << i;
        EXPECT_DOUBLE_EQ(b.offset.x, steps[i].offX) << i;
        EXPECT_DOUBLE_EQ(b.offset.y, steps[i].offY) << i;
    }
    EXPECT_EQ(lines, 6);
}

TEST_F(QuorlGame, KeysCompleteAdvanceAndCloseWithOneFinish) {
    auto box =
        open({"bf:left quorlic:right", "x:0:talk:0.05:normal:first line", "x:1:angry:0.05:angry:second"},
             "breakfast");
    EXPECT_EQ(box->currentText, 2);
    ASSERT_TRUE(FlxG::sound.music);
    EXPECT_EQ(FlxG::sound.music->assetId(), Paths::music("breakfast"));
    frame();
    EXPECT_EQ(lines, 1); // the first line counts once its owner is listening
    ASSERT_TRUE(box->daText);
    EXPECT_FALSE(box->daText->finishedText);

    // A key while typing shows the whole line at once.
    auto typing = box->daText;
    tap();
    EXPECT_NE(box->daText, typing);
    EXPECT_TRUE(box->daText->finishedText);
    EXPECT_EQ(box->daText->text, "first line");
    EXPECT_DOUBLE_EQ(box->daText->x, 90);
    EXPECT_DOUBLE_EQ(box->daText->y, 430);
    EXPECT_EQ(played("dialogueClose"), 1);
    EXPECT_EQ(box->currentText, 2);

    tap(FlxKey::A); // any key: the next line
    EXPECT_EQ(box->currentText, 3);
    EXPECT_EQ(lines, 2);
    typeOut(*box);
    tap(FlxKey::ENTER); // after the last line: the closing
    EXPECT_TRUE(box->dialogueEnded);
    EXPECT_EQ(box->daText, nullptr);
    EXPECT_EQ(played("dialogueClose"), 3);

    // The bubble plays its opening backwards; keys change nothing and play nothing.
    ASSERT_TRUE(box->box);
    EXPECT_EQ(box->box->animation.name(), "angryOpen");
    EXPECT_TRUE(box->box->animation.curAnim->reversed);
    for (int i = 0; i < 5; ++i)
        tap();
    EXPECT_EQ(played("dialogueClose"), 3);
    EXPECT_EQ(lines, 2);

    ASSERT_TRUE(frameUntil([&] { return finished > 0; }, 120));
    EXPECT_FALSE(box->exists);
    EXPECT_EQ(box->box, nullptr);
    EXPECT_EQ(box->bgFade, nullptr);
    EXPECT_TRUE(box->arrayCharacters.empty());
    EXPECT_EQ(std::count_if(box->members.begin(), box->members.end(), [](auto& m) { return m != nullptr; }),
              0);
    frame(30);
    tap();
    EXPECT_EQ(finished, 1);
}

TEST_F(QuorlGame, PortraitsSlideToTheirPlacesAndFallBackToIdle) {
    auto box = open({"bf:left quorlic:center x:right", "x:1:angry:0.05:normal:Hey you over there",
                     "x:0:talk:0:normal:Me?"});
    auto& bf = *box->arrayCharacters[0];
    auto& q = *box->arrayCharacters[1];
    auto& x = *box->arrayCharacters[2];
    double xRest = box->arrayStartPos[2];
    frame(20);
    // The speaker rises to its rest and shows; the others stay out of sight.
    EXPECT_DOUBLE_EQ(q.y, 40);
    EXPECT_DOUBLE_EQ(q.alpha, 1);
    EXPECT_DOUBLE_EQ(bf.x, 50 - 600);
    EXPECT_DOUBLE_EQ(bf.alpha, 0);
    EXPECT_DOUBLE_EQ(x.x, xRest + 600);
    EXPECT_EQ(q.animation.name(), "angry");

    typeOut(*box);
    ASSERT_TRUE(frameUntil([&] { return q.animation.name() == "angryIdle"; }, 60));

    tap();
    frame(20);
    EXPECT_DOUBLE_EQ(bf.x, 50);
    EXPECT_DOUBLE_EQ(bf.alpha, 1);
    EXPECT_DOUBLE_EQ(q.y, 770);
    EXPECT_DOUBLE_EQ(q.alpha, 0);

    // Closing: the portrait at index 1 leaves to the right, every other one to the left.
    tap();
    ASSERT_TRUE(box->dialogueEnded);
    double bfX = bf.x, qX = q.x, xX = x.x;
    frame();
    EXPECT_LT(bf.x, bfX);
    EXPECT_GT(q.x, qX);
    EXPECT_LT(x.x, xX);
}

TEST_F(QuorlGame, LinesWithoutACastOrWithoutLinesCloseAtOnce) {
    for (auto list : {std::vector<std::string>{}, std::vector<std::string>{"bf:left quorlic:right"}}) {
        finished = 0;
        auto box = open(list);
        ASSERT_TRUE(frameUntil([&] { return finished > 0; }, 120)) << list.size();
        frame(10);
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(lines, 0);
        EXPECT_FALSE(box->exists);
        EXPECT_EQ(played("dialogueClose"), 0);
    }
    EXPECT_TRUE(traced("no line"));
}

TEST_F(QuorlGame, MissingAnimationsAndSheetsStillPlay) {
    // "nod" is no animation of the speaker; "x" has no look at all; a line that is only a speaker index.
    auto box = open({"quorlic:center x:right", "x:0:nod:0:normal:Hmm", "x:1:talk:0:angry:Who", "x:1"});
    EXPECT_TRUE(traced("no animation \"nod\""));
    tap();
    tap();
    EXPECT_EQ(box->textToType, "");
    tap();
    ASSERT_TRUE(frameUntil([&] { return finished > 0; }, 120));
    EXPECT_EQ(lines, 3);
}

TEST_F(QuorlGame, ScriptsReachTheFieldsAndCallbacks) {
    auto box = open({"bf:left", "x:0:talk:0:normal:One", "x:0:talk:0:normal:Two"});
    Dynamic d{ObjectPtr(box)};
    EXPECT_EQ(Reflect::getPath(d, "textToType").asString(), "One");
    EXPECT_EQ(Reflect::getPath(d, "dialogueList.length").asInt(), 3);
    EXPECT_EQ(Reflect::getPath(d, "charPositionList").at(1).asString(), "center");
    EXPECT_DOUBLE_EQ(Reflect::getPath(d, "offsetPos").asFloat(), -600);
    EXPECT_TRUE(Reflect::getPath(d, "finishThing").isFunction());

    int scripted = 0;
    Reflect::setPath(d, "nextDialogueThing", Dynamic(DynamicFunction([&](const std::vector<Dynamic>&) {
                         ++scripted;
                         return Dynamic();
                     })));
    Reflect::callMethod(d, "startNextDialog", {});
    EXPECT_EQ(Reflect::getPath(d, "textToType").asString(), "Two");
    EXPECT_EQ(scripted, 1);
    // Past the last line the call shows nothing.
    Reflect::callMethod(d, "startNextDialog", {});
    EXPECT_EQ(box->currentText, 3);
    EXPECT_EQ(scripted, 1);
}
