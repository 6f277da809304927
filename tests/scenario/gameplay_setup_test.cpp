// The gameplay screen's set-up on the pack: stage, characters, HUD in both scroll directions, receptors,
// the chart turned into notes and events, and bad input that must leave a usable screen.
#include <cmath>
#include <filesystem>
#include <fstream>

#include "GameplayHarness.h"
#include "gameplay/Note.h"
#include "gameplay/ScriptHost.h"
#include "gameplay/StrumNote.h"
#include "platform/camera/FlxCamera.h"
#include "platform/text/FlxBar.h"
#include "platform/text/FlxText.h"
#include "platform/util/Trace.h"
#include "sprites/AttachedSprite.h"
#include "sprites/BGSprite.h"
#include "sprites/Character.h"
#include "sprites/HealthIcon.h"

namespace {

bool onScreen(const PlayState& ps, const std::shared_ptr<FlxBasic>& b) {
    return std::find(ps.members.begin(), ps.members.end(), b) != ps.members.end();
}

} // namespace

using GameplaySetup = GameplayHarness;

TEST_F(GameplaySetup, TutorialBuildsTheStageCharactersAndCamerasInOrder) {
    enterSong("tutorial");
    EXPECT_EQ(PlayState::curStage, "stage");
    EXPECT_DOUBLE_EQ(play->defaultCamZoom, 0.65);
    EXPECT_EQ(PlayState::displaySongName, "Tutorial");
    EXPECT_EQ(play->detailsText, "Freeplay");
    EXPECT_EQ(play->storyDifficultyText, "Evil");
    for (auto layer : {play->wall, play->stagefrontpresent, play->stage_lightpresent, play->stagevignette})
        EXPECT_TRUE(layer && onScreen(*play, layer));
    EXPECT_TRUE(play->stagecurtainspresent && play->stagecurtainspresent->graphic);
    for (auto layer :
         {play->eyes, play->theworld1, play->theworld, play->stagepeople, play->stagefrontpeople})
        EXPECT_FALSE(layer);
    EXPECT_FALSE(play->mics || play->stagebackpast || play->stagecurtainspast);

    // The opponent "gf" stands in the girlfriend's place; the girlfriend is hidden and, on this stage, off
    // the screen; the second opponent is built and transparent.
    ASSERT_TRUE(play->dad && play->gf && play->dad2 && play->boyfriend);
    EXPECT_EQ(play->dad->curCharacter, "gf");
    EXPECT_DOUBLE_EQ(play->dad->x, play->GF_X);
    EXPECT_DOUBLE_EQ(play->dad->y, play->GF_Y);
    EXPECT_FALSE(play->gf->visible);
    EXPECT_FALSE(onScreen(*play, play->gfGroup));
    EXPECT_DOUBLE_EQ(play->dad->alpha, 0.5);
    EXPECT_DOUBLE_EQ(play->iconP2->alpha, 0.5);
    EXPECT_EQ(play->dad2->curCharacter, "soul2");
    EXPECT_DOUBLE_EQ(play->dad2->alpha, 0);
    ASSERT_EQ(play->dadGroup->length(), 2);
    EXPECT_EQ(play->dadGroup->members[1], play->dad2);
    EXPECT_DOUBLE_EQ(play->boyfriend->x, 790 + play->boyfriend->positionArray[0]);
    EXPECT_DOUBLE_EQ(play->boyfriend->y, 180 + play->boyfriend->positionArray[1]);

    // Draw order: stage, script layer, characters, script layer, HUD; the HUD draws on its own camera.
    auto index = [&](const std::shared_ptr<FlxBasic>& b) {
        return std::find(play->members.begin(), play->members.end(), b) - play->members.begin();
    };
    EXPECT_LT(index(play->stagecurtainspresent), index(play->backgroundGroup));
    EXPECT_LT(index(play->backgroundGroup), index(play->dadGroup));
    EXPECT_LT(index(play->dadGroup), index(play->boyfriendGroup));
    EXPECT_LT(index(play->boyfriendGroup), index(play->foregroundGroup));
    ASSERT_EQ(FlxG::cameras.list.size(), 3u);
    EXPECT_EQ(FlxG::cameras.list[0], play->camGame);
    EXPECT_EQ(FlxG::cameras.list[2], play->camOther);
    for (FlxBasic* b : std::initializer_list<FlxBasic*>{play->notes.get(), play->strumLineNotes.get(),
                                                        play->healthBar.get(), play->scoreTxt.get(),
                                                        play->iconP1.get(), play->timeTxt.get()})
        EXPECT_EQ(b->cameras, std::vector<std::shared_ptr<FlxCamera>>{play->camHUD});
    EXPECT_TRUE(play->stagevignette->cameras.empty());
    EXPECT_DOUBLE_EQ(FlxG::camera->zoom, 0.65);
}

TEST_F(GameplaySetup, HudAndReceptorsSitWhereTheScrollDirectionPutsThem) {
    struct Case {
        bool down, middle;
        double strumY, timeY, barY;
        double playerX0, opponentX0;
    };
    for (const Case c :
         {Case{false, false, 50, 20, 720 * 0.89, 732, 92}, Case{true, false, 570, 675, 720 * 0.11, 732, 92},
          Case{false, true, 50, 20, 720 * 0.89, 412, -228}}) {
        SCOPED_TRACE(c.down ? "downscroll" : c.middle ? "middlescroll" : "upscroll");
        ClientPrefs::downScroll = c.down;
        ClientPrefs::middleScroll = c.middle;
        enterSong("tutorial");
        EXPECT_DOUBLE_EQ(play->strumLine->y, c.strumY);
        EXPECT_DOUBLE_EQ(play->strumLine->x, c.middle ? -278 : 42);
        EXPECT_DOUBLE_EQ(play->timeTxt->x, 434);
        EXPECT_DOUBLE_EQ(play->timeTxt->y, c.timeY);
        EXPECT_DOUBLE_EQ(play->timeBarBG->y, c.timeY + play->timeTxt->height / 4);
        EXPECT_DOUBLE_EQ(play->timeTxt->alpha, 0);
        EXPECT_NEAR(play->healthBarBG->y, c.barY, 1e-9);
        EXPECT_DOUBLE_EQ(play->healthBarBG->x, (1280 - play->healthBarBG->width) / 2);
        EXPECT_DOUBLE_EQ(play->healthBar->x, play->healthBarBG->x + 4);
        EXPECT_DOUBLE_EQ(play->scoreTxt->y, play->healthBarBG->y + 36);
        EXPECT_DOUBLE_EQ(play->botplayTxt->y, play->timeBarBG->y + (c.down ? -78 : 55));
        EXPECT_FALSE(play->botplayTxt->visible);
        EXPECT_DOUBLE_EQ(play->iconP1->y, play->healthBar->y - play->iconP1->height / 2);

        // Free play: the receptors come with the countdown, 10 px high and transparent, then fade in.
        ASSERT_EQ(play->strumLineNotes->length(), 8);
        ASSERT_EQ(play->playerStrums->length(), 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_DOUBLE_EQ(play->playerStrums->members[i]->x, c.playerX0 + 112 * i);
            EXPECT_DOUBLE_EQ(play->opponentStrums->members[i]->x, c.opponentX0 + 112 * i);
            EXPECT_DOUBLE_EQ(play->playerStrums->members[i]->y, c.strumY - 10);
            EXPECT_EQ(play->opponentStrums->members[i]->visible, !c.middle);
        }
        frames(2 * 60 + 8);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(play->playerStrums->members[i]->y, c.strumY, 1e-9);
            EXPECT_DOUBLE_EQ(play->playerStrums->members[i]->alpha, 1);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(GameplaySetup, ChartBecomesNotesAndSustainPiecesInTimeOrder) {
    // bpm 100: a step is 150 ms. Section 0 is the player's, section 1 the opponent's.
    auto c =
        chart("Chart-Order", 100, 2.5,
              {{true,
                {Dynamic::array({1000, 1, 450}), Dynamic::array({500, 6, 0}), Dynamic::array({2000, 3, 149}),
                 Dynamic::array({2000, 3, 0, 2}), Dynamic::array({3000, 0, 150, 3})}},
               {false, {Dynamic::array({1200, 2, 0}), Dynamic::array({1200, 5, 0, 1})}}});
    enter(c);
    std::vector<std::shared_ptr<Note>> all(play->unspawnNotes.begin(), play->unspawnNotes.end());
    for (auto& m : play->notes->members)
        all.push_back(m);
    std::sort(all.begin(), all.end(), [](auto& a, auto& b) { return a->strumTime < b->strumTime; });

    struct Want {
        double t;
        int lane;
        bool player, sustain;
        int type;
    };
    // Pieces at t + 150k + 150/2.5; 149 ms holds nothing, 150 ms gives two pieces.
    const std::vector<Want> want = {
        {500, 2, false, false, 0},  {1000, 1, true, false, 0}, {1060, 1, true, true, 0},
        {1200, 2, false, false, 0}, {1200, 1, true, false, 1}, {1210, 1, true, true, 0},
        {1360, 1, true, true, 0},   {1510, 1, true, true, 0},  {2000, 3, true, false, 0},
        {2000, 3, true, false, 2},  {3000, 0, true, false, 3}, {3060, 0, true, true, 3},
        {3210, 0, true, true, 3},
    };
    ASSERT_EQ(all.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(all[i]->strumTime, want[i].t, 1e-9);
        EXPECT_EQ(all[i]->noteData, want[i].lane);
        EXPECT_EQ(all[i]->mustPress, want[i].player);
        EXPECT_EQ(all[i]->isSustainNote, want[i].sustain);
        EXPECT_EQ(all[i]->noteType(), want[i].type);
        // Player notes stand in the right half, on their lane's column.
        double column = 42 + 50 + 112 * want[i].lane + (want[i].player ? 640 : 0);
        if (!want[i].sustain) {
            EXPECT_DOUBLE_EQ(all[i]->x, column);
        }
    }
    // Equal times keep chart order; a hold's last piece keeps the end picture, the others stretch.
    EXPECT_EQ(all[8]->noteType(), 0);
    EXPECT_EQ(all[7]->animation.name(), "blueholdend");
    EXPECT_EQ(all[6]->animation.name(), "bluehold");
    EXPECT_EQ(all[6]->prevNote, all[5]);
    EXPECT_EQ(all[2]->prevNote, all[1]);
    EXPECT_GT(all[6]->scale.y, all[7]->scale.y);
    EXPECT_EQ(all[12]->prevNote, all[11]);
    EXPECT_TRUE(play->generatedMusic);
    EXPECT_EQ(play->curSong, "Chart-Order");
}

TEST_F(GameplaySetup, PackChartsGiveSortedNotesAndSortedEvents) {
    enterSong("the-vornhallow", "-evil");
    EXPECT_EQ(PlayState::curStage, "vornhallow-stage");
    EXPECT_DOUBLE_EQ(play->defaultCamZoom, 0.9);
    EXPECT_TRUE(play->theworld && play->theworld->visible);
    EXPECT_TRUE(play->stagecurtainspast && play->stagebackpast && play->dreamscape);
    EXPECT_FALSE(play->scoreTxt->visible || play->healthBar->visible);
    EXPECT_TRUE(play->gf->visible);
    EXPECT_EQ(play->gfSpeed, 2);
    // The Evil chart leaves player3 empty: the fallback is written back.
    EXPECT_EQ(PlayState::SONG.get("player3").asString(), "pastgf");
    EXPECT_EQ(play->gf->curCharacter, "pastgf");

    ASSERT_GT(play->unspawnNotes.size(), 100u);
    for (size_t i = 1; i < play->unspawnNotes.size(); ++i)
        ASSERT_LE(play->unspawnNotes[i - 1]->strumTime, play->unspawnNotes[i]->strumTime) << i;
    ASSERT_GT(play->eventNotes.size(), 3u);
    bool henchmen = false, fromFile = false;
    auto fire = [](const Dynamic& e) {
        return e.at(0).asFloat() - (e.at(2).asString() == "Kill Henchmen" ? 280 : 0);
    };
    for (size_t i = 0; i < play->eventNotes.size(); ++i) {
        henchmen |= play->eventNotes[i].at(2).asString() == "Kill Henchmen";
        if (i) {
            ASSERT_LE(fire(play->eventNotes[i - 1]), fire(play->eventNotes[i])) << i;
        }
    }
    for (const auto& e : play->eventNotes)
        fromFile |= e.at(2).asString() == "Add Camera Zoom";
    EXPECT_TRUE(henchmen);
    EXPECT_TRUE(fromFile);
    // "Change Character" events built their characters ahead, hidden.
    EXPECT_FALSE(play->dadMap.empty());
    for (auto& [name, c] : play->dadMap)
        EXPECT_FALSE(c->visible) << name;
}

TEST_F(GameplaySetup, BadChartsAndMissingPartsLeaveAPlayableScreen) {
    std::vector<std::string> traces;
    setTraceSink([&](const std::string& l) { traces.push_back(l); });
    // No tempo, an opponent with no character file.
    auto c = chart("No-Tempo", 0, 1, {{true, {Dynamic::array({600, 0, 0})}}}, "nobody-at-all");
    c.set("bpm", Dynamic());
    enter(c);
    setTraceSink(nullptr);
    bool told = false;
    for (auto& t : traces)
        told |= t.find("no valid bpm") != std::string::npos;
    EXPECT_TRUE(told);
    EXPECT_DOUBLE_EQ(Conductor::bpm, 100);
    EXPECT_GT(play->dad->numFrames(), 0);
    // The countdown ends and the song starts.
    frames(4 * 60);
    EXPECT_FALSE(play->startingSong);
    EXPECT_GT(Conductor::songPosition, 0);
}

TEST_F(GameplaySetup, AScriptThatRenamesTheStageOrRemovesAReceptorBreaksNothing) {
    // The script's onCreate renames a plain stage to one whose people layers were never built.
    recordScript("renamed-stage");
    auto h = host;
    scriptFactory = [h](const std::string&) {
        PlayState::curStage = "vornhallow";
        return h;
    };
    enter(chart("Renamed-Stage", 120, 1,
                {{true, {Dynamic::array({2500, 0, 600}), Dynamic::array({3000, 1, 0})}}}));
    EXPECT_EQ(play->luaArray.size(), 1u);
    EXPECT_FALSE(onScreen(*play, play->gfGroup));

    // A script takes the player's left receptor away: its notes still scroll on the row and are judged.
    play->playerStrums->remove(play->playerStrums->members[0], true);
    frames(9 * 60);
    // The unplayed head and its five hold pieces, and the note beside them.
    EXPECT_EQ(play->songMisses, 1 + 5 + 1);
}

// A chart's song name picks its script folder under data/. Names that would lead elsewhere find a script
// waiting where the plain join would land, and it is never handed to the script host.
TEST_F(GameplaySetup, ASongNameLeadingOutOfTheDataFolderLoadsNoScript) {
    namespace fs = std::filesystem;
    fs::create_directories("mods/data");
    fs::create_directories("hostile-outside");
    std::ofstream("hostile-outside/script.lua") << "-- outside the data folder\n";
    std::error_code ec;
    fs::remove("mods/data/hostile-link", ec);
    fs::create_directory_symlink(fs::absolute("hostile-outside"), "mods/data/hostile-link");
    const char* names[] = {
        "../hostile-up",        // mods/hostile-up
        "a/../../hostile-deep", // mods/hostile-deep
        "../../hostile-top",    // the game folder itself
        "/hostile-abs",         // absolute
        "..\\hostile-back",     // a Windows separator
        "hostile-link",         // a link inside data/ to a folder outside it
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        fs::path decoy = fs::path("mods/data/" + std::string(name)).lexically_normal();
        if (std::string(name) != "hostile-link") {
            fs::create_directories(decoy);
            std::ofstream(decoy / "script.lua") << "-- not for this song\n";
        }
        std::vector<std::string> asked;
        scriptFactory = [&asked](const std::string& path) {
            asked.push_back(path);
            return std::shared_ptr<ScriptHost>();
        };
        std::vector<std::string> traces;
        setTraceSink([&](const std::string& l) { traces.push_back(l); });
        enter(chart(name, 120, 1, {{true, {Dynamic::array({2500, 0, 0})}}}));
        setTraceSink(nullptr);
        EXPECT_TRUE(asked.empty()) << asked.front();
        EXPECT_TRUE(play->luaArray.empty());
        bool told = false;
        for (auto& t : traces)
            told |= t.find("song script of \"" + std::string(name) + "\" not loaded") != std::string::npos;
        EXPECT_TRUE(told);
        // The song plays without it.
        frames(4 * 60);
        EXPECT_FALSE(play->startingSong);
        EXPECT_GT(Conductor::songPosition, 0);
        if (std::string(name) != "hostile-link") fs::remove_all(decoy);
    }
    fs::remove("mods/data/hostile-link");
    fs::remove_all("hostile-outside");
    fs::remove_all("mods/data/a");
}
