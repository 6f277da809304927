// Whole songs played on the pack from the set-up through the countdown to the end: a perfect player, no
// player at all, the ghost-tapping cases, a stall and a drifting instrumental.
#include <algorithm>
#include <cmath>

#include "GameplayHarness.h"
#include "gameplay/AchievementObject.h"
#include "gameplay/Note.h"
#include "gameplay/StrumNote.h"
#include "platform/sound/FlxSound.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/text/FlxText.h"
#include "sprites/Character.h"

namespace {

struct HeadNote {
    double time;
    int lane;
    double holdEnd; // time of the last piece of its hold, or the head's time
};

// Every player note of the chart, as built, with where its hold ends.
std::vector<HeadNote> playerHeads(const PlayState& ps, int* pieces = nullptr) {
    std::vector<std::shared_ptr<Note>> all(ps.unspawnNotes.begin(), ps.unspawnNotes.end());
    for (auto& n : ps.notes->members)
        if (n) all.push_back(n);
    std::vector<HeadNote> heads;
    int sustain = 0;
    for (auto& n : all) {
        if (!n->mustPress) continue;
        if (!n->isSustainNote) {
            heads.push_back({n->strumTime, n->noteData, n->strumTime});
            continue;
        }
        ++sustain;
        // A piece's chain leads back to its head.
        Note* p = n.get();
        while (p->prevNote && p->isSustainNote)
            p = p->prevNote.get();
        for (auto& h : heads)
            if (h.time == p->strumTime && h.lane == p->noteData)
                h.holdEnd = std::max(h.holdEnd, n->strumTime);
    }
    if (pieces) *pieces = sustain;
    return heads;
}

} // namespace

using GameplayPlay = GameplayHarness;

TEST_F(GameplayPlay, APerfectPlayerGetsTheTopRatingAndEveryPointThroughToTheEnd) {
    recordScript("tutorial");
    enterSong("tutorial");
    int pieces = 0;
    auto heads = playerHeads(*play, &pieces);
    ASSERT_GT(heads.size(), 10u);
    ASSERT_GT(pieces, 0);
    EXPECT_EQ(host->count("onCreate"), 0); // the factory stands for loading, which fires onCreate itself
    EXPECT_EQ(host->count("onStartCountdown"), 1);

    // Each frame: press a lane at the first frame whose clock reaches its note, hold it through the hold.
    std::vector<bool> pressed(heads.size(), false);
    double holdUntil[4] = {-1e9, -1e9, -1e9, -1e9};
    bool down[4] = {};
    double lastPos = Conductor::songPosition;
    bool stepsBack = false;
    double firstHead = 1e18;
    for (auto& h : heads)
        firstHead = std::min(firstHead, h.time);
    size_t baseline = 0;
    for (int guard = 0; guard < 60 * 120; ++guard) {
        // What the screen holds before the first hit, once the countdown's pictures are gone.
        if (!baseline && Conductor::songPosition > firstHead - 100) baseline = play->members.size();
        const double next = Conductor::songPosition + 1000.0 / 60;
        bool want[4] = {}, press[4] = {};
        for (size_t i = 0; i < heads.size(); ++i) {
            if (pressed[i] || next < heads[i].time) continue;
            press[heads[i].lane] = true;
            pressed[i] = true;
            holdUntil[heads[i].lane] = std::max(holdUntil[heads[i].lane], heads[i].holdEnd);
        }
        for (int l = 0; l < 4; ++l)
            want[l] = next <= holdUntil[l] + 20;
        for (int l = 0; l < 4; ++l) {
            if (press[l] && down[l]) FlxG::keys.releaseKey(LANE_KEYS[l]), frames(1), down[l] = false;
            if ((press[l] || want[l]) && !down[l]) FlxG::keys.pressKey(LANE_KEYS[l]), down[l] = true;
            if (!press[l] && !want[l] && down[l]) FlxG::keys.releaseKey(LANE_KEYS[l]), down[l] = false;
        }
        frames(1);
        stepsBack |= Conductor::songPosition < lastPos;
        lastPos = Conductor::songPosition;
        if (play->endingSong) break;
    }
    EXPECT_FALSE(play->startingSong);
    EXPECT_TRUE(play->endingSong) << "the song did not reach its end";
    EXPECT_FALSE(stepsBack);
    // The score pop-ups have all gone again, while the screen fades out for the menu. A perfect song may
    // unlock an achievement, whose banner stays a while: it is not a pop-up.
    auto popUpsLeft = [&] {
        return static_cast<size_t>(std::count_if(play->members.begin(), play->members.end(), [](auto& m) {
            return !std::dynamic_pointer_cast<AchievementObject>(m);
        }));
    };
    size_t left = popUpsLeft();
    for (int i = 0; i < 120 && FlxG::state == play && left != baseline; ++i) {
        frames(1);
        left = popUpsLeft();
    }
    EXPECT_EQ(left, baseline);

    const int n = static_cast<int>(heads.size());
    EXPECT_EQ(play->songMisses, 0);
    EXPECT_EQ(play->songHits, n);
    EXPECT_EQ(play->songScore, 350 * n);
    EXPECT_EQ(play->combo, n);
    ASSERT_TRUE(play->ratingString);
    EXPECT_EQ(*play->ratingString, "OVERPOWER!!");
    EXPECT_DOUBLE_EQ(play->ratingPercent, 1);
    EXPECT_EQ(play->scoreTxt->text,
              "Score: " + std::to_string(350 * n) + " | Misses: 0 | Rating: OVERPOWER!! (100%)");
    EXPECT_DOUBLE_EQ(play->health, 2);
    // Every head and every piece was a hit the scripts heard about; nothing was missed.
    EXPECT_EQ(host->count("goodNoteHit"), n + pieces);
    EXPECT_EQ(host->count("noteMiss") + host->count("noteMissPress"), 0);
    EXPECT_EQ(host->firstArgs("onCountdownTick"), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(host->count("onSongStart"), 1);
    EXPECT_EQ(host->globals["ratingName"].asString(), "OVERPOWER!!");
    EXPECT_DOUBLE_EQ(host->globals["defaultPlayerStrumX0"].asFloat(), 732);
    EXPECT_DOUBLE_EQ(host->globals["defaultPlayerStrumY0"].asFloat(), 40);
    EXPECT_GT(host->globals["songLength"].asFloat(), 30000);
}

TEST_F(GameplayPlay, NoPlayerMissesEveryNoteAndDiesAtZeroHealth) {
    recordScript("tutorial");
    enterSong("tutorial");
    std::vector<double> times; // every player note, heads and hold pieces
    for (auto& n : play->unspawnNotes)
        if (n->mustPress) times.push_back(n->strumTime);
    for (int guard = 0; guard < 60 * 120 && play->health > 0; ++guard)
        frames(1);
    // The song's clock as it stood at the death: the death screen runs its own from 0.
    const double pos = Conductor::songPosition;
    frames(1);
    // Each passed note cost 0.0475: the death comes with the 22nd.
    EXPECT_LE(play->health, 0);
    EXPECT_EQ(play->songMisses, 22);
    EXPECT_EQ(host->count("noteMiss"), 22);
    // Every note well behind the clock was counted, none ahead of it.
    auto passed = [&](double by) {
        return std::count_if(times.begin(), times.end(), [&](double t) { return t < pos - by; });
    };
    EXPECT_LE(passed(1000), play->songMisses);
    EXPECT_GE(passed(0), play->songMisses);
    EXPECT_EQ(play->songScore, 0);
    EXPECT_EQ(*play->ratingString, "Worst host ever!");
    // The death came once.
    frames(30);
    EXPECT_EQ(host->count("onGameOver"), 1);
    EXPECT_EQ(PlayState::deathCounter, 1);
    EXPECT_TRUE(play->boyfriend->stunned);
    EXPECT_TRUE(play->paused);
    EXPECT_FALSE(FlxG::sound.music->playing());
}

TEST_F(GameplayPlay, GhostTappingCases) {
    struct Case {
        const char* what;
        bool ghost;
        std::vector<Dynamic> notes; // the player's, lane codes 0-3
        std::vector<int> press;     // lanes pressed together at 3000 ms
        int misses, hits;
        std::vector<int> missPress; // lanes of "noteMissPress", in order
        int left;                   // player notes left in play right after the press
    };
    const std::vector<Case> cases = {
        {"nothing to hit", true, {Dynamic::array({9000, 0, 0})}, {0}, 0, 0, {}, 0},
        {"a wrong lane beside a hit", true, {Dynamic::array({3000, 0, 0})}, {0, 1}, 1, 1, {1}, 0},
        {"only wrong lanes", true, {Dynamic::array({3000, 0, 0})}, {1, 2, 3}, 1, 0, {1}, 1},
        {"ghost tapping off", false, {Dynamic::array({9000, 0, 0})}, {0, 3}, 2, 0, {0, 3}, 0},
        {"a doubled note",
         true,
         {Dynamic::array({3000, 2, 0}), Dynamic::array({3005, 2, 0})},
         {2},
         0,
         1,
         {},
         0},
        {"two notes 50 ms apart",
         true,
         {Dynamic::array({3000, 2, 0}), Dynamic::array({3050, 2, 0})},
         {2},
         0,
         1,
         {},
         1},
        {"several lanes at once",
         true,
         {Dynamic::array({3000, 0, 0}), Dynamic::array({3000, 1, 0}), Dynamic::array({3000, 3, 0})},
         {0, 1, 3},
         0,
         3,
         {},
         0},
        {"two at one time in one lane",
         true,
         {Dynamic::array({3000, 1, 0}), Dynamic::array({3000, 1, 0})},
         {1},
         0,
         1,
         {},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClientPrefs::ghostTapping = c.ghost;
        recordScript("ghost-taps");
        enter(chart("Ghost-Taps", 120, 1, {{true, c.notes}}));
        runUntil(3000);
        frames(1);
        for (int l : c.press)
            FlxG::keys.pressKey(LANE_KEYS[l]);
        frames(1);
        for (int l : c.press)
            FlxG::keys.releaseKey(LANE_KEYS[l]);
        EXPECT_EQ(play->songMisses, c.misses);
        EXPECT_EQ(play->songHits, c.hits);
        EXPECT_EQ(play->songScore, 350 * c.hits - 10 * c.misses);
        EXPECT_EQ(host->firstArgs("noteMissPress"), c.missPress);
        int left = 0;
        for (auto& n : play->notes->members)
            left += n && n->exists && n->mustPress && n->strumTime < 4000;
        EXPECT_EQ(left, c.left);
        for (int l : c.press)
            EXPECT_TRUE(play->keysPressed[static_cast<size_t>(l)]);
        // Nothing is judged twice afterwards: a note left in play is missed once, when it scrolls away.
        runUntil(4500);
        EXPECT_EQ(play->songMisses, c.misses + c.left);
        TearDown();
        SetUp();
    }
}

TEST_F(GameplayPlay, AStalledFrameMissesWhatItSkippedOnceAndTheClockGoesOn) {
    std::vector<Dynamic> notes;
    for (int i = 0; i < 8; ++i)
        notes.push_back(Dynamic::array({2000 + 250 * i, i % 4, 0}));
    enter(chart("Stall", 120, 1, {{true, notes}}));
    runUntil(1900);
    const double before = Conductor::songPosition;
    // One frame two seconds long: every note but the last two lies behind it.
    main->game->step(2.0, 1);
    EXPECT_GE(Conductor::songPosition, before + 2000);
    const int missesRightAfter = play->songMisses;
    EXPECT_GE(missesRightAfter, 4);
    double last = Conductor::songPosition;
    for (int i = 0; i < 120; ++i) {
        frames(1);
        ASSERT_GE(Conductor::songPosition, last);
        last = Conductor::songPosition;
    }
    EXPECT_EQ(play->songMisses, 8);
    EXPECT_EQ(play->songHits, 0);
    EXPECT_EQ(play->notes->countLiving(), 0);
}

TEST_F(GameplayPlay, AnInstrumentalThatFallsBehindIsFollowedWithoutTheClockSteppingBack) {
    enterSong("tutorial");
    runUntil(5000);
    ASSERT_TRUE(FlxG::sound.music && FlxG::sound.music->playing());
    // The music jumps 60 ms back (a device hiccup); the clock eases onto it and never runs backwards.
    FlxG::sound.music->setTime(FlxG::sound.music->time() - 60);
    double last = Conductor::songPosition;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        ASSERT_GE(Conductor::songPosition, last) << i;
        last = Conductor::songPosition;
    }
    EXPECT_NEAR(Conductor::songPosition, FlxG::sound.music->time(), 20);
    // Ahead: the clock jumps forward to it at the next step.
    FlxG::sound.music->setTime(FlxG::sound.music->time() + 200);
    frames(12);
    EXPECT_NEAR(Conductor::songPosition, FlxG::sound.music->time(), 20);
    EXPECT_NEAR(play->vocals->time(), FlxG::sound.music->time(), 20);
}

TEST_F(GameplayPlay, AStoppedCountdownLeavesNoReceptorsUntilAScriptStartsIt) {
    recordScript("held-start");
    host->answers["onStartCountdown"] = ScriptHost::Function_Stop;
    enter(chart("Held-Start", 120, 1, {{true, {Dynamic::array({1000, 0, 0})}}}));
    frames(60);
    EXPECT_EQ(host->count("onStartCountdown"), 1);
    EXPECT_FALSE(play->startedCountdown);
    EXPECT_EQ(play->strumLineNotes->length(), 0);
    EXPECT_TRUE(play->startingSong);
    EXPECT_DOUBLE_EQ(Conductor::songPosition, -5000); // the clock waits for the countdown

    // The script lets it go and starts it; a second start does nothing.
    host->answers.erase("onStartCountdown");
    play->startCountdown();
    play->startCountdown();
    EXPECT_EQ(host->count("onStartCountdown"), 2);
    EXPECT_EQ(play->strumLineNotes->length(), 8);
    EXPECT_DOUBLE_EQ(Conductor::songPosition, -2500);
    EXPECT_TRUE(host->globals["startedCountdown"].asBool());
    // Five ticks a beat apart, then the song starts as the clock passes 0.
    frames(152);
    EXPECT_EQ(host->firstArgs("onCountdownTick"), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(play->startingSong);
    EXPECT_EQ(host->count("onSongStart"), 1);
    EXPECT_GE(Conductor::songPosition, 0);
}
