/*
 * Drives the pixel dialogue box through its life: the panel opens, lines are typed, keys complete
 * or advance them, and after the last line everything fades before the finish callback runs. The
 * song is set before each box is built, because it decides the panel, colours, music and
 * portraits. The tests then step frames of 1/60 s and compare the box's fields with two callback
 * counters and the recorded sounds. Tests with several boxes remove each one before opening the
 * next.
 */
#include <gtest/gtest.h>

#include "DialogueFixture.h"
#include "gameplay/PlayState.h"
#include "platform/reflect/Reflect.h"
#include "platform/text/FlxTypeText.h"
#include "platform/util/Json.h"
#include "sprites/DialogueBox.h"

namespace {
// Fixture panels open in 5 frames (12 for "ridize") at 24 fps.
struct PixelGame : DialogueGame {
    int finished = 0;
    int lines = 0;
    Dynamic savedSong;

    void SetUp() override {
        DialogueGame::SetUp();
        // The song is static and open() overwrites it, so it is kept here and put back in TearDown
        // for whatever test runs next.
        savedSong = PlayState::SONG;
    }
    void TearDown() override {
        PlayState::SONG = savedSong;
        DialogueGame::TearDown();
    }
    std::shared_ptr<DialogueBox> open(const char* song, std::vector<std::string> list) {
        // Must come before the box is constructed. A null name gives an empty Dynamic, the case of
        // no song at all. The name is pasted into the JSON unescaped, so it may not contain quotes
        // or backslashes.
        PlayState::SONG = song ? Json::parse(std::string(R"({"song": ")") + song + "\"}") : Dynamic();
        auto box = std::make_shared<DialogueBox>(false, std::move(list));
        box->setScrollFactor(0, 0);
        // The callbacks are attached after construction, which is early enough because the first
        // line starts only once the panel has opened. The counters belong to the test, not the
        // box, so they add up over several boxes.
        box->finishThing = [this] { ++finished; };
        box->nextDialogueThing = [this] { ++lines; };
        screen->add(box);
        return box;
    }
    // The slowest panel needs 12 / 24 = 0.5 s, or 30 frames, so 60 is ample. A failed ASSERT
    // leaves only this helper: the test is marked failed but its body goes on.
    void waitOpened(DialogueBox& box) {
        ASSERT_TRUE(frameUntil([&] { return box.dialogueStarted; }, 60));
    }
    void typeOut(DialogueBox& box) {
        ASSERT_TRUE(frameUntil([&] { return box.dialogueEnded; }, 600));
    }
};
} // namespace

TEST_F(PixelGame, CleanDialogSplitsSpeakerFromText) {
    struct Case {
        const char* line;
        std::optional<std::string> speaker;
        const char* text;
    } cases[] = {
        {":bf:Beep boop", "bf", "Beep boop"},
        {":dad:a:b", "dad", "a:b"}, // only the speaker's length decides where the text starts
        {":dad:   spaced out   ", "dad", "spaced out"},
        {"hello", std::nullopt, "llo"}, // no speaker: the first two characters go
        {":bf", "bf", ""},
        {"", std::nullopt, ""},
        {"::just text", "", "just text"},
    };
    auto box = open("tutorial", {});
    for (const auto& c : cases) {
        // The text starts at the speaker's length plus two, for the two colons. ":dad:a:b" drops 3
        // + 2 = 5 characters and leaves "a:b"; without a speaker the length counts as 0, so
        // "hello" loses "he". The result is then trimmed.
        box->dialogueList = {c.line, "next"};
        box->cleanDialog();
        EXPECT_EQ(box->curCharacter, c.speaker) << c.line;
        EXPECT_EQ(box->dialogueList[0], c.text) << c.line;
        EXPECT_EQ(box->dialogueList[1], "next");
    }
}

TEST_F(PixelGame, OtherSongsBuildOnlyTheVeil) {
    for (const char* song : {"tutorial", static_cast<const char*>(nullptr)}) {
        auto box = open(song, {":bf:hi"});
        EXPECT_EQ(box->members.size(), 1u);
        EXPECT_EQ(box->members[0], box->bgFade);
        EXPECT_EQ(box->swagDialogue, nullptr);
        EXPECT_EQ(box->portraitLeft, nullptr);
        EXPECT_EQ(box->dialogueList, (std::vector<std::string>{":bf:hi"}));
        // The veil still fades in: 0.14 per 0.83 s tick, five ticks, at most 0.7.
        frame(55);
        // 55 frames are about 0.92 s: past the first tick at 0.83 s, short of the second at 1.66
        // s.
        EXPECT_NEAR(box->bgFade->alpha, 0.14, 1e-9);
        tap();
        frame(300);
        EXPECT_NEAR(box->bgFade->alpha, 0.7, 1e-9);
        EXPECT_EQ(lines, 0);
        EXPECT_EQ(finished, 0);
        screen->remove(box, true);
    }
}

TEST_F(PixelGame, OneLineTypesCompletesEndsAndFinishesOnce) {
    // Capitalised here and lower-case in the other tests: the song is recognised either way.
    auto box = open("Senpai", {":bf:Just one line here"});
    EXPECT_EQ(rec->played().front(), Paths::music("Lunchbox"));
    EXPECT_EQ(box->swagDialogue->color, 0xFF3F2021u);
    EXPECT_EQ(box->dropText->color, 0xFFD89494u);

    // Keys while the panel opens change nothing.
    tap();
    // The tap took two frames, about 0.03 s, while the panel needs 5 / 24, about 0.21 s.
    EXPECT_FALSE(box->dialogueStarted);
    EXPECT_EQ(played("clickText"), 0);
    waitOpened(*box);
    EXPECT_EQ(box->box->animation.name(), "normal");
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(box->curCharacter, "bf");
    // The speaker prefix is stripped in place, and the line stays at the front of the list while
    // it is shown.
    EXPECT_EQ(box->dialogueList, (std::vector<std::string>{"Just one line here"}));

    // A key while typing shows the whole line; the hand comes with completion.
    frame(5);
    EXPECT_FALSE(box->dialogueEnded);
    tap();
    EXPECT_EQ(played("clickText"), 1);
    EXPECT_TRUE(box->dialogueEnded);
    EXPECT_TRUE(box->handSelect->visible);
    EXPECT_EQ(box->swagDialogue->text, "Just one line here");
    EXPECT_EQ(box->dropText->text, box->swagDialogue->text);

    // Let the veil reach its full 0.7 before the last key.
    frame(260);
    // Five ticks of 0.83 s end at 4.15 s, or 249 frames, so the fade-out below starts from a known
    // value.
    ASSERT_NEAR(box->bgFade->alpha, 0.7, 1e-9);
    tap();
    EXPECT_TRUE(box->isEnding);
    EXPECT_EQ(played("clickText"), 2);
    // Further keys during the ending must not start a second one; another closing would show up as
    // an extra click or a second finish.
    for (int i = 0; i < 4; ++i)
        tap();
    EXPECT_EQ(played("clickText"), 2);

    // Five 0.2-s ticks take everything to nothing before the 1.5-s mark.
    frame(56); // 1.08 s after the key
    EXPECT_NEAR(box->bgFade->alpha, 0, 1e-9);
    EXPECT_NEAR(box->box->alpha, 0, 1e-9);
    EXPECT_NEAR(box->swagDialogue->alpha, 0, 1e-9);
    EXPECT_NEAR(box->handSelect->alpha, 0, 1e-9);
    EXPECT_DOUBLE_EQ(box->dropText->alpha, box->swagDialogue->alpha);
    EXPECT_FALSE(box->portraitRight->visible);
    EXPECT_EQ(finished, 0);
    // About 25 frames are left until the 1.5-s mark, so a limit of 40 is enough.
    ASSERT_TRUE(frameUntil([&] { return finished > 0; }, 40));
    EXPECT_FALSE(box->exists);
    frame(120);
    tap();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(lines, 1);
}

TEST_F(PixelGame, LinesAdvanceOneKeyAtATime) {
    auto box = open("senpai", {":dad:First", ":bf:Second", ":bf:Third"});
    waitOpened(*box);
    // A key during typing would only complete the line, so it is typed out first to make the next
    // tap advance.
    typeOut(*box);
    tap();
    // Advancing removes the line just read, then cleans the new front entry. Later entries keep
    // their prefix until their turn.
    EXPECT_EQ(box->dialogueList, (std::vector<std::string>{"Second", ":bf:Third"}));
    EXPECT_FALSE(box->dialogueEnded);
    EXPECT_FALSE(box->handSelect->visible);
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(played("clickText"), 1);
    EXPECT_GT(played("pixelText"), 0); // the typing sound
    typeOut(*box);
    tap();
    typeOut(*box);
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(box->dialogueList, (std::vector<std::string>{"Third"}));
    tap();
    EXPECT_TRUE(box->isEnding);
    ASSERT_TRUE(frameUntil([&] { return finished > 0; }, 120));
    EXPECT_EQ(finished, 1);
}

TEST_F(PixelGame, PortraitsBySongAndSpeaker) {
    struct Case {
        const char* song;
        bool leftShown;
    } cases[] = {{"senpai", true}, {"roses", false}, {"ridize", false}};
    for (const auto& c : cases) {
        auto box = open(c.song, {":bf:a", ":dad:b", ":bf:c", ":bf:d", ":someone:e"});
        auto& left = *box->portraitLeft;
        auto& right = *box->portraitRight;
        waitOpened(*box);
        EXPECT_TRUE(right.visible) << c.song;
        EXPECT_FALSE(left.visible) << c.song;
        typeOut(*box);
        tap();
        frame();
        EXPECT_FALSE(right.visible) << c.song;
        EXPECT_EQ(left.visible, c.leftShown) << c.song;
        EXPECT_EQ(left.animation.name(), "enter") << c.song; // played even where it stays hidden

        typeOut(*box);
        tap();
        // "enter" has to be over before the repeated speaker comes, or the check below could not
        // tell a restart from a first run still playing.
        ASSERT_TRUE(frameUntil([&] { return right.animation.finished(); }, 60)) << c.song;
        typeOut(*box);
        tap(); // the same speaker again: already shown, so "enter" does not restart
        EXPECT_TRUE(right.animation.finished()) << c.song;
        typeOut(*box);
        tap(); // an unknown speaker leaves both as they are
        EXPECT_TRUE(right.visible) << c.song;
        EXPECT_EQ(box->curCharacter, "someone");
        screen->remove(box, true);
    }
}

TEST_F(PixelGame, EachSongsPanelAndColours) {
    struct Case {
        const char* song;
        const char* music;
        int angrySounds;
        uint32_t text, shadow;
    } cases[] = {
        {"senpai", "Lunchbox", 0, 0xFF3F2021, 0xFFD89494},
        {"roses", nullptr, 1, 0xFF3F2021, 0xFFD89494},
        {"ridize", "LunchboxScary", 0, 0xFFFFFFFF, 0xFF000000},
    };
    for (const auto& c : cases) {
        // The recorder outlives each box. Without clearing, the angry sound of "roses" would be
        // counted again for "ridize", giving 1 instead of 0.
        rec->clearEvents();
        auto box = open(c.song, {":bf:hi"});
        EXPECT_EQ(played("ANGRY_TEXT_BOX"), c.angrySounds) << c.song;
        bool music = false;
        for (const auto& id : rec->played())
            music = music || id.find("/music/") != std::string::npos;
        EXPECT_EQ(music, c.music != nullptr) << c.song;
        EXPECT_EQ(box->box->animation.name(), "normalOpen");
        // The panel is the sheet's frame at 5.4 times, centred across the screen.
        EXPECT_DOUBLE_EQ(box->box->width, 270);
        // A 50-pixel frame times 5.4 is 270, which puts the left edge at 505.
        EXPECT_DOUBLE_EQ(box->box->x, (1280 - 270) / 2.0);
        frame();
        EXPECT_EQ(box->swagDialogue->color, c.text) << c.song;
        EXPECT_EQ(box->dropText->color, c.shadow) << c.song;
        screen->remove(box, true);
    }
}

TEST_F(PixelGame, AnEmptyListEndsOnceTheBoxHasOpened) {
    auto box = open("senpai", {});
    waitOpened(*box);
    // With no line to show, the end begins as soon as the panel is open, and the line callback
    // never runs.
    EXPECT_TRUE(box->isEnding);
    EXPECT_TRUE(traced("no line"));
    ASSERT_TRUE(frameUntil([&] { return finished > 0; }, 120));
    tap();
    frame(30);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(lines, 0);
}

TEST_F(PixelGame, ScriptsReachTheFields) {
    auto box = open("senpai", {":bf:Hi"});
    Dynamic d{ObjectPtr(box)};
    // No frame has run since open(), so the panel is still closed and the first line still carries
    // its prefix until the script cleans it.
    EXPECT_FALSE(Reflect::getPath(d, "dialogueOpened").asBool());
    EXPECT_EQ(Reflect::getPath(d, "dialogueList").at(0).asString(), ":bf:Hi");
    Reflect::callMethod(d, "cleanDialog", {});
    EXPECT_EQ(Reflect::getPath(d, "curCharacter").asString(), "bf");
    EXPECT_TRUE(Reflect::getPath(d, "swagDialogue").isObject());
    EXPECT_TRUE(Reflect::getPath(d, "nextDialogueThing").isFunction());
    // Writing an empty Dynamic clears the callback, so the C++ side then sees an unset function.
    Reflect::setPath(d, "finishThing", Dynamic());
    EXPECT_FALSE(box->finishThing);
}
