// The gameplay screen's set-up: stage, characters, HUD, cameras, the song script and how the song starts.
#include <filesystem>

#include "core/ClientPrefs.h"
#include "core/Conductor.h"
#include "core/CoolUtil.h"
#include "core/Discord.h"
#include "core/Paths.h"
#include "core/Song.h"
#include "core/WeekData.h"
#include "gameplay/Judgement.h"
#include "gameplay/Note.h"
#include "gameplay/NoteSplash.h"
#include "gameplay/PlayState.h"
#include "gameplay/ScriptHost.h"
#include "gameplay/StrumNote.h"
#include "platform/app/FlxG.h"
#include "platform/assets/Assets.h"
#include "platform/assets/GameFiles.h"
#include "platform/camera/FlxCamera.h"
#include "platform/display/FlxColor.h"
#include "platform/sound/FlxSound.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/text/FlxBar.h"
#include "platform/text/FlxText.h"
#include "platform/tween/FlxTimer.h"
#include "platform/tween/FlxTween.h"
#include "platform/util/FlxRandom.h"
#include "platform/util/Numbers.h"
#include "platform/util/SafePath.h"
#include "platform/util/StringTools.h"
#include "platform/util/Trace.h"
#include "sprites/AttachedSprite.h"
#include "sprites/BGSprite.h"
#include "sprites/Character.h"
#include "sprites/DialogueBox.h"
#include "sprites/HealthIcon.h"

namespace {

using SpritePtr = std::shared_ptr<FlxSprite>;

// One step of a stage layer's set-up, in table order.
struct LayerStep {
    // Steps run in the order a row lists them, and the order matters: Size scales from the width
    // and height held at that moment, and centring relies on the size that a preceding Hitbox may
    // have changed.
    enum Kind { Size, CentreX, Centre, Hitbox, FlipX } kind;
    double w = 0, h = 0; // Size: factors of the current width and height (h 0 keeps the aspect)
};
// One looping animation: the name to play it by, the prefix of its frames in the atlas, and its
// frame rate.
struct LayerAnim {
    const char* name;
    const char* prefix;
    double fps;
};
struct Layer {
    // Links the row to the rest of the code: buildStage() looks rows up by this name and uses it
    // again to find the member that receives the sprite.
    const char* field;
    bool stageSprite; // a BGSprite with no library; else a plain sprite from "shared"
    const char* key;
    // Position, then scroll factors. makeLayer() passes sx and sy only to a BGSprite; for a plain
    // sprite they have no effect, and those rows hold 1, 1.
    double x, y, sx, sy;
    std::vector<LayerAnim> anims; // none: a still image
    std::vector<LayerStep> steps;
};

// Built once, on the first call. Row order does not decide what is drawn in front; the name list
// in buildStage() does.
const std::vector<Layer>& layerTable() {
    using S = LayerStep;
    static const std::vector<Layer> table = {
        {"eyes",
         false,
         "vornhallow/eyes",
         -400,
         200,
         1,
         1,
         {{"idle", "worldeyes", 23}},
         {{S::Size, 2}, {S::Centre}}},
        {"theworld1",
         false,
         "vornhallow/TheWorldKids",
         50,
         10,
         1,
         1,
         {{"idle", "Eyes", 24}},
         {{S::Size, 1.7}, {S::CentreX}}},
        {"theworld",
         false,
         "vornhallow/TheWorld",
         50,
         10,
         1,
         1,
         {{"idle", "nokids", 24}},
         {{S::Size, 1.7}, {S::CentreX}}},
        {"wall", false, "vornhallow/stagewall", 0, -505, 1, 1, {}, {{S::CentreX}, {S::Size, 1.1, 0.9}}},
        {"stagefrontpresent",
         false,
         "vornhallow/stage",
         -1675,
         675,
         1,
         1,
         {},
         {{S::Size, 1.3, 1}, {S::Hitbox}}},
        {"mics", true, "vornhallow/mics", -600, 635, 0.9, 0.9, {}, {{S::CentreX}}},
        {"stagepeople",
         false,
         "vornhallow/stagepeople",
         -65,
         350,
         1,
         1,
         {{"idle", "people stage", 24}, {"mom", "Dancers", 28}},
         {{S::Size, 1.8, 1.6}, {S::CentreX}}},
        {"stage_lightpresent",
         false,
         "vornhallow/stagelights",
         0,
         -800,
         1,
         1,
         {},
         {{S::CentreX}, {S::Size, 1, 1}}},
        {"stagevignette", false, "vornhallow/vignette", 0, 0, 1, 1, {}, {{S::Size, 3.1, 3.1}, {S::Centre}}},
        {"stagecurtainspresent",
         true,
         "vornhallow/curtains",
         -500,
         -300,
         1.1,
         0.9,
         {},
         {{S::Size, 1.115, 1.25}, {S::Hitbox}, {S::Centre}}},
        {"stagefrontpeople",
         false,
         "vornhallow/frontpeople",
         -65,
         900,
         1,
         1,
         {{"idle", "people front", 24}},
         {{S::Size, 1.65, 1.65}, {S::CentreX}}},
        {"stagebackpast", true, "vornhallow/stagebackpast", -600, -200, 0.9, 0.9, {}, {{S::Size, 1.1}}},
        {"stagefrontpast",
         true,
         "vornhallow/stagefrontpast",
         -650,
         600,
         0.9,
         0.9,
         {},
         {{S::Size, 1.1}, {S::Hitbox}}},
        {"stage_lightpast1",
         true,
         "vornhallow/stage_lightpast",
         -125,
         -100,
         0.9,
         0.9,
         {},
         {{S::Size, 1.1}, {S::Hitbox}}},
        {"stage_lightpast2",
         true,
         "vornhallow/stage_lightpast",
         1225,
         -100,
         0.9,
         0.9,
         {},
         {{S::Size, 1.1}, {S::Hitbox}, {S::FlipX}}},
        {"stagecurtainspast",
         true,
         "vornhallow/stagecurtainspast",
         -500,
         -300,
         1.3,
         1.3,
         {},
         {{S::Size, 0.9}, {S::Hitbox}}},
    };
    return table;
}

// Creates the sprite of one row and applies its steps, but neither adds it to the state nor stores
// it in a member. buildStage() does both.
SpritePtr makeLayer(const Layer& l) {
    SpritePtr s;
    if (l.stageSprite) {
        // This branch does not look at anims, so a row marked as a stage sprite is treated as a
        // still image.
        s = std::make_shared<BGSprite>(std::string(l.key), l.x, l.y, l.sx, l.sy);
    } else {
        s = std::make_shared<FlxSprite>(l.x, l.y);
        if (l.anims.empty()) {
            s->loadGraphic(Paths::image(l.key, "shared"));
        } else {
            s->setFrames(Paths::getSparrowAtlas(l.key, "shared"));
            for (const auto& a : l.anims)
                s->animation.addByPrefix(a.name, a.prefix, a.fps, true);
            // A row with animations therefore needs one called "idle". Further ones, such as "mom"
            // on stagepeople, are registered but not started.
            s->animation.play("idle");
        }
        s->antialiasing = true;
    }
    for (const auto& step : l.steps) {
        switch (step.kind) {
        case LayerStep::Size:
            // The factors become whole pixel sizes. For a 1000 by 800 image, {Size, 2} asks for
            // 2000 by 0, and the 0 lets the height follow the aspect ratio to 1600, while {Size,
            // 2, 1} would stretch it to 2000 by 800.
            s->setGraphicSize(stdInt(step.w * s->width), stdInt(step.h * s->height));
            break;
        case LayerStep::CentreX:
            s->screenCenter(FlxAxes::X);
            break;
        case LayerStep::Centre:
            s->screenCenter(FlxAxes::XY);
            break;
        case LayerStep::Hitbox:
            // Brings width, height and offset in line with the scaled graphic, so it belongs after
            // Size and before any centring that should use the new size.
            s->updateHitbox();
            break;
        case LayerStep::FlipX:
            s->flipX = true;
            break;
        }
    }
    return s;
}

// True only for a match at index 0, since rfind may not start any later than that.
bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

// A chart that plays when none can be read: the screen stays usable.
Dynamic emptyChart() {
    // Holds the keys that the set-up below reads directly: the song name, the tempo and the three
    // characters. The note list is empty, and the name leads buildStage() to its default stage.
    return Dynamic::record({{"song", "Tutorial"},
                            {"notes", Dynamic::array()},
                            {"bpm", 100},
                            {"needsVoices", false},
                            {"speed", 1},
                            {"player1", "bf"},
                            {"player2", "dad"},
                            {"player3", "pastgf"}});
}

} // namespace

// Builds the screen from back to front, since the order of add() calls is the drawing order, and
// then hands over to the script and the intro. Later steps rely on earlier ones: the characters
// need curStage, the HUD needs the characters and the time bar, and the intro needs everything
// before it.
void PlayState::create() {
    if (FlxG::sound.music) FlxG::sound.music->stop();
    practiceMode = false;

    camGame = std::make_shared<FlxCamera>();
    camHUD = std::make_shared<FlxCamera>();
    camOther = std::make_shared<FlxCamera>();
    // Both upper cameras cover the whole screen, so their backgrounds must be transparent for the
    // game to show through.
    camHUD->bgColor = 0x00000000;
    camOther->bgColor = 0x00000000;
    // reset() makes camGame the main camera. The two added after it draw over it in turn, camOther
    // on top.
    FlxG::cameras.reset(camGame);
    FlxG::cameras.add(camHUD);
    FlxG::cameras.add(camOther);
    grpNoteSplashes = std::make_shared<FlxTypedGroup<NoteSplash>>();

    // A sprite with no camera of its own is drawn by camGame. This is why buildHud() has to assign
    // camHUD explicitly.
    FlxCamera::defaultCameras = {camGame};
    // The state goes on updating and drawing while a substate is open, unless these are changed
    // later.
    persistentUpdate = persistentDraw = true;

    // A chart may already have been set before this state opens. If not, the tutorial is tried,
    // and a read failure ends in the empty chart rather than an exception out of create().
    if (SONG.isNull()) {
        try {
            SONG = Song::loadFromJson("tutorial", "tutorial");
        } catch (const std::exception& e) {
            trace("no chart could be read (", e.what(), "); playing an empty one");
            SONG = emptyChart();
        }
    }
    Conductor::mapBPMChanges(SONG);
    // Sets the tempo from which the countdown takes its beat length, so it must come before
    // startSongIntro().
    Conductor::changeBPM(SONG.get("bpm").asFloat());

    displaySongName = StringTools::replace(SONG.get("song").asString(), "-", " ");

    // The max() keeps a negative difficulty from turning into a huge index when cast. The entry
    // fetched for it is dropped on the next line, so a difficulty of -1 ends up with the text
    // "null".
    Dynamic diff = CoolUtil::difficultyStuff.at(static_cast<size_t>(std::max(storyDifficulty, 0)));
    if (storyDifficulty < 0) diff = Dynamic();
    storyDifficultyText = diff.at(0).isNull() ? "null" : diff.at(0).asString();
    if (isStoryMode) {
        // The label is chosen in order: the week's own reset name, then its listed number, then
        // the raw index. With storyWeek 3 and neither of the first two, it reads "Story Mode: Week
        // 3".
        Dynamic reset =
            storyWeek >= 0 ? WeekData::weekResetName.at(static_cast<size_t>(storyWeek)) : Dynamic();
        Dynamic number = storyWeek >= 0 ? WeekData::weekNumber.at(static_cast<size_t>(storyWeek)) : Dynamic();
        if (!reset.isNull())
            detailsText = "Story Mode: " + reset.toString();
        else if (!number.isNull())
            detailsText = "Story Mode: Week " + number.toString();
        else
            detailsText = "Story Mode: Week " + std::to_string(storyWeek);
    } else {
        detailsText = "Freeplay";
    }
    detailsPausedText = "Paused - " + detailsText;

    // Sets curStage and defaultCamZoom as well as adding the layers, so it has to run before
    // buildCharacters(), which shifts positions by stage.
    buildStage();

    // Script sprites, which may number in the thousands: taking one off the stage leaves the rest in place
    // until the frame's walk closes the gaps.
    backgroundGroup = std::make_shared<FlxGroup>();
    backgroundGroup->deferSplice = true;
    // Added after the stage layers and before the characters, which places script sprites between
    // the two.
    add(backgroundGroup);

    FlxPoint camPos;
    buildCharacters(camPos);

    {
        std::string s = StringTools::toLowerCase(SONG.get("song").asString());
        // For a song called "Roses" this looks for data/roses/rosesDialogue.txt.
        std::string id = Paths::getPath("data/" + s + "/" + s + "Dialogue.txt", "TEXT");
        if (Assets::exists(id, "TEXT")) {
            // Read through the asset layer: a library id is no disk path.
            if (auto path = Assets::getPath(id)) {
                try {
                    dialogue = CoolUtil::coolTextFile(*path);
                } catch (const std::exception& e) {
                    // An unreadable file is only logged; dialogue keeps its former value and the
                    // set-up goes on.
                    trace("dialogue not read: ", e.what());
                }
            }
        }
        // Created even when the song has no dialogue file. It is not added to the state here;
        // startSongIntro() passes it to schoolIntro() for the songs that use it.
        dialogueBox_ = std::make_shared<DialogueBox>(false, dialogue);
        dialogueBox_->setScrollFactor(0, 0);
        std::weak_ptr<PlayState> self = std::static_pointer_cast<PlayState>(shared_from_this());
        // Closing the dialogue is what starts the countdown. The state owns the box, so the
        // callbacks hold only a weak pointer to avoid a cycle.
        dialogueBox_->finishThing = [self] {
            if (auto ps = self.lock()) ps->startCountdown();
        };
        dialogueBox_->nextDialogueThing = [self] {
            if (auto ps = self.lock()) ps->startNextDialogue();
        };
    }

    // Keeps the song clock negative during set-up and any cutscene; startCountdown() replaces it
    // with five beats before zero.
    Conductor::songPosition = -5000;

    strumLine = std::make_shared<FlxSprite>(ClientPrefs::middleScroll ? STRUM_X_MIDDLESCROLL : STRUM_X, 50);
    strumLine->makeGraphic(FlxG::width, 10);
    // Measured from the bottom edge for down scroll: on a screen 720 high the line sits at 570
    // instead of 50.
    if (ClientPrefs::downScroll) strumLine->y = FlxG::height - 150;
    strumLine->setScrollFactor(0, 0);

    timeTxt = std::make_shared<FlxText>(STRUM_X + FlxG::width / 2.0 - 248, 20, 400, "", 32);
    timeTxt->setFormat(Paths::font("vcr.ttf"), 32, FlxColor::WHITE, FlxTextAlign::CENTER,
                       FlxTextBorderStyle::OUTLINE, FlxColor::BLACK);
    timeTxt->setScrollFactor(0, 0);
    // Invisible until startSong() fades it in. The hide option acts through visible instead, so
    // that fade cannot bring a hidden display back.
    timeTxt->setAlpha(0);
    timeTxt->borderSize = 2;
    timeTxt->visible = !ClientPrefs::hideTime;
    // Must come before the bar is built, because timeBarBG takes its position from this text, and
    // the bar and the botplay text take theirs from timeBarBG.
    if (ClientPrefs::downScroll) timeTxt->y = FlxG::height - 45;

    timeBarBG = std::make_shared<FlxSprite>(timeTxt->x, timeTxt->y + timeTxt->height / 4);
    timeBarBG->loadGraphic(Paths::image("timeBar"));
    timeBarBG->setScrollFactor(0, 0);
    timeBarBG->setAlpha(0);
    timeBarBG->visible = !ClientPrefs::hideTime;
    timeBarBG->color = FlxColor::BLACK;
    add(timeBarBG);

    std::weak_ptr<PlayState> self = std::static_pointer_cast<PlayState>(shared_from_this());
    // Inset by 4 pixels on each side of its frame, hence the 8 taken off width and height. The bar
    // polls songPercent, from 0 to 1, through the callback and reads 0 once the state is gone.
    timeBar = std::make_shared<FlxBar>(
        timeBarBG->x + 4, timeBarBG->y + 4, FlxBarFillDirection::LEFT_TO_RIGHT, stdInt(timeBarBG->width - 8),
        stdInt(timeBarBG->height - 8),
        [self] {
            auto ps = self.lock();
            return ps ? ps->songPercent : 0.0;
        },
        "songPercent", 0, 1);
    timeBar->setScrollFactor(0, 0);
    timeBar->createFilledBar(0xFF000000, 0xFFFFFFFF);
    // Splits the fill into 800 steps, so it creeps forward smoothly over a long song instead of
    // jumping.
    timeBar->numDivisions = 800;
    timeBar->setAlpha(0);
    timeBar->visible = !ClientPrefs::hideTime;
    add(timeBar);
    // Added after the bar so that the text is drawn on top of it.
    add(timeTxt);

    strumLineNotes = std::make_shared<FlxTypedGroup<StrumNote>>();
    add(strumLineNotes);
    // The group was created at the top of create() but is added here, after the arrows, so
    // splashes appear over them.
    add(grpNoteSplashes);
    auto splash = std::make_shared<NoteSplash>(100, 100, 0);
    grpNoteSplashes->add(splash);
    // This first splash is in the group from the start but must not be seen.
    splash->setAlpha(0);

    opponentStrums = std::make_shared<FlxTypedGroup<StrumNote>>();
    playerStrums = std::make_shared<FlxTypedGroup<StrumNote>>();

    generateSong(SONG.get("song").asString());

    camFollow = FlxPoint(0, 0);
    camFollowPos = std::make_shared<FlxObject>(0, 0, 1, 1);
    // Starts the camera at the point buildCharacters() worked out. A position handed over in
    // prevCamFollow or prevCamFollowPos takes its place below.
    snapCamFollowToPos(camPos.x, camPos.y);
    if (prevCamFollow) {
        camFollow = *prevCamFollow;
        // Used up once, so a later create() without a new hand-over starts from the characters
        // again.
        prevCamFollow.reset();
    }
    if (prevCamFollowPos) {
        // Takes over the object itself, not just its coordinates, so this must come before it is
        // added and followed.
        camFollowPos = prevCamFollowPos;
        prevCamFollowPos = nullptr;
    }
    add(camFollowPos);
    // A lerp of 1 makes the camera sit exactly on camFollowPos; any gliding has to come from
    // moving that object.
    FlxG::camera->follow(camFollowPos, FlxCameraFollowStyle::LOCKON, 1);
    FlxG::camera->zoom = defaultCamZoom;
    // Centres the view at once, so the first frame does not show the camera at its default place.
    FlxG::camera->focusOn(camFollow);
    FlxG::worldBounds.set(0, 0, FlxG::width, FlxG::height);
    // Updates use the real time elapsed per frame rather than a fixed step.
    FlxG::fixedTimestep = false;

    buildHud();

    // Marks the song as waiting to begin; startSong() clears it.
    startingSong = true;
    updateTime = true;

    // The script is loaded first because it may change the stage that adjustStageAfterScript()
    // goes by, and because startSongIntro() can call onStartCountdown at once, which a script
    // loaded later would miss.
    loadSongScript();
    adjustStageAfterScript();
    startSongIntro();

    RecalculateRating();
    // Loaded ahead of time so that the first miss does not stall the game in mid-song.
    CoolUtil::precacheSound("missnote1");
    CoolUtil::precacheSound("missnote2");
    CoolUtil::precacheSound("missnote3");
    DiscordClient::changePresence(detailsText, displaySongName + " (" + storyDifficultyText + ")",
                                  iconP2->getCharacter());
    MusicBeatState::create();
}

// Picks the stage by song name, then builds the layers named in order. Members whose layers are
// not listed are not assigned here, so code that touches them must allow for null.
void PlayState::buildStage() {
    std::string song = StringTools::toLowerCase(SONG.get("song").asString());
    std::vector<const char*> order;
    // Listed from back to front, as each name is added to the state in turn.
    static const std::vector<const char*> present = {"eyes",
                                                     "theworld1",
                                                     "theworld",
                                                     "wall",
                                                     "stagefrontpresent",
                                                     "mics",
                                                     "stagepeople",
                                                     "stage_lightpresent",
                                                     "stagevignette",
                                                     "stagecurtainspresent",
                                                     "stagefrontpeople"};
    if (song == "vornhallow") {
        defaultCamZoom = 0.45;
        curStage = "vornhallow";
        order = present;
    } else if (song == "the-vornhallow") {
        defaultCamZoom = 0.9;
        curStage = "vornhallow-stage";
        // The past layers are appended after the present ones, so they are drawn over them.
        order = present;
        for (const char* f :
             {"stagebackpast", "stagefrontpast", "stage_lightpast1", "stage_lightpast2", "stagecurtainspast"})
            order.push_back(f);
    } else {
        defaultCamZoom = 0.65;
        curStage = "stage";
        order = {"wall", "stagefrontpresent", "stage_lightpresent", "stagevignette", "stagecurtainspresent"};
    }
    // Two maps are needed because the members have different pointer types. A name belongs in the
    // one that matches its member.
    const std::map<std::string, std::shared_ptr<FlxSprite>*> plain = {
        {"eyes", &eyes},
        {"theworld1", &theworld1},
        {"theworld", &theworld},
        {"wall", &wall},
        {"stagefrontpresent", &stagefrontpresent},
        {"stagepeople", &stagepeople},
        {"stage_lightpresent", &stage_lightpresent},
        {"stagevignette", &stagevignette},
        {"stagefrontpeople", &stagefrontpeople}};
    const std::map<std::string, std::shared_ptr<BGSprite>*> props = {
        {"mics", &mics},
        {"stagecurtainspresent", &stagecurtainspresent},
        {"stagebackpast", &stagebackpast},
        {"stagefrontpast", &stagefrontpast},
        {"stage_lightpast1", &stage_lightpast1},
        {"stage_lightpast2", &stage_lightpast2},
        {"stagecurtainspast", &stagecurtainspast}};
    for (const char* name : order) {
        for (const auto& l : layerTable()) {
            // Names are compared as text, so a name with no matching row adds nothing and raises
            // no error.
            if (std::string(l.field) != name) continue;
            auto s = makeLayer(l);
            if (auto it = plain.find(name); it != plain.end()) *it->second = s;
            // The cast is unchecked. It holds because each name in props has a table row with
            // stageSprite true, for which makeLayer() creates a BGSprite; a new entry must keep to
            // that.
            if (auto it = props.find(name); it != props.end())
                *it->second = std::static_pointer_cast<BGSprite>(s);
            // theworld1 and theworld share the same place; on this song the second is built but
            // starts hidden.
            if (song == "vornhallow" && std::string(name) == "theworld") s->visible = false;
            add(s);
        }
    }
}

// Creates the characters, adds their groups in drawing order and returns the camera's starting
// point through camPos.
void PlayState::buildCharacters(FlxPoint& camPos) {
    std::string gfName = SONG.get("player3").asString();
    if (gfName.empty()) {
        gfName = "pastgf";
        // Written back to the chart so that later readers of player3 see the same character.
        SONG.set("player3", gfName);
    }
    boyfriendGroup = std::make_shared<FlxTypedGroup<Boyfriend>>();
    dadGroup = std::make_shared<FlxTypedGroup<Character>>();
    gfGroup = std::make_shared<FlxTypedGroup<Character>>();

    if (curStage == "vornhallow" || curStage == "vornhallow-stage" || curStage == "stage") {
        // Changes the members themselves, so characters that addCharacterToList() makes later land
        // in the same places. A DAD_X of 100 becomes 55; running this twice on one state would
        // shift it again to 10.
        DAD_X -= 45;
        DAD_Y += 53;
        BF_X += 20;
        BF_Y += 80;
    }

    gf = std::make_shared<Character>(GF_X, GF_Y, gfName);
    gf->setScrollFactor(0.95, 0.95);
    startCharacterPos(gf);
    gfGroup->add(gf);

    dad = std::make_shared<Character>(DAD_X, DAD_Y, SONG.get("player2").asString());
    startCharacterPos(dad);
    dadGroup->add(dad);

    // A fixed character, not taken from the chart. It shares dadGroup with dad, but its position
    // members are not shifted above.
    dad2 = std::make_shared<Character>(DAD2_X, DAD2_Y, "soul2");
    startCharacterPos(dad2);
    dadGroup->add(dad2);

    boyfriend = std::make_shared<Boyfriend>(BF_X, BF_Y, SONG.get("player1").asString());
    startCharacterPos(boyfriend);
    boyfriendGroup->add(boyfriend);

    // Read after startCharacterPos() has moved her, so her own offset is part of the camera's
    // starting point.
    camPos = gf->getGraphicMidpoint();
    camPos.x += gf->cameraPosition.size() > 0 ? gf->cameraPosition[0] : 0;
    camPos.y += gf->cameraPosition.size() > 1 ? gf->cameraPosition[1] : 0;

    if (startsWith(dad->curCharacter, "gf")) {
        // A "gf" character as the opponent takes her exact spot, without the offset that
        // startCharacterPos() added, and the regular one is hidden so the two do not overlap.
        dad->setPosition(GF_X, GF_Y);
        gf->visible = false;
        if (isStoryMode) {
            camPos.x += 300;
            camPos.y -= 30;
            tweenCamIn();
        }
    }

    // From back to front: gf, the opponents, the player, and then foregroundGroup over all of
    // them.
    add(gfGroup);
    add(dadGroup);
    add(boyfriendGroup);
    foregroundGroup = std::make_shared<FlxGroup>();
    foregroundGroup->deferSplice = true;
    add(foregroundGroup);

    // Hidden by alpha rather than removed, as the countdown still makes dad2 dance alongside dad.
    if (curStage != "mind") dad2->setAlpha(0);
}

// Prepares a character ahead of a switch: side 0 is the player, 1 the opponent and 2 gf, and any
// other value is ignored. The character waits in its group, invisible, and is kept in that side's
// map by name.
void PlayState::addCharacterToList(const std::string& name, int32_t side) {
    std::shared_ptr<Character> c;
    switch (side) {
    case 0: {
        // Each side checks its map first, so asking for the same name twice neither loads it again
        // nor adds a second copy.
        if (boyfriendMap.count(name)) return;
        auto bf = std::make_shared<Boyfriend>(BF_X, BF_Y, name);
        boyfriendMap[name] = bf;
        boyfriendGroup->add(bf);
        c = bf;
        break;
    }
    case 1:
        if (dadMap.count(name)) return;
        c = std::make_shared<Character>(DAD_X, DAD_Y, name);
        dadMap[name] = c;
        dadGroup->add(c);
        break;
    case 2:
        if (gfMap.count(name)) return;
        c = std::make_shared<Character>(GF_X, GF_Y, name);
        c->setScrollFactor(0.95, 0.95);
        gfMap[name] = c;
        gfGroup->add(c);
        break;
    default:
        return;
    }
    // With the check off, a character whose name starts with "gf" stays on the side it was asked
    // for instead of moving to GF_X, GF_Y.
    startCharacterPos(c, false);
    c->visible = false;
}

// Adds the character's own offset to its current position, so a second call would normally shift
// it twice. Missing entries of positionArray count as 0.
void PlayState::startCharacterPos(const std::shared_ptr<Character>& c, bool gfCheck) {
    if (!c) return;
    if (gfCheck && startsWith(c->curCharacter, "gf")) c->setPosition(GF_X, GF_Y);
    c->x += c->positionArray.size() > 0 ? c->positionArray[0] : 0;
    c->y += c->positionArray.size() > 1 ? c->positionArray[1] : 0;
}

// Lays out the HUD from a few anchors: the bar, the icons and the score text follow healthBarBG,
// and the botplay text follows timeBarBG. Expects boyfriend, dad and the time display to exist.
void PlayState::buildHud() {
    const double W = FlxG::width, H = FlxG::height;
    healthBarBG = std::make_shared<AttachedSprite>("healthBar");
    healthBarBG->y = H * 0.89;
    healthBarBG->screenCenter(FlxAxes::X);
    healthBarBG->setScrollFactor(0, 0);
    healthBarBG->visible = !ClientPrefs::hideHud;
    // Mirrors the 4 pixels by which the bar is inset from this frame, for when the frame tracks
    // the bar through sprTracker. Change one and the other must follow.
    healthBarBG->xAdd = -4;
    healthBarBG->yAdd = -4;
    add(healthBarBG);
    // Moves the frame before anything is placed relative to it. On a screen 720 high, y goes from
    // 640.8 to 79.2.
    if (ClientPrefs::downScroll) healthBarBG->y = 0.11 * H;

    std::weak_ptr<PlayState> self = std::static_pointer_cast<PlayState>(shared_from_this());
    // Fills from the right over a range of 0 to 2, so a health of 1 is half a bar. The fill takes
    // the player's colour and the rest the opponent's, set in reloadHealthBarColors().
    healthBar = std::make_shared<FlxBar>(
        healthBarBG->x + 4, healthBarBG->y + 4, FlxBarFillDirection::RIGHT_TO_LEFT,
        stdInt(healthBarBG->width - 8), stdInt(healthBarBG->height - 8),
        [self] {
            auto ps = self.lock();
            return ps ? ps->health : 0.0;
        },
        "health", 0, 2);
    healthBar->setScrollFactor(0, 0);
    healthBar->visible = !ClientPrefs::hideHud;
    add(healthBar);
    healthBarBG->sprTracker = healthBar;

    iconP1 = std::make_shared<HealthIcon>(boyfriend->healthIcon, true);
    // Centres the icon on the bar's top edge: an icon 150 high starts 75 pixels above it.
    iconP1->y = healthBar->y - iconP1->height / 2;
    iconP1->visible = !ClientPrefs::hideHud;
    add(iconP1);
    iconP2 = std::make_shared<HealthIcon>(dad->healthIcon, false);
    iconP2->y = healthBar->y - iconP2->height / 2;
    iconP2->visible = !ClientPrefs::hideHud;
    add(iconP2);
    // Has to wait until the bar exists, since it returns early without one.
    reloadHealthBarColors();

    scoreTxt = std::make_shared<FlxText>(0, healthBarBG->y + 36, W, "", 20);
    scoreTxt->setFormat(Paths::font("vcr.ttf"), 20, FlxColor::WHITE, FlxTextAlign::CENTER,
                        FlxTextBorderStyle::OUTLINE, FlxColor::BLACK);
    scoreTxt->setScrollFactor(0, 0);
    scoreTxt->borderSize = 1.25;
    scoreTxt->visible = !ClientPrefs::hideHud;
    add(scoreTxt);

    // Leaves 400 pixels free on both sides, so on a screen 1280 wide the text is centred in a box
    // of 480.
    botplayTxt = std::make_shared<FlxText>(400, timeBarBG->y + 55, W - 800, "BOTPLAY", 32);
    botplayTxt->setFormat(Paths::font("vcr.ttf"), 32, FlxColor::WHITE, FlxTextAlign::CENTER,
                          FlxTextBorderStyle::OUTLINE, FlxColor::BLACK);
    botplayTxt->setScrollFactor(0, 0);
    botplayTxt->borderSize = 1.25;
    botplayTxt->visible = false;
    add(botplayTxt);
    // With down scroll the time bar is near the bottom edge, so the text goes above it instead of
    // below.
    if (ClientPrefs::downScroll) botplayTxt->y = timeBarBG->y - 78;

    const std::vector<std::shared_ptr<FlxCamera>> hud = {camHUD};
    // Without this the default camera would draw these, and they would scroll and zoom with the
    // stage. Null entries are skipped.
    for (FlxBasic* b : std::initializer_list<FlxBasic*>{
             strumLineNotes.get(), grpNoteSplashes.get(), notes.get(), healthBar.get(), healthBarBG.get(),
             iconP1.get(), iconP2.get(), scoreTxt.get(), botplayTxt.get(), timeBar.get(), timeBarBG.get(),
             timeTxt.get(), dialogueBox_.get()})
        if (b) b->setCameras(hud);
}

// Does nothing until the bar and both characters exist. The first colour is the empty part, the
// opponent's; the second is the fill, the player's.
void PlayState::reloadHealthBarColors() {
    if (!healthBar || !dad || !boyfriend) return;
    healthBar->createFilledBar(Judgement::healthBarColour(dad->healthColorArray),
                               Judgement::healthBarColour(boyfriend->healthColorArray));
    healthBar->updateBar();
}

// Loads at most one script for the song, and the song plays without one if any step fails.
void PlayState::loadSongScript() {
    std::string s = StringTools::toLowerCase(SONG.get("song").asString());
    if (s.empty()) return;
    // The name comes from the chart, so it may not lead out of the data folders.
    SafePath mod("mods/data", s, "/script.lua"), pack("assets/data", s, "/script.lua");
    if (!mod || !pack) {
        trace("song script of \"", s, "\" not loaded: the name is no safe folder name under data/");
        return;
    }
    // Only a regular game file: a pipe in its place would block the song's start, a link out read elsewhere.
    std::string path;
    for (const SafePath* p : {&mod, &pack}) {
        GameFiles::Lookup file = GameFiles::find(p->path(), "song script");
        // The mod folder is tried first, and the first file found ends the search even if it
        // cannot be used, so a rejected mod script does not fall back to the one in assets.
        if (file.found != GameFiles::Found::Missing) {
            if (file) path = file.path;
            break;
        }
    }
    // Without a script factory no script can run. A factory that returns null adds nothing to
    // luaArray either.
    if (path.empty() || !ScriptHost::factory) return;
    if (auto host = ScriptHost::factory(path)) luaArray.push_back(std::move(host));
}

// Goes by curStage as it stands after the script was loaded, not by the song name.
void PlayState::adjustStageAfterScript() {
    // Layers only some variants build may be absent when a script renamed the stage.
    auto hide = [](const std::shared_ptr<FlxSprite>& s) {
        if (s) s->visible = false;
    };
    if (curStage == "vornhallow-stage") {
        hide(stagefrontpeople);
        hide(stagepeople);
        hide(healthBar);
        hide(healthBarBG);
        hide(iconP1);
        hide(iconP2);
        hide(scoreTxt);
        // Undoes the hiding in buildCharacters() for a "gf" opponent.
        gf->visible = true;
        // Makes her dance on every second beat of the countdown.
        gfSpeed = 2;
        dreamscape = std::make_shared<FlxSprite>(0, 0);
        dreamscape->loadGraphic(Paths::image("vornhallow/vignette", "shared"));
        // Drawn by camOther, so the vignette lies over the HUD as well as the stage.
        dreamscape->setCameras({camOther});
        dreamscape->screenCenter(FlxAxes::XY);
        dreamscape->antialiasing = true;
        add(dreamscape);
    } else if (curStage == "stage") {
        // Takes her group off the screen only. The gf member still holds the character, so the
        // countdown can go on calling gf->dance().
        remove(gfGroup, true);
        dad->setAlpha(0.5);
        iconP2->setAlpha(0.5);
    } else if (curStage == "vornhallow") {
        remove(gfGroup, true);
        hide(stagefrontpeople);
        hide(stagepeople);
    }
}

// Each path ends in startCountdown() or starts a scene. Scenes play only in story mode and only
// while seenCutscene is false; setting it afterwards makes a later run with the flag still set go
// straight to the countdown.
void PlayState::startSongIntro() {
    std::string k = StringTools::toLowerCase(curSong);
    if (!isStoryMode || seenCutscene) {
        startCountdown();
        return;
    }
    if (k == "monster") {
        cutsceneWhite();
        seenCutscene = true;
    } else if (k == "winter-horrorland") {
        cutsceneBlack();
        seenCutscene = true;
    } else if (k == "senpai" || k == "roses" || k == "ridize") {
        if (k == "roses") FlxG::sound.play(Paths::sound("ANGRY"));
        schoolIntro(dialogueBox_);
        seenCutscene = true;
    } else {
        startCountdown();
        seenCutscene = true;
    }
}

// Fades a white cover out over 1 second after a delay of 0.1, then restores the HUD and starts the
// countdown, about 1.1 seconds in.
void PlayState::cutsceneWhite() {
    auto cover = std::make_shared<FlxSprite>(0, 0);
    cover->makeGraphic(FlxG::width * 2, FlxG::height * 2, FlxColor::WHITE);
    add(cover);
    // The camera jumps while the cover is up, so the cover must not scroll with it.
    cover->setScrollFactor(0, 0);
    camHUD->visible = false;
    FlxPoint mid = dad->getMidpoint();
    snapCamFollowToPos(mid.x + 150, mid.y - 100);
    // Stays set until startCountdown() clears it.
    inCutscene = true;
    std::weak_ptr<PlayState> self = std::static_pointer_cast<PlayState>(shared_from_this());
    FlxTween::tween<FlxSprite>(
        cover, {{[](FlxSprite& s) { return s.alpha; }, [](FlxSprite& s, double v) { s.setAlpha(v); }, 0.0}},
        1, {.startDelay = 0.1, .onComplete = [self, cover](FlxTween&) {
                // If the state is gone by then, nothing is left to restore and no countdown
                // starts.
                if (auto ps = self.lock()) {
                    ps->camHUD->visible = true;
                    ps->remove(cover, true);
                    ps->startCountdown();
                }
            }});
    FlxG::sound.play(Paths::soundRandom("thunder_", 1, 2));
    gf->playAnim("scared", true);
    boyfriend->playAnim("scared", true);
}

// Runs as a chain: after 0.1 s the cover starts to fade and the camera jumps, 0.8 s later the HUD
// returns and the zoom starts, and 2.5 s after that the countdown begins, about 3.4 s in total.
// Each link locks the weak pointer again, so the chain stops if the state goes away.
void PlayState::cutsceneBlack() {
    auto cover = std::make_shared<FlxSprite>(0, 0);
    cover->makeGraphic(FlxG::width * 2, FlxG::height * 2, FlxColor::BLACK);
    add(cover);
    cover->setScrollFactor(0, 0);
    camHUD->visible = false;
    inCutscene = true;
    std::weak_ptr<PlayState> self = std::static_pointer_cast<PlayState>(shared_from_this());
    std::make_shared<FlxTimer>()->start(0.1, [self, cover](FlxTimer&) {
        auto ps = self.lock();
        if (!ps) return;
        FlxTween::tween<FlxSprite>(
            cover,
            {{[](FlxSprite& s) { return s.alpha; }, [](FlxSprite& s, double v) { s.setAlpha(v); }, 0.0}}, 0.7,
            {.onComplete = [self, cover](FlxTween&) {
                if (auto p = self.lock()) p->remove(cover, true);
            }});
        FlxG::sound.play(Paths::sound("Lights_Turn_On"));
        ps->snapCamFollowToPos(400, -2050);
        // snapCamFollowToPos() sets the target; focusing on it here moves the view in the same
        // step.
        FlxG::camera->focusOn(ps->camFollow);
        FlxG::camera->zoom = 1.5;
        // Longer than the 0.7 s fade, so the zoom out begins once the cover has cleared.
        std::make_shared<FlxTimer>()->start(0.8, [self, cover](FlxTimer&) {
            auto p = self.lock();
            if (!p) return;
            p->camHUD->visible = true;
            p->remove(cover, true);
            // Ends at defaultCamZoom, which undoes the 1.5 set above before play starts.
            FlxTween::tween<FlxCamera>(FlxG::camera, {{&FlxCamera::zoom, p->defaultCamZoom}}, 2.5,
                                       {.ease = FlxEase::quadInOut, .onComplete = [self](FlxTween&) {
                                            if (auto q = self.lock()) q->startCountdown();
                                        }});
        });
    });
}
