// The asset ids the game code asks for, with the frame prefixes it plays.
//
// ONE LIST, header-only: the generator checks its output against it before it finishes, and
// tests/unit/assetgen checks the generated pack against it. Code that adds a load to the game
// adds the file (and its prefixes) here and the drawing to the generator.
//
// Paths are relative to the game folder's assets/ (the preload folder); files of a library
// start with its folder ("shared/", "week1/", "songs/"). A sheet is listed by its .xml; its
// .png beside it is implied.
#pragma once

#include <string>
#include <vector>

namespace ag {

// Entries are built with braces in field order, so reordering the fields means changing the
// helpers in requiredAssets() as well.
struct RequiredAsset {
    // Includes the extension and any library folder, and is matched against the disk exactly as
    // written.
    std::string path;
    // Left empty, it reduces the check to whether the file exists.
    std::vector<std::string> prefixes; // for .xml sheets: each must start at least one frame name
    // Appears in the message about a missing file, so that the reader knows which part of the game
    // to look at.
    std::string user;                  // what in the game loads it
};

// Builds a fresh list on each call, section by section. The order decides nothing but the order of
// the error messages. A path entered twice would be checked and reported twice, so an asset shared
// by several users is best entered once.
inline std::vector<RequiredAsset> requiredAssets() {
    std::vector<RequiredAsset> r;
    // Takes the path without extension and adds two entries: "images/alphabet" becomes
    // images/alphabet.xml with the prefixes and images/alphabet.png without any. The prefixes
    // belong to the .xml alone, since the frame names are searched in its text. They are moved in,
    // so the .png entry must not use them afterwards.
    auto sheet = [&](const std::string& key, std::vector<std::string> prefixes, const std::string& user) {
        r.push_back({key + ".xml", std::move(prefixes), user});
        r.push_back({key + ".png", {}, user});
    };
    // For files that are checked for existence only; unlike sheet(), it needs the extension in the
    // path.
    auto file = [&](const std::string& path, const std::string& user) { r.push_back({path, {}, user}); };

    // ---- bitmap font: the glyph sheet ----
    {
        // Collects the glyph names in one list first, because they all belong to the same sheet
        // and sheet() adds a pair of files per call.
        std::vector<std::string> p;
        // Three prefixes per letter, 78 in all: for 'A' they are "A capital", "A bold" and "a
        // lowercase". The last one shifts the letter by the distance between 'A' and 'a'.
        for (char c = 'A'; c <= 'Z'; ++c) {
            p.push_back(std::string(1, c) + " capital");
            p.push_back(std::string(1, c) + " bold");
            p.push_back(std::string(1, char(c - 'A' + 'a')) + " lowercase");
        }
        for (char c = '0'; c <= '9'; ++c) {
            // A bare digit is a loose check: "1" is met by any frame name that begins with 1. The
            // bold form has no space, "bold1", unlike the bold symbols below.
            p.push_back(std::string(1, c));
            p.push_back(std::string("bold") + c);
        }
        // Names are compared letter by letter, including case and spelling, so "apostraphie" has
        // to stay as it is. Plain and bold forms don't follow one pattern: "hashtag" goes with
        // "bold #", "comma" with "bold ,", and "period" with "PERIOD bold". That is why they are
        // written out instead of being built in a loop. Symbols such as "<" stand here unescaped;
        // the check escapes them before it searches the XML.
        for (const char* s : {"|",
                              "~",
                              "hashtag",
                              "$",
                              "%",
                              "(",
                              ")",
                              "*",
                              "+",
                              "-",
                              ":",
                              ";",
                              "<",
                              "=",
                              ">",
                              "@",
                              "[",
                              "]",
                              "^",
                              "_",
                              "period",
                              "comma",
                              "apostraphie",
                              "exclamation point",
                              "question mark",
                              "bold |",
                              "bold ~",
                              "bold #",
                              "bold $",
                              "bold %",
                              "bold (",
                              "bold )",
                              "bold *",
                              "bold +",
                              "bold :",
                              "bold ;",
                              "bold <",
                              "bold =",
                              "bold >",
                              "bold @",
                              "bold [",
                              "bold ]",
                              "bold ^",
                              "PERIOD bold",
                              "bold ,",
                              "APOSTRAPHIE bold",
                              "EXCLAMATION POINT bold",
                              "QUESTION MARK bold"})
            p.push_back(s);
        sheet("images/alphabet", p, "bitmap font");
    }
    file("sounds/dialogue.ogg", "bitmap font");

    // ---- characters, gameplay stage, game-over overlay: characters (sheets are checked through their files)
    // ----
    for (const char* c : {"bf", "gf", "pastgf", "dad", "soul2", "dudizor", "dudizorduet", "dudizorresist",
                          "dudizorend", "bf-pixel-dead"})
        file(std::string("characters/") + c + ".json", "characters");

    // ---- health icons: health icons ----
    for (const char* i : {"face", "bf", "bf-old", "gf", "pastgf", "dad", "soul2", "dudizor", "dudizorduet",
                          "dudizorresist", "dudizorend", "bf-pixel"})
        file(std::string("images/icons/icon-") + i + ".png", "health icons");

    // ---- stage props: reflective stage props ----
    sheet("images/limo/limoDancer", {"bg dancer sketch PINK"}, "stage props");
    // Both prefixes must be found; one matching frame does not make up for the other.
    sheet("images/weeb/bgFreaks", {"BG girls group", "BG fangirls dissuaded"}, "stage props");

    // ---- pixel dialogue box: pixel dialogue box ----
    sheet("images/weeb/pixelUI/dialogueBox-pixel", {"Text Box Appear instance 1"}, "pixel dialogue box");
    // The file name and the frame prefix are unrelated strings here, so renaming one does not call
    // for a change to the other.
    sheet("images/weeb/pixelUI/dialogueBox-senpaiMad", {"SENPAI ANGRY IMPACT SPEECH instance 1"},
          "pixel dialogue box");
    sheet("images/weeb/pixelUI/dialogueBox-evil", {"Spirit Textbox spawn instance 1"}, "pixel dialogue box");
    sheet("images/weeb/senpaiPortrait", {"Senpai Portrait Enter"}, "pixel dialogue box");
    sheet("images/weeb/bfPortrait", {"Boyfriend portrait enter"}, "pixel dialogue box");
    // A single image without frames, hence file() and no .xml beside it.
    file("images/weeb/spiritFaceForward.png", "pixel dialogue box");
    file("images/weeb/pixelUI/hand_textbox.png", "pixel dialogue box");
    file("fonts/pixel.ttf", "pixel dialogue box");
    for (const char* s : {"pixelText", "clickText", "ANGRY_TEXT_BOX"})
        file(std::string("sounds/") + s + ".ogg", "pixel dialogue box");
    for (const char* m : {"Lunchbox", "LunchboxScary"})
        file(std::string("music/") + m + ".ogg", "pixel dialogue box");

    // ---- speech-bubble dialogue box: speech-bubble dialogue box ----
    sheet("images/speech_bubble",
          {"speech bubble normal", "Speech Bubble Normal Open", "AHH speech bubble",
           "speech bubble loud open", "speech bubble middle", "Speech Bubble Middle Open",
           "AHH Speech Bubble middle", "speech bubble Middle loud open"},
          "speech-bubble dialogue box");
    // The search is case-sensitive, so a frame called "BFTalk0000" does not satisfy "bftalkloop";
    // the sheet needs frames for both spellings.
    sheet("images/dialogue/BF_Dialogue", {"BFTalk", "bftalkloop"}, "speech-bubble dialogue box");
    // Three pairs of a talk and a loop prefix. The capitals differ inside a pair, "XULO angry" but
    // "XULO ANGRY loop", and have to be kept.
    sheet("images/dialogue/Xulo_Dialogue",
          {"XULOtalk", "XULO loop", "XULO angry", "XULO ANGRY loop", "XULO unamused", "XULO UNAMUSED loop"},
          "speech-bubble dialogue box");
    file("sounds/dialogueClose.ogg", "speech-bubble dialogue box");

    // ---- loading screen: loading screen ----
    file("images/tembray.png", "loading screen");

    // ---- gameplay stage: stage layers ----
    sheet("shared/images/vornhallow/eyes", {"worldeyes"}, "gameplay stage");
    sheet("shared/images/vornhallow/TheWorldKids", {"Eyes"}, "gameplay stage");
    sheet("shared/images/vornhallow/TheWorld", {"nokids"}, "gameplay stage");
    // Two separate animations in one sheet, each of which needs at least one frame.
    sheet("shared/images/vornhallow/stagepeople", {"people stage", "Dancers"}, "gameplay stage");
    sheet("shared/images/vornhallow/frontpeople", {"people front"}, "gameplay stage");
    for (const char* s : {"stagewall", "stage", "stagelights", "vignette", "curtains"})
        file(std::string("shared/images/vornhallow/") + s + ".png", "gameplay stage");
    // Same subfolder name as the loop above but another library: these five go into the week1
    // manifest, the earlier ones into the shared manifest. Moving a file between the two folders
    // therefore changes its library as well as its path.
    for (const char* s : {"mics", "stagebackpast", "stagefrontpast", "stage_lightpast", "stagecurtainspast"})
        file(std::string("week1/images/vornhallow/") + s + ".png", "gameplay stage");

    // ---- gameplay HUD: HUD ----
    file("images/healthBar.png", "gameplay HUD");
    file("images/timeBar.png", "gameplay HUD");
    // Written by writeFonts() from the loaded mono face rather than copied under its own name.
    file("fonts/vcr.ttf", "gameplay HUD");

    // ---- song start, the game, song intros: gameplay sounds ----
    for (const char* s : {"ANGRY", "thunder_1", "thunder_2", "Lights_Turn_On", "Lights_Shut_off", "missnote1",
                          "missnote2", "missnote3", "crack", "Senpai_Dies"})
        file(std::string("sounds/") + s + ".ogg", "song start");
    sheet("images/weeb/senpaiCrazy", {"Senpai Pre Explosion"}, "song intros");

    // ---- notes, receptors and splashes: notes, receptors, splashes ----
    {
        // The trailing 0 in "purple0" separates the plain note from "purple hold piece", which a
        // bare "purple" would also match. "pruple end hold" differs from its three neighbours in
        // spelling and word order, and the sheet must carry it in just that form.
        std::vector<std::string> p = {
            "purple0",           "blue0",           "green0",           "red0",
            "pruple end hold",   "blue hold end",   "green hold end",   "red hold end",
            "purple hold piece", "blue hold piece", "green hold piece", "red hold piece"};
        // Copied before the receptor names are added, so the hurt sheet is held to these 12
        // prefixes while the normal sheet ends up with 24.
        std::vector<std::string> hurt = p;
        // Resting receptors use capitals without a space, "arrowLEFT"; the pressed and confirmed
        // ones below use small letters with a space, "left press".
        for (const char* d : {"LEFT", "DOWN", "UP", "RIGHT"})
            p.push_back(std::string("arrow") + d);
        for (const char* d : {"left", "down", "up", "right"}) {
            p.push_back(std::string(d) + " press");
            p.push_back(std::string(d) + " confirm");
        }
        sheet("images/NOTE_assets", p, "notes");
        sheet("images/HURTNOTE_assets", hurt, "notes");
        // Four colours times two variants give 8 prefixes, from "note splash purple 1" to "note
        // splash red 2". Both splash sheets share them, so a new variant has to be drawn in both.
        std::vector<std::string> sp;
        for (const char* c : {"purple", "blue", "green", "red"})
            for (const char* v : {"1", "2"})
                sp.push_back(std::string("note splash ") + c + " " + v);
        sheet("images/noteSplashes", sp, "receptors and splashes");
        sheet("images/HURTnoteSplashes", sp, "receptors and splashes");
    }
    // The pixel notes are listed as plain images: no .xml is asked for and no frame names are
    // checked.
    file("images/weeb/pixelUI/NOTE_assets.png", "notes");
    file("images/weeb/pixelUI/NOTE_assetsENDS.png", "notes");

    // ---- score pop-ups: grades and combo digits ----
    for (const char* g : {"sick", "good", "bad", "shit"}) {
        file(std::string("images/") + g + ".png", "score pop-ups");
        file(std::string("images/weeb/pixelUI/") + g + "-pixel.png", "score pop-ups");
    }
    // One image per decimal digit in both styles, 20 files from num0.png to num9-pixel.png.
    for (int d = 0; d <= 9; ++d) {
        file("images/num" + std::to_string(d) + ".png", "score pop-ups");
        file("images/weeb/pixelUI/num" + std::to_string(d) + "-pixel.png", "score pop-ups");
    }

    // ---- countdown: countdown ----
    for (const char* i : {"ready", "set", "go"})
        file(std::string("images/") + i + ".png", "countdown");
    // Listed apart from the loop above because the third pixel image is called "date-pixel", not
    // "go-pixel", so the names can't be derived by adding a suffix.
    for (const char* i : {"ready-pixel", "set-pixel", "date-pixel"})
        file(std::string("images/weeb/pixelUI/") + i + ".png", "countdown");
    // Here the suffix rule does hold, so one loop covers both styles: intro3.ogg and
    // intro3-pixel.ogg, and so on, 8 files.
    for (const char* s : {"intro3", "intro2", "intro1", "introGo"}) {
        file(std::string("sounds/") + s + ".ogg", "countdown");
        file(std::string("sounds/") + s + "-pixel.ogg", "countdown");
    }

    // ---- pause overlay, rare pause screen, game-over overlay: pause, rare pause, game over ----
    file("music/breakfast.ogg", "pause overlay");
    file("images/pauseAlt/pauseBG.png", "rare pause screen");
    sheet("images/pauseAlt/bfLol", {"funnyThing"}, "rare pause screen");
    // The colour comes first in three of the names but last in "cancelyellow"; the check would not
    // find "yellowcancel" in its place.
    sheet("images/pauseAlt/pauseUI", {"bluereplay", "yellowreplay", "bluecancel", "cancelyellow"},
          "rare pause screen");
    for (const char* s : {"tmb_loss_sfx", "tmb_loss_sfx-pixel"})
        file(std::string("sounds/") + s + ".ogg", "game-over overlay");
    for (const char* m : {"gameOver", "gameOver-pixel", "gameOverEnd", "gameOverEnd-pixel"})
        file(std::string("music/") + m + ".ogg", "game-over overlay");

    // ---- achievements: achievements ----
    file("images/achievementgrid.png", "achievements");
    file("images/lockedachievement.png", "achievements");

    // ---- title screen: title ----
    sheet("images/Dad_Start", {"Dad Beat", "Dad Press ENTER"}, "title screen");
    sheet("images/logoBumpin", {"logo bumpin"}, "title screen");
    sheet("images/titleEnter", {"Press Enter to Begin", "ENTER PRESSED"}, "title screen");
    file("images/titlelogo.png", "title screen");
    // Written by writeLists(). The check looks only at its existence, so a bad line in it would
    // pass unnoticed here.
    file("data/introText.txt", "title screen");
    file("music/freakyMenu.ogg", "title screen");
    for (const char* s : {"scrollMenu", "confirmMenu", "cancelMenu"})
        file(std::string("sounds/") + s + ".ogg", "title screen");

    // ---- main menu: main menu ----
    file("images/menuBG.png", "main menu");
    file("images/menuDesat.png", "main menu");
    // The same word names the file and starts the frames: "story_mode" asks for
    // menu_story_mode.xml with "story_mode basic" and "story_mode white". A new menu entry needs
    // only its word added, as long as its sheet follows that pattern.
    for (const char* e : {"story_mode", "credits", "options"})
        sheet(std::string("images/mainmenu/menu_") + e,
              {std::string(e) + " basic", std::string(e) + " white"}, "main menu");

    // ---- story menu, story menu characters: story menu ----
    sheet("images/campaign_menu_UI_assets",
          {"lock", "arrow left", "arrow push left", "arrow right", "arrow push right"}, "story menu");
    file("images/menubackgrounds/menu_stage.png", "story menu");
    file("images/menudifficulties/canon.png", "story menu");
    file("images/menudifficulties/evil.png", "story menu");
    file("images/Menu_Tracks.png", "story menu");
    file("images/storymenu/week0.png", "story menu characters");
    file("images/storymenu/week1.png", "story menu characters");
    // The only menu character listed with a second animation. Note the small "bf" in "M bf HEY"
    // next to "M BF Idle".
    sheet("images/menucharacters/Menu_BF", {"M BF Idle", "M bf HEY"}, "story menu characters");
    sheet("images/menucharacters/Menu_GF", {"M GF Idle"}, "story menu characters");
    sheet("images/menucharacters/Menu_Dad", {"M Dad Idle"}, "story menu characters");
    sheet("images/menucharacters/Menu_Mom", {"M Mom Idle"}, "story menu characters");
    sheet("images/menucharacters/Menu_Parents", {"M Parents Idle"}, "story menu characters");
    sheet("images/menucharacters/Menu_Pico", {"M Pico Idle"}, "story menu characters");
    sheet("images/menucharacters/Menu_Senpai", {"M Senpai Idle"}, "story menu characters");
    sheet("images/menucharacters/Menu_Spooky_Kids", {"M Spooky Kids Idle"}, "story menu characters");

    // ---- free play: free play ----
    file("data/freeplaySonglist.txt", "free play");
    // Separate from the song list above it: this one holds one colour per week, not per song.
    file("data/freeplayColors.txt", "free play");

    // ---- preferences page: preferences ----
    sheet("images/checkboxThingie", {"Check Box unselected", "Check Box selecting animation"},
          "preferences page");

    // ---- Songs (chart reader, chart events): charts, events, audio ----
    for (const char* s : {"tutorial", "the-vornhallow"}) {
        file(std::string("data/") + s + "/" + s + ".json", "chart reader");
        file(std::string("data/") + s + "/" + s + "-evil.json", "chart reader");
        // The leading "songs/" puts the audio into the songs library, while the charts stay in the
        // default one.
        file(std::string("songs/") + s + "/Inst.ogg", "chart events");
        file(std::string("songs/") + s + "/Voices.ogg", "chart events");
    }
    // Outside the loop because only this song is required to have an events file.
    file("data/the-vornhallow/events.json", "chart events");

    // ---- editor widgets, the game: editors ----
    file("images/eventArrow.png", "chart editor");
    file("data/characterList.txt", "chart editor panels");
    // Numbers start at 1 and have no leading zero: GF_1.ogg to GF_4.ogg, and the same for the
    // Charting sounds.
    for (int i = 1; i <= 4; ++i) {
        file("sounds/GF_" + std::to_string(i) + ".ogg", "chart editor");
        file("sounds/Charting_" + std::to_string(i) + ".ogg", "chart editor");
    }
    file("sounds/Metronome_Tick.ogg", "chart editor");
    file("shared/images/stageback.png", "character editor");
    file("shared/images/stagefront.png", "character editor");
    file("shared/images/weeb/weebSky.png", "character editor");
    file("shared/images/weeb/weebSchool.png", "character editor");
    file("shared/images/weeb/weebStreet.png", "character editor");
    file("shared/images/weeb/weebTrees.png", "character editor");
    // A text file next to its image instead of an .xml, so both are entered by hand with file().
    // Prefixes would not suit it, because the check searches for XML name attributes.
    file("shared/images/weeb/weebTrees.txt", "character editor");
    for (const char* u : {"box", "button_thin", "dropdown_mark", "invis", "hilight"})
        file(std::string("images/ui/") + u + ".png", "editor widgets");
    return r;
}

} // namespace ag
