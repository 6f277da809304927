/*
 * Sets up input, save data and presence, then plays an intro timed to the music that gives way to
 * the title screen. create() starts startIntro() after one second, unless it first diverts to
 * FlashingState. Once the screen is built, update() sets the song position, beatHit() turns beat
 * numbers into text steps, and skipIntro() takes the black layer away. titleBuilt_, skippedIntro
 * and transitioning mark the phases and decide what Enter and the beats may do.
 */
#include "frontend/TitleState.h"

#include "core/ClientPrefs.h"
#include "core/Conductor.h"
#include "core/Discord.h"
#include "core/GameState.h"
#include "core/Highscore.h"
#include "core/Paths.h"
#include "core/PlayerSettings.h"
#include "frontend/FlashingState.h"
#include "frontend/Screens.h"
#include "gameplay/Achievements.h"
#include "platform/app/Application.h"
#include "platform/app/FlxG.h"
#include "platform/app/FlxGame.h"
#include "platform/assets/Assets.h"
#include "platform/camera/FlxCamera.h"
#include "platform/display/FlxSprite.h"
#include "platform/input/GamepadManager.h"
#include "platform/input/KeyboardManager.h"
#include "platform/input/MouseManager.h"
#include "platform/reflect/Builder.h"
#include "platform/save/FlxSave.h"
#include "platform/sound/FlxSound.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/tween/FlxTimer.h"
#include "platform/util/FlxRandom.h"
#include "platform/util/StringTools.h"
#include "platform/util/Trace.h"
#include "sprites/Alphabet.h"

// Set at the end of the first startIntro() and kept for the whole run, so later visits go straight
// to the finished title.
bool TitleState::initialized = false;
// Set when the player leaves for the main menu; from then on beatHit() runs no more text steps.
bool TitleState::closedState = false;
std::vector<int> TitleState::muteKeys = {FlxKey::ZERO};
std::vector<int> TitleState::volumeDownKeys = {FlxKey::NUMPADMINUS, FlxKey::MINUS};
std::vector<int> TitleState::volumeUpKeys = {FlxKey::NUMPADPLUS, FlxKey::PLUS};

namespace {

std::shared_ptr<FlxSprite> sheetSprite(double x, double y, const std::string& sheet) {
    auto s = std::make_shared<FlxSprite>(x, y);
    s->setFrames(Paths::getSparrowAtlas(sheet));
    s->antialiasing = ClientPrefs::globalAntialiasing;
    return s;
}

} // namespace

// Each line becomes one entry, cut at the double dash: "hello--world" gives "hello" and "world". A
// line without a dash pair gives a single part, which beatHit() allows for.
std::vector<std::vector<std::string>> TitleState::parseIntroText(const std::string& text) {
    std::vector<std::vector<std::string>> entries;
    for (const auto& line : StringTools::split(text, "\n"))
        entries.push_back(StringTools::split(line, "--"));
    return entries;
}

std::vector<std::vector<std::string>> TitleState::getIntroTextShit() {
    auto text = Assets::getText(Paths::txt("introText"));
    if (!text) {
        trace("the intro text is missing; the intro shows empty lines");
        // One entry with one empty line, not an empty list, because create() picks an entry at
        // random and needs at least one.
        return {{""}};
    }
    return parseIntroText(*text);
}

void TitleState::create() {
    if (FlxG::game) FlxG::game->focusLostFramerate = 60;
    FlxG::sound.muteKeys = muteKeys;
    FlxG::sound.volumeDownKeys = volumeDownKeys;
    FlxG::sound.volumeUpKeys = volumeUpKeys;

    PlayerSettings::init();

    auto entries = getIntroTextShit();
    // The upper bound is the last index: ten entries are drawn from 0 to 9.
    curWacky = entries[static_cast<size_t>(FlxG::random.int_(0, static_cast<int32_t>(entries.size()) - 1))];

    MusicBeatState::create();

    // Must come before the reads of save data further down, which look in the save bound here.
    FlxG::save.bind("tembra", "kettlebloom99");
    ClientPrefs::loadPrefs();
    Highscore::load();
    Achievements::loadAchievements();

    if (!FlxG::save.data.get("weekUnlocked").isNull()) {
        auto& weeks = GameState::weekUnlocked;
        // The next line writes index 0, so that element has to exist; the insertion provides it
        // even when the list is empty.
        if (weeks.size() < 4) weeks.insert(weeks.begin(), true);
        weeks[0] = true;
    }

    FlxG::mouse.visible = false;

    // Nothing saved under "flashing" means the choice has not been made. The leftState test keeps
    // a player who leaves that screen with nothing saved from being sent straight back.
    if (FlxG::save.data.get("flashing").isNull() && !FlashingState::leftState) {
        FlxTransitionableState::skipNextTransIn = true;
        FlxTransitionableState::skipNextTransOut = true;
        MusicBeatState::switchState(std::make_shared<FlashingState>());
        // Leaves before the presence and the intro timer are started; both wait for a later
        // create().
        return;
    }

    DiscordClient::initialize();
    // One listener is enough: presence starts once per run, so it is shut down once.
    static bool exitHooked = false;
    if (!exitHooked) {
        exitHooked = true;
        Application::current().addExitListener([](int) { DiscordClient::shutdown(); });
    }

    // The timer holds only a weak reference. If the screen is gone when the second is up, lock()
    // gives null and nothing is built; a strong one would keep the old screen alive.
    std::weak_ptr<TitleState> self = std::static_pointer_cast<TitleState>(shared_from_this());
    std::make_shared<FlxTimer>()->start(1, [self](FlxTimer&) {
        if (auto s = self.lock()) s->startIntro();
    });
}

void TitleState::startIntro() {
    // Music already playing is left alone. A fresh start begins silent and rises to 0.7 over four
    // seconds.
    if (!initialized && !FlxG::sound.music) {
        auto music = FlxG::sound.playMusic(Paths::music("freakyMenu"), 0);
        if (music->length() <= 0) trace("the menu music did not load; the intro follows the frame clock");
        music->fadeIn(4, 0, 0.7);
    }

    // At 102 beats a minute a beat lasts about 588 ms, so the intro's end at beat 16 comes after
    // roughly 9.4 seconds.
    Conductor::changeBPM(102);
    persistentUpdate = true;

    auto bg = std::make_shared<FlxSprite>();
    bg->makeGraphic(FlxG::width, FlxG::height, FlxColor::BLACK);
    add(bg);

    dadBop = sheetSprite(512, 72, "Dad_Start");
    dadBop->animation.addByPrefix("idle", "Dad Beat", 24);
    dadBop->animation.addByPrefix("press", "Dad Press ENTER", 24);
    dadBop->animation.play("idle");
    dadBop->updateHitbox();
    add(dadBop);

    logoBl = sheetSprite(-80, -40, "logoBumpin");
    logoBl->animation.addByPrefix("bump", "logo bumpin", 24);
    logoBl->animation.play("bump");
    logoBl->updateHitbox();
    add(logoBl);

    titleText = sheetSprite(100, FlxG::height * 0.8, "titleEnter");
    titleText->animation.addByPrefix("idle", "Press Enter to Begin", 24);
    titleText->animation.addByPrefix("press", "ENTER PRESSED", 24);
    titleText->animation.play("idle");
    titleText->updateHitbox();
    add(titleText);

    // Added after the title art and given a full-screen black sprite as its first member, so it
    // hides the finished title until skipIntro() removes it. Text lines join the group later and
    // draw on top of the black.
    credGroup = std::make_shared<FlxGroup>();
    add(credGroup);
    // Not added to the screen: it only records which members of credGroup are text lines, so that
    // they can be removed without the black sprite.
    textGroup = std::make_shared<FlxGroup>();

    blackScreen = std::make_shared<FlxSprite>();
    blackScreen->makeGraphic(FlxG::width, FlxG::height, FlxColor::BLACK);
    credGroup->add(blackScreen);

    logoSpr = std::make_shared<FlxSprite>(0, FlxG::height * 0.4);
    logoSpr->loadGraphic(Paths::image("titlelogo"));
    // Added after credGroup, so it shows above the black layer once beat 7 makes it visible.
    add(logoSpr);
    logoSpr->visible = false;
    logoSpr->setGraphicSize(static_cast<int>(logoSpr->width * 0.55));
    // Centring uses the sprite's width, so the hitbox has to take the new size first.
    logoSpr->updateHitbox();
    logoSpr->screenCenter(FlxAxes::X);
    logoSpr->antialiasing = ClientPrefs::globalAntialiasing;

    // Must be set before the call below, because skipIntro() returns at once while it is false.
    titleBuilt_ = true;
    if (initialized)
        skipIntro();
    else
        initialized = true;
}

void TitleState::createCoolText(const std::vector<std::string>& textArray, int offset) {
    for (size_t i = 0; i < textArray.size(); ++i) {
        auto line = std::make_shared<Alphabet>(0, 0, textArray[i], true, false);
        line->screenCenter(FlxAxes::X);
        // Rows are 60 apart from y 200 plus the offset; the single line of beat 1, with offset 45,
        // stands at 245. Counting starts at row 0, so earlier lines should be deleted first.
        line->setY(line->y + 200 + static_cast<double>(i) * 60 + offset);
        credGroup->add(line);
        textGroup->add(line);
    }
}

void TitleState::addMoreText(const std::string& text, int offset) {
    if (!textGroup || !credGroup) return;
    auto line = std::make_shared<Alphabet>(0, 0, text, true, false);
    line->screenCenter(FlxAxes::X);
    // The number of lines already present gives the row. At beat 3 one line exists, so the two new
    // ones go to 200 + 60 + 45 = 305 and then 365.
    line->setY(line->y + 200 + textGroup->length() * 60 + offset);
    credGroup->add(line);
    textGroup->add(line);
}

void TitleState::deleteCoolText() {
    if (!textGroup || !credGroup) return;
    while (textGroup->length() > 0) {
        // A copy of the pointer, so the line stays alive while it is taken out of both groups.
        auto first = textGroup->members[0];
        credGroup->remove(first, true);
        // The second argument closes the gap left in the list; without it the length would not
        // shrink and the loop would not end.
        textGroup->remove(first, true);
    }
}

void TitleState::skipIntro() {
    // Reached from Enter, from startIntro() and from every beat from 16 on, so repeated calls must
    // do nothing.
    if (skippedIntro || !titleBuilt_) return;
    remove(logoSpr);
    if (FlxG::camera) FlxG::camera->flash(FlxColor::WHITE, 4);
    remove(credGroup);
    skippedIntro = true;
}

void TitleState::beatHit() {
    MusicBeatState::beatHit();
    if (logoBl) logoBl->animation.play("bump");
    // The logo above bumps on every beat, but the steps below use the groups and logoSpr without
    // null tests and so wait for startIntro().
    if (closedState || !titleBuilt_) return;
    // After an early skip these steps still run, but the groups and the logo they change are no
    // longer on the screen.
    switch (curBeat) {
    case 1:
        createCoolText({"Quorl Engine by"}, 45);
        break;
    case 3:
        addMoreText("Velday Morrow", 45);
        addMoreText("Nachtel Quorl", 45);
        break;
    case 4:
        deleteCoolText();
        break;
    case 5:
        createCoolText({"This is a tribute mod for"}, -60);
        break;
    case 7:
        addMoreText("This mod right below!", -60);
        logoSpr->visible = true;
        break;
    case 8:
        deleteCoolText();
        logoSpr->visible = false;
        break;
    case 9:
        // The randomly picked entry may have fewer than two parts; a missing part becomes an empty
        // line.
        createCoolText({curWacky.empty() ? std::string() : curWacky[0]});
        break;
    case 11:
        addMoreText(curWacky.size() > 1 ? curWacky[1] : std::string());
        break;
    case 12:
        deleteCoolText();
        break;
    case 13:
        // Beat 12 emptied the group, so these three lines build up again from the top row.
        addMoreText("Velday");
        break;
    case 14:
        addMoreText("Nachtel");
        break;
    case 15:
        addMoreText("Morrikin");
        break;
    default:
        break;
    }
    // Past beat 16 too: a frame hitch can jump over that step, and the black layer must not stay.
    if (curBeat >= 16) skipIntro();
}

void TitleState::update(double elapsed) {
    if (auto& music = FlxG::sound.music) {
        // A music that failed to load has no clock; the frame clock keeps the intro going instead.
        if (music->length() > 0)
            Conductor::songPosition = music->time();
        else
            Conductor::songPosition += elapsed * 1000;
    }

    if (FlxG::keys.justPressed.F) FlxG::setFullscreen(!FlxG::fullscreen());

    bool pressedEnter = FlxG::keys.justPressed.ENTER;
    if (auto pad = FlxG::gamepads.lastActive()) pressedEnter = pressedEnter || pad->justPressed.START;

    // Enter works in two stages: during the intro it only skips, and a later press leaves for the
    // menu. The else keeps one press from doing both.
    if (pressedEnter && titleBuilt_) {
        if (skippedIntro && !transitioning) {
            titleText->animation.play("press");
            dadBop->animation.play("press");
            if (FlxG::camera) FlxG::camera->flash(FlxColor::WHITE, 1);
            FlxG::sound.play(Paths::sound("confirmMenu"), 0.7);
            // Blocks further presses during the second in which the flash and press animations
            // play, so only one timer is started.
            transitioning = true;
            std::make_shared<FlxTimer>()->start(1, [](FlxTimer&) {
                MusicBeatState::switchState(Screens::make("MainMenuState"));
                closedState = true;
            });
        } else if (!skippedIntro) {
            skipIntro();
        }
    }

    MusicBeatState::update(elapsed);
}

void reflectTitleState() {
    // titleBuilt_ has no entry, so that gate cannot be changed by name.
    REFLECT_CLASS(TitleState, "TitleState", MusicBeatState)
        .staticField("initialized", &TitleState::initialized)
        .staticField("closedState", &TitleState::closedState)
        .staticField("muteKeys", &TitleState::muteKeys)
        .staticField("volumeDownKeys", &TitleState::volumeDownKeys)
        .staticField("volumeUpKeys", &TitleState::volumeUpKeys)
        .field("curWacky", &TitleState::curWacky)
        .field("logoBl", &TitleState::logoBl)
        .field("dadBop", &TitleState::dadBop)
        .field("titleText", &TitleState::titleText)
        .field("credGroup", &TitleState::credGroup)
        .field("textGroup", &TitleState::textGroup)
        .field("blackScreen", &TitleState::blackScreen)
        .field("logoSpr", &TitleState::logoSpr)
        .field("skippedIntro", &TitleState::skippedIntro)
        .field("transitioning", &TitleState::transitioning)
        .method("startIntro", &TitleState::startIntro)
        .method("skipIntro", &TitleState::skipIntro)
        .method("deleteCoolText", &TitleState::deleteCoolText);
}
