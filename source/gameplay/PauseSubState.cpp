/*
 * Builds the pause overlay and turns the chosen row into changes to shared state or a screen
 * switch. The constructor starts the music silently, lays out the labels and creates one row per
 * entry of menuItems. update() raises the music's volume, moves the selection and acts on accept
 * by the row's text. curSelected, menuItems and the rows in grpMenuShit have to agree;
 * changeSelection() restyles the rows after a move, and regenMenu() rebuilds them after the list
 * changes.
 */
#include "gameplay/PauseSubState.h"

#include "core/Controls.h"
#include "core/CoolUtil.h"
#include "core/GameState.h"
#include "core/MusicBeatState.h"
#include "core/Paths.h"
#include "core/Screens.h"
#include "gameplay/PlayState.h"
#include "platform/app/FlxG.h"
#include "platform/camera/FlxCamera.h"
#include "platform/display/FlxSprite.h"
#include "platform/reflect/Builder.h"
#include "platform/sound/FlxSound.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/text/FlxText.h"
#include "platform/tween/FlxEase.h"
#include "platform/tween/FlxTween.h"
#include "platform/util/FlxRandom.h"
#include "sprites/Alphabet.h"

namespace {

std::shared_ptr<FlxText> infoText(double y, const std::string& text) {
    // A field width of 0 lets the text size itself, which alignRight() relies on when it reads the
    // width.
    auto t = std::make_shared<FlxText>(20, y, 0, text, 32);
    t->setScrollFactor(0, 0);
    t->setFormat(Paths::font("vcr.ttf"), 32);
    t->updateHitbox();
    return t;
}

void alignRight(FlxText& t) {
    // Leaves a 20 pixel margin: on a 1280 wide screen a text 200 wide goes to x 1060.
    t.x = FlxG::width - (t.width + 20);
}

// Fades a text in while it slides 5 pixels down (the song name to y 20).
void slideIn(const std::shared_ptr<FlxText>& t, double toY, double delay) {
    FlxTween::tween(t, {{&FlxSprite::alpha, 1.0}, {&FlxObject::y, toY}}, 0.4,
                    {.ease = FlxEase::quartInOut, .startDelay = delay});
}

} // namespace

PauseSubState::PauseSubState(double, double) {
    // menuItems is a working copy, so changing it leaves the default list in menuItemsOG intact.
    menuItems = menuItemsOG;

    pauseMusic = std::make_shared<FlxSound>();
    pauseMusic->loadEmbedded(Paths::music("breakfast"), true, true);
    pauseMusic->volume = 0;
    // Starts at a random point in the first half of the track, so pauses do not all open on the
    // same bar.
    pauseMusic->play(false, FlxG::random.int_(0, static_cast<int32_t>(pauseMusic->length() / 2)));
    FlxG::sound.list.add(pauseMusic);

    auto bg = std::make_shared<FlxSprite>();
    bg->makeGraphic(FlxG::width, FlxG::height, FlxColor::BLACK);
    bg->setAlpha(0);
    bg->setScrollFactor(0, 0);
    add(bg);

    auto levelInfo = infoText(15, PlayState::displaySongName);
    add(levelInfo);
    auto levelDifficulty = infoText(47, CoolUtil::difficultyString());
    add(levelDifficulty);
    auto deaths = infoText(79, "Unmorriked: " + std::to_string(GameState::deathCounter));
    add(deaths);

    practiceText = infoText(116, "PRACTICE MODE");
    alignRight(*practiceText);
    practiceText->updateHitbox();
    // The label always exists and is only hidden, so the toggle in update() just flips its
    // visibility.
    practiceText->visible = GameState::practiceMode;
    add(practiceText);

    botplayText = infoText(FlxG::height - 40, "BOTPLAY");
    alignRight(*botplayText);
    botplayText->updateHitbox();
    botplayText->visible = GameState::cpuControlled;
    add(botplayText);

    for (auto* t : {levelInfo.get(), levelDifficulty.get(), deaths.get()}) {
        // The texts start transparent because slideIn() fades them up to 1 from their current
        // alpha.
        t->setAlpha(0);
        alignRight(*t);
    }

    FlxTween::tween(bg, {{&FlxSprite::alpha, 0.6}}, 0.4, {.ease = FlxEase::quartInOut});
    // The three texts move from 15 to 20, 47 to 52 and 79 to 84, each starting 0.2 seconds after
    // the one before.
    slideIn(levelInfo, 20, 0.3);
    slideIn(levelDifficulty, levelDifficulty->y + 5, 0.5);
    slideIn(deaths, deaths->y + 5, 0.7);

    grpMenuShit = std::make_shared<FlxTypedGroup<Alphabet>>();
    add(grpMenuShit);
    addRows();
    // A change of 0 moves nothing but sets each row's targetY and alpha for the first time; it
    // also plays the scroll sound.
    changeSelection(0);

    // The last camera in the list is drawn over the others, which puts the overlay on top of the
    // game and its HUD.
    if (!FlxG::cameras.list.empty()) cameras = {FlxG::cameras.list.back()};
}

void PauseSubState::addRows() {
    for (size_t i = 0; i < menuItems.size(); ++i) {
        // Rows start 70 pixels apart, at y 30, 100, 170 and so on. targetY begins as the plain
        // index and becomes the distance from the selected row in changeSelection().
        auto row =
            std::make_shared<Alphabet>(0, 70.0 * static_cast<double>(i) + 30, menuItems[i], true, false);
        row->isMenuItem = true;
        row->targetY = static_cast<double>(i);
        grpMenuShit->add(row);
    }
}

void PauseSubState::update(double elapsed) {
    // The volume rises by 0.01 per second, so reaching 0.5 takes about 50 seconds.
    if (pauseMusic && pauseMusic->volume < 0.5) pauseMusic->volume += 0.01 * elapsed;

    MusicBeatSubstate::update(elapsed);

    auto c = controls();
    if (!c) return;
    const bool upP = c->UI_UP_P(), downP = c->UI_DOWN_P(), accepted = c->ACCEPT();
    if (upP) changeSelection(-1);
    if (downP) changeSelection(1);
    // The bounds check covers an empty list, and a menuItems or curSelected that was changed by
    // name without rebuilding the rows.
    if (!accepted || curSelected < 0 || curSelected >= static_cast<int32_t>(menuItems.size())) return;

    const std::string& choice = menuItems[static_cast<size_t>(curSelected)];
    // Rows are matched by their text, not their index, so they can be reordered or removed freely.
    // A label not listed here does nothing, and a renamed one needs its branch renamed too.
    if (choice == "Resume") {
        close();
    } else if (choice == "Restart Song") {
        MusicBeatState::resetState();
        if (FlxG::sound.music) FlxG::sound.music->volume = 0;
    } else if (choice == "Toggle Practice Mode") {
        GameState::practiceMode = !GameState::practiceMode;
        // Set on every toggle, including switching practice off, so the run stays marked once the
        // option has been touched.
        GameState::usedPractice = true;
        practiceText->visible = GameState::practiceMode;
    } else if (choice == "Botplay") {
        GameState::cpuControlled = !GameState::cpuControlled;
        GameState::usedPractice = true;
        botplayText->visible = GameState::cpuControlled;
    } else if (choice == "Exit to menu") {
        // Leaving drops the run's death count and flags so that they do not carry over into the
        // next song; Restart Song keeps them.
        GameState::deathCounter = 0;
        GameState::seenCutscene = false;
        MusicBeatState::switchState(
            Screens::make(GameState::isStoryMode ? "StoryMenuState" : "FreeplayState"));
        FlxG::sound.playMusic(Paths::music("freakyMenu"));
        GameState::usedPractice = false;
        GameState::changedDifficulty = false;
        GameState::cpuControlled = false;
    }
}

void PauseSubState::changeSelection(int32_t change) {
    curSelected += change;
    FlxG::sound.play(Paths::sound("scrollMenu"), 0.4);
    const auto n = static_cast<int32_t>(menuItems.size());
    // Stepping past either end lands on the opposite end: with five rows, -1 becomes 4 and 5
    // becomes 0. Larger overshoots are not wrapped by modulo. With no rows a step up leaves -1,
    // which update() rejects.
    if (curSelected < 0) curSelected = n - 1;
    if (curSelected >= n) curSelected = 0;

    int32_t bullShit = 0;
    for (auto& row : grpMenuShit->members) {
        if (!row) continue;
        // Positions are relative to the selection: with row 2 of five selected, the targets are
        // -2, -1, 0, 1 and 2, and only the row at 0 is fully opaque. Null members are skipped
        // without using up a number.
        row->targetY = bullShit - curSelected;
        ++bullShit;
        row->setAlpha(row->targetY == 0 ? 1 : 0.6);
    }
}

void PauseSubState::regenMenu() {
    // The old rows are taken out, not destroyed.
    const size_t had = grpMenuShit->members.size();
    // Removing with splice shortens the list, so front() is a new row each time. The count taken
    // beforehand bounds the loop.
    for (size_t i = 0; i < had && !grpMenuShit->members.empty(); ++i)
        grpMenuShit->remove(grpMenuShit->members.front(), true);
    addRows();
    curSelected = 0;
    changeSelection(0);
}

void PauseSubState::destroy() {
    // pauseMusic was put in the sound list and never added to this substate as a member, so it is
    // destroyed here explicitly.
    if (pauseMusic) pauseMusic->destroy();
    MusicBeatSubstate::destroy();
}

void reflectPauseSubState() {
    // Writing menuItems by name changes only the list; the rows on screen follow once regenMenu()
    // is called.
    REFLECT_CLASS(PauseSubState, "PauseSubState", MusicBeatSubstate)
        .field("grpMenuShit", &PauseSubState::grpMenuShit)
        .field("menuItems", &PauseSubState::menuItems)
        .field("menuItemsOG", &PauseSubState::menuItemsOG)
        .field("curSelected", &PauseSubState::curSelected)
        .field("pauseMusic", &PauseSubState::pauseMusic)
        .field("practiceText", &PauseSubState::practiceText)
        .field("botplayText", &PauseSubState::botplayText)
        .method("changeSelection", &PauseSubState::changeSelection)
        .method("regenMenu", &PauseSubState::regenMenu);
}
