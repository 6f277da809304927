// The asset ids the game code asks for, with the frame prefixes it plays.
//
// ONE LIST, header-only: the generator checks its output against it before it finishes, and
// tests/unit/assetgen checks the generated pack against it. Every issue that adds a load to
// the game adds the file (and its prefixes) here and the drawing to the generator.
//
// Paths are relative to the game folder's assets/ (the preload folder); files of a library
// start with its folder ("shared/", "week1/", "songs/"). A sheet is listed by its .xml; its
// .png beside it is implied.
#pragma once

#include <string>
#include <vector>

namespace ag {

struct RequiredAsset {
  std::string path;
  std::vector<std::string> prefixes;  // for .xml sheets: each must start at least one frame name
  std::string part;                   // the spec Part that loads it
};

inline std::vector<RequiredAsset> requiredAssets() {
  std::vector<RequiredAsset> r;
  auto sheet = [&](const std::string& key, std::vector<std::string> prefixes, const std::string& part) {
    r.push_back({key + ".xml", std::move(prefixes), part});
    r.push_back({key + ".png", {}, part});
  };
  auto file = [&](const std::string& path, const std::string& part) { r.push_back({path, {}, part}); };

  // ---- Part 2.104: the glyph sheet ----
  {
    std::vector<std::string> p;
    for (char c = 'A'; c <= 'Z'; ++c) {
      p.push_back(std::string(1, c) + " capital");
      p.push_back(std::string(1, c) + " bold");
      p.push_back(std::string(1, char(c - 'A' + 'a')) + " lowercase");
    }
    for (char c = '0'; c <= '9'; ++c) {
      p.push_back(std::string(1, c));
      p.push_back(std::string("bold") + c);
    }
    for (const char* s : {"|", "~", "hashtag", "$", "%", "(", ")", "*", "+", "-", ":", ";", "<", "=", ">", "@", "[",
                          "]", "^", "_", "period", "comma", "apostraphie", "exclamation point", "question mark",
                          "bold |", "bold ~", "bold #", "bold $", "bold %", "bold (", "bold )", "bold *", "bold +",
                          "bold :", "bold ;", "bold <", "bold =", "bold >", "bold @", "bold [", "bold ]", "bold ^",
                          "PERIOD bold", "bold ,", "APOSTRAPHIE bold", "EXCLAMATION POINT bold", "QUESTION MARK bold"})
      p.push_back(s);
    sheet("images/alphabet", p, "2.104");
  }
  file("sounds/dialogue.ogg", "2.104");

  // ---- Part 2.101 / 3.102 / 3.127: characters (sheets are checked through their files) ----
  for (const char* c : {"bf", "gf", "pastgf", "dad", "soul2", "dudizor", "dudizorduet", "dudizorresist", "dudizorend",
                        "bf-pixel-dead"})
    file(std::string("characters/") + c + ".json", "2.101");

  // ---- Part 2.102: health icons ----
  for (const char* i : {"face", "bf", "bf-old", "gf", "pastgf", "dad", "soul2", "dudizor", "dudizorduet",
                        "dudizorresist", "dudizorend", "bf-pixel"})
    file(std::string("images/icons/icon-") + i + ".png", "2.102");

  // ---- Part 2.103: reflective stage props ----
  sheet("images/limo/limoDancer", {"bg dancer sketch PINK"}, "2.103");
  sheet("images/weeb/bgFreaks", {"BG girls group", "BG fangirls dissuaded"}, "2.103");

  // ---- Part 2.108: pixel dialogue box ----
  sheet("images/weeb/pixelUI/dialogueBox-pixel", {"Text Box Appear instance 1"}, "2.108");
  sheet("images/weeb/pixelUI/dialogueBox-senpaiMad", {"SENPAI ANGRY IMPACT SPEECH instance 1"}, "2.108");
  sheet("images/weeb/pixelUI/dialogueBox-evil", {"Spirit Textbox spawn instance 1"}, "2.108");
  sheet("images/weeb/senpaiPortrait", {"Senpai Portrait Enter"}, "2.108");
  sheet("images/weeb/bfPortrait", {"Boyfriend portrait enter"}, "2.108");
  file("images/weeb/spiritFaceForward.png", "2.108");
  file("images/weeb/pixelUI/hand_textbox.png", "2.108");
  file("fonts/pixel.ttf", "2.108");
  for (const char* s : {"pixelText", "clickText", "ANGRY_TEXT_BOX"}) file(std::string("sounds/") + s + ".ogg", "2.108");
  for (const char* m : {"Lunchbox", "LunchboxScary"}) file(std::string("music/") + m + ".ogg", "2.108");

  // ---- Part 2.109: speech-bubble dialogue box ----
  sheet("images/speech_bubble",
        {"speech bubble normal", "Speech Bubble Normal Open", "AHH speech bubble", "speech bubble loud open",
         "speech bubble middle", "Speech Bubble Middle Open", "AHH Speech Bubble middle", "speech bubble Middle loud open"},
        "2.109");
  sheet("images/dialogue/BF_Dialogue", {"BFTalk", "bftalkloop"}, "2.109");
  sheet("images/dialogue/Xulo_Dialogue",
        {"XULOtalk", "XULO loop", "XULO angry", "XULO ANGRY loop", "XULO unamused", "XULO UNAMUSED loop"}, "2.109");
  file("sounds/dialogueClose.ogg", "2.109");

  // ---- Part 1.110: loading screen ----
  file("images/tembray.png", "1.110");

  // ---- Part 3.102: stage layers ----
  sheet("shared/images/vornhallow/eyes", {"worldeyes"}, "3.102");
  sheet("shared/images/vornhallow/TheWorldKids", {"Eyes"}, "3.102");
  sheet("shared/images/vornhallow/TheWorld", {"nokids"}, "3.102");
  sheet("shared/images/vornhallow/stagepeople", {"people stage", "Dancers"}, "3.102");
  sheet("shared/images/vornhallow/frontpeople", {"people front"}, "3.102");
  for (const char* s : {"stagewall", "stage", "stagelights", "vignette", "curtains"})
    file(std::string("shared/images/vornhallow/") + s + ".png", "3.102");
  for (const char* s : {"mics", "stagebackpast", "stagefrontpast", "stage_lightpast", "stagecurtainspast"})
    file(std::string("week1/images/vornhallow/") + s + ".png", "3.102");

  // ---- Part 3.103: HUD ----
  file("images/healthBar.png", "3.103");
  file("images/timeBar.png", "3.103");
  file("fonts/vcr.ttf", "3.103");

  // ---- Part 3.104 / 3.110 / 3.111 / 3.115 / 3.117: gameplay sounds ----
  for (const char* s : {"ANGRY", "thunder_1", "thunder_2", "Lights_Turn_On", "Lights_Shut_off", "missnote1",
                        "missnote2", "missnote3", "crack", "Senpai_Dies"})
    file(std::string("sounds/") + s + ".ogg", "3.104");
  sheet("images/weeb/senpaiCrazy", {"Senpai Pre Explosion"}, "3.117");

  // ---- Parts 3.106 / 3.107: notes, receptors, splashes ----
  {
    std::vector<std::string> p = {"purple0", "blue0", "green0", "red0", "pruple end hold", "blue hold end",
                                  "green hold end", "red hold end", "purple hold piece", "blue hold piece",
                                  "green hold piece", "red hold piece"};
    std::vector<std::string> hurt = p;
    for (const char* d : {"LEFT", "DOWN", "UP", "RIGHT"}) p.push_back(std::string("arrow") + d);
    for (const char* d : {"left", "down", "up", "right"}) {
      p.push_back(std::string(d) + " press");
      p.push_back(std::string(d) + " confirm");
    }
    sheet("images/NOTE_assets", p, "3.106");
    sheet("images/HURTNOTE_assets", hurt, "3.106");
    std::vector<std::string> sp;
    for (const char* c : {"purple", "blue", "green", "red"})
      for (const char* v : {"1", "2"}) sp.push_back(std::string("note splash ") + c + " " + v);
    sheet("images/noteSplashes", sp, "3.107");
    sheet("images/HURTnoteSplashes", sp, "3.107");
  }
  file("images/weeb/pixelUI/NOTE_assets.png", "3.106");
  file("images/weeb/pixelUI/NOTE_assetsENDS.png", "3.106");

  // ---- Part 3.112: grades and combo digits ----
  for (const char* g : {"sick", "good", "bad", "shit"}) {
    file(std::string("images/") + g + ".png", "3.112");
    file(std::string("images/weeb/pixelUI/") + g + "-pixel.png", "3.112");
  }
  for (int d = 0; d <= 9; ++d) {
    file("images/num" + std::to_string(d) + ".png", "3.112");
    file("images/weeb/pixelUI/num" + std::to_string(d) + "-pixel.png", "3.112");
  }

  // ---- Part 3.114: countdown ----
  for (const char* i : {"ready", "set", "go"}) file(std::string("images/") + i + ".png", "3.114");
  for (const char* i : {"ready-pixel", "set-pixel", "date-pixel"}) file(std::string("images/weeb/pixelUI/") + i + ".png", "3.114");
  for (const char* s : {"intro3", "intro2", "intro1", "introGo"}) {
    file(std::string("sounds/") + s + ".ogg", "3.114");
    file(std::string("sounds/") + s + "-pixel.ogg", "3.114");
  }

  // ---- Part 3.125 / 3.126 / 3.127: pause, rare pause, game over ----
  file("music/breakfast.ogg", "3.125");
  file("images/pauseAlt/pauseBG.png", "3.126");
  sheet("images/pauseAlt/bfLol", {"funnyThing"}, "3.126");
  sheet("images/pauseAlt/pauseUI", {"bluereplay", "yellowreplay", "bluecancel", "cancelyellow"}, "3.126");
  for (const char* s : {"tmb_loss_sfx", "tmb_loss_sfx-pixel"}) file(std::string("sounds/") + s + ".ogg", "3.127");
  for (const char* m : {"gameOver", "gameOver-pixel", "gameOverEnd", "gameOverEnd-pixel"})
    file(std::string("music/") + m + ".ogg", "3.127");

  // ---- Part 3.128: achievements ----
  file("images/achievementgrid.png", "3.128");
  file("images/lockedachievement.png", "3.128");

  // ---- Part 5.101: title ----
  sheet("images/Dad_Start", {"Dad Beat", "Dad Press ENTER"}, "5.101");
  sheet("images/logoBumpin", {"logo bumpin"}, "5.101");
  sheet("images/titleEnter", {"Press Enter to Begin", "ENTER PRESSED"}, "5.101");
  file("images/titlelogo.png", "5.101");
  file("data/introText.txt", "5.101");
  file("music/freakyMenu.ogg", "5.101");
  for (const char* s : {"scrollMenu", "confirmMenu", "cancelMenu"}) file(std::string("sounds/") + s + ".ogg", "5.101");

  // ---- Part 5.103: main menu ----
  file("images/menuBG.png", "5.103");
  file("images/menuDesat.png", "5.103");
  for (const char* e : {"story_mode", "credits", "options"})
    sheet(std::string("images/mainmenu/menu_") + e, {std::string(e) + " basic", std::string(e) + " white"}, "5.103");

  // ---- Parts 5.104 / 5.105: story menu ----
  sheet("images/campaign_menu_UI_assets", {"lock", "arrow left", "arrow push left", "arrow right", "arrow push right"},
        "5.104");
  file("images/menubackgrounds/menu_stage.png", "5.104");
  file("images/menudifficulties/canon.png", "5.104");
  file("images/menudifficulties/evil.png", "5.104");
  file("images/Menu_Tracks.png", "5.104");
  file("images/storymenu/week0.png", "5.105");
  file("images/storymenu/week1.png", "5.105");
  sheet("images/menucharacters/Menu_BF", {"M BF Idle", "M bf HEY"}, "5.105");
  sheet("images/menucharacters/Menu_GF", {"M GF Idle"}, "5.105");
  sheet("images/menucharacters/Menu_Dad", {"M Dad Idle"}, "5.105");
  sheet("images/menucharacters/Menu_Mom", {"M Mom Idle"}, "5.105");
  sheet("images/menucharacters/Menu_Parents", {"M Parents Idle"}, "5.105");
  sheet("images/menucharacters/Menu_Pico", {"M Pico Idle"}, "5.105");
  sheet("images/menucharacters/Menu_Senpai", {"M Senpai Idle"}, "5.105");
  sheet("images/menucharacters/Menu_Spooky_Kids", {"M Spooky Kids Idle"}, "5.105");

  // ---- Part 5.107: free play ----
  file("data/freeplaySonglist.txt", "5.107");
  file("data/freeplayColors.txt", "5.107");

  // ---- Part 5.110: preferences ----
  sheet("images/checkboxThingie", {"Check Box unselected", "Check Box selecting animation"}, "5.110");

  // ---- Songs (Parts 1.105, 3.108): charts, events, audio ----
  for (const char* s : {"tutorial", "the-vornhallow"}) {
    file(std::string("data/") + s + "/" + s + ".json", "1.105");
    file(std::string("data/") + s + "/" + s + "-evil.json", "1.105");
    file(std::string("songs/") + s + "/Inst.ogg", "3.108");
    file(std::string("songs/") + s + "/Voices.ogg", "3.108");
  }
  file("data/the-vornhallow/events.json", "3.108");

  // ---- Parts 6.101-6.108: editors ----
  file("images/eventArrow.png", "6.102");
  file("data/characterList.txt", "6.106");
  for (int i = 1; i <= 4; ++i) {
    file("sounds/GF_" + std::to_string(i) + ".ogg", "6.104");
    file("sounds/Charting_" + std::to_string(i) + ".ogg", "6.104");
  }
  file("sounds/Metronome_Tick.ogg", "6.104");
  file("shared/images/stageback.png", "6.107");
  file("shared/images/stagefront.png", "6.107");
  file("shared/images/weeb/weebSky.png", "6.107");
  file("shared/images/weeb/weebSchool.png", "6.107");
  file("shared/images/weeb/weebStreet.png", "6.107");
  file("shared/images/weeb/weebTrees.png", "6.107");
  file("shared/images/weeb/weebTrees.txt", "6.107");
  for (const char* u : {"box", "button_thin", "dropdown_mark", "invis", "hilight"})
    file(std::string("images/flixel-ui/") + u + ".png", "6.101");
  return r;
}

}  // namespace ag
