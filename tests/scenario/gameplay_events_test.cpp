// Chart events fired by the song clock, each with its effect in place when the scripts hear of it; and the
// camera and beat work of a song: the camera turns to the side that sings, bumps every fourth beat.
#include <cmath>
#include <map>

#include "GameplayHarness.h"
#include "GameplayScript.h"
#include "platform/camera/FlxCamera.h"
#include "sprites/Character.h"
#include "sprites/HealthIcon.h"

namespace {
Dynamic event(double t, const char* name, const char* v1 = "", const char* v2 = "") {
    return Dynamic::array({t, -1, name, v1, v2});
}
} // namespace

using ChartEvents = GameplayHarness;

TEST_F(ChartEvents, EveryEventFiresWithItsEffect) {
    // "Tutorial" exactly: the song that keeps the camera from easing its zoom back, so each change stays.
    Dynamic chart = makeChart(
        "Tutorial", 100,
        {{false,
          {event(100, "Add Camera Zoom"), event(150, "Add Camera Zoom", "0", "0"),
           event(200, "Alt Idle Animation", "1", "-alt"), event(250, "Camera Follow Pos", "500", ""),
           event(300, "Camera Follow Pos"), event(350, "Change Character", "1", "dudizor"),
           event(400, "Change Character", "5", "bf"), event(450, "Hey!"), event(500, "Hey!", "1", "2"),
           event(550, "Play Animation", "singLEFT", "1"), event(600, "Screen Shake", "1, 0.05", "0.5, 0.01"),
           event(650, "Set GF Speed", "2"), event(700, "Viruvez Lights", "1"),
           event(750, "Trigger BG Ghouls"), event(800, "Kill Henchmen"),
           event(850, "A Script's Own Event", "x", "y"), event(900, "Set GF Speed", "0")}},
         {true, {}}});
    enter(chart);
    auto script = RecordingScript::attach(*play);
    const double zoom0 = FlxG::camera->zoom;

    // What each event left behind, read when the scripts hear of it.
    std::map<std::string, std::vector<std::string>> seen;
    PlayState* ps = play.get(); // not owned: the screen holds the script
    script->onCall = [&, ps](const std::string& e, const std::vector<Dynamic>& a) -> Dynamic {
        if (e != "onEvent") return {};
        const std::string name = a.at(0).asString(), v1 = a.at(1).asString();
        auto& s = seen[name];
        auto num = [](double v) { return std::to_string(std::lround(v * 1000)); };
        if (name == "Add Camera Zoom")
            s.push_back(num(FlxG::camera->zoom - zoom0) + "/" + num(ps->camHUD->zoom - 1));
        else if (name == "Alt Idle Animation")
            s.push_back(ps->boyfriend->idleSuffix);
        else if (name == "Camera Follow Pos")
            s.push_back(num(ps->camFollow.x) + "," + num(ps->camFollow.y) +
                        (ps->isCameraOnForcedPos ? " pinned" : ""));
        else if (name == "Change Character")
            s.push_back(ps->dad->curCharacter + (ps->dad->visible ? " shown " : " hidden ") +
                        ps->iconP2->getCharacter());
        else if (name == "Hey!")
            s.push_back(num(ps->boyfriend->heyTimer) + (ps->boyfriend->specialAnim ? "s" : "") + "/" +
                        num(ps->gf->heyTimer) + (ps->gf->specialAnim ? "s" : ""));
        else if (name == "Play Animation")
            s.push_back(ps->boyfriend->animation.name() + (ps->boyfriend->specialAnim ? " held" : ""));
        else if (name == "Screen Shake")
            s.push_back(std::string(FlxG::camera->shaking() ? "game" : "-") +
                        (ps->camHUD->shaking() ? "+hud" : ""));
        else if (name == "Set GF Speed")
            s.push_back(std::to_string(ps->gfSpeed));
        else
            s.push_back(v1);
        return {};
    };

    frames(60 * 5); // countdown (3 s) and the first second of the song
    ASSERT_TRUE(play->eventNotes.empty());

    EXPECT_EQ(seen["Add Camera Zoom"], (std::vector<std::string>{"15/30", "15/30"}));
    EXPECT_EQ(seen["Alt Idle Animation"], std::vector<std::string>{"-alt"});
    EXPECT_EQ(seen["Camera Follow Pos"], (std::vector<std::string>{"500000,0 pinned", "500000,0"}));
    const std::string icon = play->dadMap.at("dudizor")->healthIcon;
    EXPECT_EQ(seen["Change Character"],
              (std::vector<std::string>{"dudizor shown " + icon, "dudizor shown " + icon}));
    EXPECT_EQ(seen["Hey!"][0].substr(0, 5), "600s/") << "only the player cheers, for 0.6 s";
    EXPECT_EQ(seen["Hey!"][1].substr(seen["Hey!"][1].find('/')), "/2000s") << "then the girlfriend, for 2 s";
    EXPECT_EQ(seen["Play Animation"], std::vector<std::string>{"singLEFT held"});
    EXPECT_EQ(seen["Screen Shake"], std::vector<std::string>{"game+hud"});
    EXPECT_EQ(seen["Set GF Speed"], (std::vector<std::string>{"2", "0"}));
    for (const char* quiet : {"Viruvez Lights", "Trigger BG Ghouls", "Kill Henchmen", "A Script's Own Event"})
        EXPECT_EQ(seen[quiet].size(), 1u) << quiet;
    EXPECT_EQ(script->count("onEvent"), 17);

    // A girlfriend speed of 0 dances on every beat and the song goes on.
    frames(60 * 3);
    EXPECT_GT(script->count("onBeatHit"), 6);

    // An event a script triggers has its effect and is not told back to the scripts.
    play->triggerEventNote("Set GF Speed", "3", "", true);
    EXPECT_EQ(play->gfSpeed, 3);
    EXPECT_EQ(script->count("onEvent"), 17);
}

TEST_F(ChartEvents, TheCameraTurnsToTheSingingSideAndBumpsEveryFourthBeat) {
    // Section 0 is the opponent's, section 1 the player's, section 2 the opponent's again. The opponent's
    // first note lets the camera zoom ("tutorial" in lower case is not the song that never does).
    enter(makeChart("tutorial", 100, {{false, {Dynamic::array({500, 0, 0, 0})}}, {true, {}}, {false, {}}}));
    auto script = RecordingScript::attach(*play);
    const double base = play->defaultCamZoom;
    std::map<int, double> zoomAtBeat;
    PlayState* ps = play.get(); // not owned: the screen holds the script
    script->onCall = [&, ps](const std::string& e, const std::vector<Dynamic>&) -> Dynamic {
        if (e == "onBeatHit") zoomAtBeat[ps->curBeat] = FlxG::camera->zoom - base;
        return {};
    };

    frames(60 * 3 + 30); // countdown, then half a second of section 0
    EXPECT_EQ(script->firstArgs("onMoveCamera"), std::vector<std::string>{"dad"});
    const FlxPoint dadMid = play->dad->getMidpoint();
    EXPECT_DOUBLE_EQ(play->camFollow.x, dadMid.x + 150 + play->dad->cameraPosition[0]);

    frames(60 * 3); // into section 1 (2.4 s to 4.8 s)
    EXPECT_EQ(script->firstArgs("onMoveCamera"), (std::vector<std::string>{"dad", "boyfriend"}));
    const FlxPoint bfMid = play->boyfriend->getMidpoint();
    const double dadTarget = dadMid.x + 150 + play->dad->cameraPosition[0];
    EXPECT_DOUBLE_EQ(play->camFollow.x, bfMid.x - 100 - play->boyfriend->cameraPosition[0]);
    EXPECT_LT(std::abs(play->camFollowPos->x - play->camFollow.x),
              0.15 * std::abs(dadTarget - play->camFollow.x))
        << "the camera has glided most of the way over";
    EXPECT_TRUE(script->vars.at("mustHitSection").asBool());

    frames(60 * 2); // into section 2
    EXPECT_EQ(script->firstArgs("onMoveCamera"), (std::vector<std::string>{"dad", "boyfriend", "dad"}));
    EXPECT_FALSE(script->vars.at("mustHitSection").asBool());
    for (int beat : {4, 8}) {
        ASSERT_TRUE(zoomAtBeat.count(beat)) << beat;
        EXPECT_GT(zoomAtBeat[beat], 0.0149) << "beat " << beat;
    }
    for (int beat : {5, 6, 7})
        EXPECT_LT(zoomAtBeat[beat], 0.005) << "beat " << beat;
    EXPECT_EQ(script->vars.at("curBeat").asInt(), play->curBeat);

    // The same beat again only leaves a trace line.
    const int beats = script->count("onBeatHit");
    play->beatHit();
    EXPECT_EQ(script->count("onBeatHit"), beats);
}
