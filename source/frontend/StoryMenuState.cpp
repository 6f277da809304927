/*
 * Lets the player pick a week and a difficulty and hands both to gameplay. Two static indices hold
 * the selection; changeWeek() and changeDifficulty() move them and refresh the rows, pictures and
 * stored score that depend on them. update() reads input until BACK or a successful selectWeek()
 * sets its flag. create() must build the texts and groups before it calls the two change methods,
 * because they write to them without a null test. The reset question halts the menu, and closing
 * it reads the score again.
 */
#include "frontend/StoryMenuState.h"

#include <cmath>
#include <cstdlib>

#include "core/ClientPrefs.h"
#include "core/Controls.h"
#include "core/CoolUtil.h"
#include "core/Discord.h"
#include "core/GameState.h"
#include "core/Highscore.h"
#include "core/LoadingState.h"
#include "core/Paths.h"
#include "core/Screens.h"
#include "core/Song.h"
#include "core/WeekData.h"
#include "frontend/FreeplayState.h"
#include "frontend/MainMenuState.h"
#include "frontend/MenuCharacter.h"
#include "frontend/MenuItem.h"
#include "frontend/ResetScoreSubState.h"
#include "platform/app/FlxG.h"
#include "platform/display/FlxSprite.h"
#include "platform/reflect/Builder.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/text/FlxText.h"
#include "platform/tween/FlxTimer.h"
#include "platform/tween/FlxTween.h"
#include "platform/util/Numbers.h"
#include "platform/util/StringTools.h"
#include "platform/util/Trace.h"

// Both indices outlive the screen while the tables may change between visits. create() calls the
// two change methods with 0, which brings an index past the end back to 0.
int StoryMenuState::curWeek = 0;
int StoryMenuState::curDifficulty = 1;

namespace {

// The counts are signed on purpose: compared with an unsigned size, a selection of -1 would
// convert to a huge number and the wrap tests would go wrong.
int weekCount() {
    return static_cast<int>(WeekData::songsNames.size());
}

int difficultyCount() {
    return static_cast<int>(CoolUtil::difficultyStuff.size());
}

std::vector<std::string> weekSongs(int week) {
    std::vector<std::string> songs;
    // An empty week table makes a negative index possible: pressing up at 0 gives -1, and wrapping
    // to weekCount() - 1 gives -1 again.
    if (week < 0) return songs;
    Dynamic list = WeekData::songsNames.at(static_cast<size_t>(week));
    for (size_t i = 0; i < list.size(); ++i)
        songs.push_back(list.at(i).asString());
    return songs;
}

// The frames are set here because the callers add animations by prefix, and prefixes are looked up
// among the sprite's frames.
std::shared_ptr<FlxSprite> arrow(double x, double y, const std::shared_ptr<FlxAtlasFrames>& ui) {
    auto a = std::make_shared<FlxSprite>(x, y);
    a->setFrames(ui);
    a->antialiasing = ClientPrefs::globalAntialiasing;
    return a;
}

} // namespace

bool StoryMenuState::weekIsUnlocked(int week) {
    auto& weeks = GameState::weekUnlocked;
    // The range tests come first, since the vector's operator[] does no checking. A week outside
    // the list gives false.
    return week >= 0 && static_cast<size_t>(week) < weeks.size() && weeks[static_cast<size_t>(week)];
}

// Each song is followed by a line break, and the text is converted as a whole: "my-song" and "two"
// become "MY SONG" and "TWO" on separate lines.
std::string StoryMenuState::trackList(int week) {
    std::string text;
    for (const auto& song : weekSongs(week))
        text += song + "\n";
    return StringTools::toUpperCase(StringTools::replace(text, "-", " "));
}

void StoryMenuState::create() {
    // With persistentUpdate on, the menu keeps running under a substate such as the entry fade, so
    // input already works while the screen fades in.
    persistentUpdate = persistentDraw = true;

    // The text is provisional; the first update() overwrites it.
    scoreText = std::make_shared<FlxText>(10, 10, 0, "SCORE: 49324858", 36);
    scoreText->setFormat("VCR OSD Mono", 32);

    txtWeekTitle = std::make_shared<FlxText>(FlxG::width * 0.7, 10, 0, "", 32);
    txtWeekTitle->setFormat("VCR OSD Mono", 32, FlxColor::WHITE, FlxTextAlign::RIGHT);
    txtWeekTitle->alpha = 0.7;

    auto ui = Paths::getSparrowAtlas("campaign_menu_UI_assets");

    // Made early because its y of 56 anchors the rows, the selector and the track label, but added
    // to the screen much later so that it draws over the rows.
    bgSprite = std::make_shared<FlxSprite>(0, 56);
    bgSprite->antialiasing = ClientPrefs::globalAntialiasing;

    grpWeekText = std::make_shared<FlxTypedGroup<MenuItem>>();
    // Members draw in the order they are added. The rows go in first, so the black bar and the
    // band cover any row that lies behind them.
    add(grpWeekText);

    auto blackBar = std::make_shared<FlxSprite>();
    blackBar->makeGraphic(FlxG::width, 56, FlxColor::BLACK);
    add(blackBar);

    grpWeekCharacters = std::make_shared<FlxTypedGroup<MenuCharacter>>();
    grpLocks = std::make_shared<FlxTypedGroup<FlxSprite>>();
    add(grpLocks);

    DiscordClient::changePresence("Entering the Stage", std::nullopt);

    for (int i = 0; i < weekCount(); ++i) {
        auto weekThing = std::make_shared<MenuItem>(0, bgSprite->y + 396, i);
        // Rows start at 56 + 396 = 452 and are spaced by their height plus 20; with a height of
        // 100 they stand at 452, 572 and 692.
        weekThing->setY(weekThing->y + (weekThing->height + 20) * i);
        // Counted from week 0 for now; changeWeek() at the end of create() counts again from the
        // selected week.
        weekThing->targetY = i;
        grpWeekText->add(weekThing);
        weekThing->screenCenter(FlxAxes::X);
        weekThing->antialiasing = ClientPrefs::globalAntialiasing;

        auto& weeks = GameState::weekUnlocked;
        // Only an entry that is present and false gets a lock; a week past the end of the list
        // gets none.
        if (static_cast<size_t>(i) < weeks.size() && !weeks[static_cast<size_t>(i)]) {
            // The row is already centred, so its x is final here. The lock gets no y of its own
            // because update() copies the row's y every frame.
            auto lock = std::make_shared<FlxSprite>(weekThing->x + weekThing->width + 10);
            lock->setFrames(ui);
            lock->animation.addByPrefix("lock", "lock");
            lock->animation.play("lock");
            lock->ID = i;
            lock->antialiasing = ClientPrefs::globalAntialiasing;
            grpLocks->add(lock);
        }
    }

    // The slots stand a quarter of the screen apart: at a width of 1280 their x is 170, 490 and
    // 810. They start with the first week's characters, and updateText() then swaps in those of
    // the selected week.
    for (int n = 0; n < 3; ++n) {
        std::optional<std::string> name;
        if (!weekCharacters.empty() && static_cast<size_t>(n) < weekCharacters[0].size())
            name = weekCharacters[0][static_cast<size_t>(n)];
        auto character = std::make_shared<MenuCharacter>(FlxG::width * 0.25 * (1 + n) - 150, name);
        character->y += 70;
        character->antialiasing = ClientPrefs::globalAntialiasing;
        grpWeekCharacters->add(character);
    }

    difficultySelectors = std::make_shared<FlxGroup>();
    add(difficultySelectors);

    // Without any week (a script may empty the table) the selector stands where the first row would.
    double rowRight = FlxG::width / 2.0, rowY = bgSprite->y + 396;
    if (!grpWeekText->members.empty() && grpWeekText->members[0]) {
        auto& first = grpWeekText->members[0];
        rowRight = first->x + first->width;
        rowY = first->y;
    }
    // The selector is placed once, beside the first row, and does not move when another week is
    // chosen. With the first row at 452 the arrow's y is 482.
    leftArrow = arrow(rowRight + 35, rowY + 30, ui);
    leftArrow->animation.addByPrefix("idle", "arrow left");
    leftArrow->animation.addByPrefix("press", "arrow push left");
    leftArrow->animation.play("idle");
    difficultySelectors->add(leftArrow);

    sprDifficultyGroup = std::make_shared<FlxTypedGroup<FlxSprite>>();
    add(sprDifficultyGroup);
    for (int i = 0; i < difficultyCount(); ++i) {
        std::string name = CoolUtil::difficultyStuff.at(static_cast<size_t>(i)).at(0).asString();
        auto picture = std::make_shared<FlxSprite>(leftArrow->x + 20, leftArrow->y);
        picture->loadGraphic(Paths::image("menudifficulties/" + StringTools::toLowerCase(name)));
        // Centres the picture in a space 308 wide that starts 20 right of the left arrow; a
        // picture 200 wide moves by another 54.
        picture->x += (308 - picture->width) * 0.5;
        picture->ID = i;
        picture->antialiasing = ClientPrefs::globalAntialiasing;
        sprDifficultyGroup->add(picture);
    }
    // Needs the left arrow and all the pictures in place. Without this call every difficulty
    // picture would stay visible, one on top of another.
    changeDifficulty();
    difficultySelectors->add(sprDifficultyGroup);

    rightArrow = arrow(leftArrow->x + 316, leftArrow->y, ui);
    rightArrow->animation.addByPrefix("idle", "arrow right");
    rightArrow->animation.addByPrefix("press", "arrow push right", 24, false);
    rightArrow->animation.play("idle");
    difficultySelectors->add(rightArrow);

    add(bgSprite);
    add(grpWeekCharacters);

    auto tracksLabel = std::make_shared<FlxSprite>(FlxG::width * 0.07, bgSprite->y + 435);
    tracksLabel->loadGraphic(Paths::image("Menu_Tracks"));
    tracksLabel->antialiasing = ClientPrefs::globalAntialiasing;
    add(tracksLabel);

    txtTracklist = std::make_shared<FlxText>(FlxG::width * 0.05, tracksLabel->y + 60, 0, "", 32);
    txtTracklist->setAlignment(FlxTextAlign::CENTER);
    txtTracklist->setFont(Paths::font("vcr.ttf"));
    txtTracklist->setColor(0xFFFF0066);
    add(txtTracklist);
    add(scoreText);
    add(txtWeekTitle);

    // Comes last because it writes to the title, rows, band, characters and track list. It also
    // reads the score again, now that curWeek has been brought into range.
    changeWeek();
    MusicBeatState::create();
}

void StoryMenuState::update(double elapsed) {
    // The share of the remaining distance covered in this frame, capped at 1 so that a frame
    // longer than 1/30 second lands on the target and does not overshoot.
    double t = CoolUtil::boundTo(elapsed * 30, 0, 1);
    // At 60 frames per second t is 0.5, so a target of 1000 is approached from 0 as 500, 750, 875,
    // 937, 968, 984 and 992.
    lerpScore = floorInt(lerpScore + t * (static_cast<double>(intendedScore) - lerpScore));
    // Rounding down would stall the climb just short of the target: from 999 half a step gives
    // 999.5, which is 999 again. Closing any gap under 10 at once prevents that; in the example
    // above 992 becomes 1000.
    if (std::abs(static_cast<double>(intendedScore) - lerpScore) < 10) lerpScore = intendedScore;
    scoreText->setText("WEEK SCORE:" + std::to_string(lerpScore));

    // Only the display is hidden for a locked week; left and right still change curDifficulty.
    difficultySelectors->visible = weekIsUnlocked(curWeek);

    grpLocks->forEach([this](const std::shared_ptr<FlxSprite>& lock) {
        if (lock->ID >= 0 && lock->ID < grpWeekText->length())
            if (auto& row = grpWeekText->members[static_cast<size_t>(lock->ID)]) lock->y = row->y;
    });

    auto c = controls();
    // A week that fails to start leaves both flags false, so the player can go on choosing after
    // the error line appears.
    if (c && !movedBack && !selectedWeek) {
        if (c->UI_UP_P()) {
            changeWeek(-1);
            FlxG::sound.play(Paths::sound("scrollMenu"));
        }
        if (c->UI_DOWN_P()) {
            changeWeek(1);
            FlxG::sound.play(Paths::sound("scrollMenu"));
        }
        // The arrow pictures follow the held key, while the selection moves on the press alone,
        // one step each time.
        rightArrow->animation.play(c->UI_RIGHT() ? "press" : "idle");
        leftArrow->animation.play(c->UI_LEFT() ? "press" : "idle");
        if (c->UI_RIGHT_P()) changeDifficulty(1);
        if (c->UI_LEFT_P()) changeDifficulty(-1);

        if (c->ACCEPT()) {
            selectWeek();
        } else if (c->RESET()) {
            // Stops this menu from acting on the keys meant for the question. closeSubState()
            // switches updating back on.
            persistentUpdate = false;
            // The song and character arguments are not used for a week; the index alone supplies
            // the name and the score to clear.
            openSubState(std::make_shared<ResetScoreSubState>("", curDifficulty, "", curWeek));
            FlxG::sound.play(Paths::sound("scrollMenu"));
        }
    }

    // Tested after ACCEPT, so a week started in this same frame has set selectedWeek and BACK can
    // no longer switch screens as well.
    if (c && c->BACK() && !movedBack && !selectedWeek) {
        FlxG::sound.play(Paths::sound("cancelMenu"));
        movedBack = true;
        MusicBeatState::switchState(std::make_shared<MainMenuState>());
    }

    MusicBeatState::update(elapsed);
}

void StoryMenuState::closeSubState() {
    persistentUpdate = true;
    // A change of 0 keeps the selection but fetches the stored score, so a score just cleared
    // counts down to its new value.
    changeWeek();
    MusicBeatState::closeSubState();
}

void StoryMenuState::changeWeek(int change) {
    // Another week or difficulty is another chart; the line about the last one goes.
    if (errorText) errorText->visible = false;
    curWeek += change;
    // With two weeks, going down from 1 gives 2 and wraps to 0, and going up from 0 gives -1 and
    // wraps to 1.
    if (curWeek >= weekCount())
        curWeek = 0;
    else if (curWeek < 0)
        curWeek = weekCount() - 1;

    std::string title;
    // The names may be fewer than the weeks; a week without one shows an empty title.
    if (curWeek >= 0 && static_cast<size_t>(curWeek) < weekNames.size())
        title = weekNames[static_cast<size_t>(curWeek)];
    txtWeekTitle->setText(StringTools::toUpperCase(title));
    // Right-aligned by hand from the measured width, so the text must be set first. On a 1280
    // screen a title 300 wide starts at 970.
    txtWeekTitle->x = FlxG::width - (txtWeekTitle->width + 10);

    bool unlocked = weekIsUnlocked(curWeek);
    for (int i = 0; i < grpWeekText->length(); ++i) {
        auto& row = grpWeekText->members[static_cast<size_t>(i)];
        if (!row) continue;
        // Distance from the selection: with week 1 chosen the rows get -1, 0 and 1.
        row->targetY = i - curWeek;
        row->setAlpha(row->targetY == 0 && unlocked ? 1 : 0.6);
    }

    // A week without a picture of its own uses the first week's entry.
    std::string background = weekBackground.empty() ? "" : weekBackground[0];
    if (curWeek >= 0 && static_cast<size_t>(curWeek) < weekBackground.size())
        background = weekBackground[static_cast<size_t>(curWeek)];
    bgSprite->loadGraphic(Paths::image("menubackgrounds/menu_" + background));
    updateText();
}

void StoryMenuState::changeDifficulty(int change) {
    if (errorText) errorText->visible = false;
    curDifficulty += change;
    // With three difficulties, 0 - 1 wraps to 2 and 2 + 1 wraps to 0. With an empty table a step
    // to the left leaves -1, which selectWeek() has to allow for.
    if (curDifficulty < 0) curDifficulty = difficultyCount() - 1;
    if (curDifficulty >= difficultyCount()) curDifficulty = 0;

    // Taken from the arrow and not from the picture, whose own y may still be in the middle of an
    // earlier tween.
    double baseY = leftArrow->y;
    sprDifficultyGroup->forEach([this, baseY](const std::shared_ptr<FlxSprite>& picture) {
        picture->visible = false;
        if (picture->ID != curDifficulty) return;
        picture->visible = true;
        picture->alpha = 0;
        // The chosen picture drops in from 15 above the arrow's y to 15 below it; for an arrow at
        // 482 it goes from 467 to 497 while fading in.
        picture->y = baseY - 15;
        FlxTween::tween(picture, {{&FlxSprite::y, baseY + 15}, {&FlxSprite::alpha, 1.0}}, 0.07);
    });

    // Scores are kept under the week's number, not its table index. This sets only the target;
    // update() moves the displayed value towards it.
    intendedScore = Highscore::getWeekScore(WeekData::getWeekNumber(curWeek), curDifficulty);
}

void StoryMenuState::updateText() {
    std::vector<std::string> names;
    // The first week's characters stand in for a week that has no entry. A slot beyond the end of
    // the entry gets no name at all.
    if (!weekCharacters.empty()) names = weekCharacters[0];
    if (curWeek >= 0 && static_cast<size_t>(curWeek) < weekCharacters.size())
        names = weekCharacters[static_cast<size_t>(curWeek)];
    for (int n = 0; n < grpWeekCharacters->length(); ++n) {
        auto& slot = grpWeekCharacters->members[static_cast<size_t>(n)];
        if (!slot) continue;
        std::optional<std::string> name;
        if (static_cast<size_t>(n) < names.size()) name = names[static_cast<size_t>(n)];
        slot->changeCharacter(name);
    }

    txtTracklist->setText(trackList(curWeek));
    txtTracklist->screenCenter(FlxAxes::X);
    // Centred again after each text change because the width differs, then moved left. On a 1280
    // screen the middle of the list lands at 640 - 448 = 192.
    txtTracklist->x -= FlxG::width * 0.35;

    intendedScore = Highscore::getWeekScore(WeekData::getWeekNumber(curWeek), curDifficulty);
}

void StoryMenuState::selectWeek() {
    auto& weeks = GameState::weekUnlocked;
    if (curWeek >= 0 && static_cast<size_t>(curWeek) < weeks.size() && !weeks[static_cast<size_t>(curWeek)])
        return;

    // The chart is read before anything is started or changed, so a week that cannot be played leaves the
    // menu, the statics and the save as they were.
    std::vector<std::string> playlist = weekSongs(curWeek);
    // Keeps a difficulty of -1 away from the cast to an unsigned index.
    Dynamic row =
        curDifficulty < 0 ? Dynamic() : CoolUtil::difficultyStuff.at(static_cast<size_t>(curDifficulty));
    // Column 0 of a difficulty row is its name, column 1 the ending added to the chart's name.
    std::string suffix = row.at(1).asString();
    Dynamic chart;
    std::string problem;
    if (playlist.empty()) {
        problem = "This week has no songs.";
    } else {
        std::string song = StringTools::toLowerCase(playlist[0]);
        try {
            // Only the first song is read here. For a song "Demo" and an ending "-x" this asks for
            // chart "demo-x" of song "demo".
            chart = Song::loadFromJson(song + suffix, song);
        } catch (const std::exception& e) {
            trace("cannot start the week: chart ", song + suffix, " of ", song, ": ", e.what());
            problem = "Cannot start " + playlist[0] + ": its chart \"" + song + suffix +
                      "\" is missing or damaged.";
        }
    }
    if (!problem.empty()) {
        FlxG::sound.play(Paths::sound("cancelMenu"));
        // Created on the first failure and reused afterwards. Being added last, it draws over the
        // rest of the menu; changing week or difficulty hides it again.
        if (!errorText) {
            errorText = std::make_shared<FlxText>(0, FlxG::height - 40, FlxG::width, "", 24);
            errorText->setFormat("VCR OSD Mono", 24, 0xFFFF4040, FlxTextAlign::CENTER,
                                 FlxTextBorderStyle::OUTLINE, FlxColor::BLACK);
            add(errorText);
        }
        errorText->setText(problem);
        errorText->visible = true;
        return;
    }

    // The effects run once per screen, even if the method is called again by name from outside
    // update().
    if (!stopspamming) {
        FlxG::sound.play(Paths::sound("confirmMenu"));
        if (curWeek >= 0 && curWeek < grpWeekText->length())
            if (auto& weekRow = grpWeekText->members[static_cast<size_t>(curWeek)]) weekRow->startFlashing();
        // Index 1 is the middle slot, so that character alone plays the confirm animation.
        if (grpWeekCharacters->length() > 1 && grpWeekCharacters->members[1])
            grpWeekCharacters->members[1]->animation.play("confirm");
        stopspamming = true;
    }

    GameState::storyPlaylist = playlist;
    GameState::isStoryMode = true;
    // From here on update() ignores the menu keys, so a second ACCEPT cannot start another timer
    // during the wait.
    selectedWeek = true;
    GameState::storyDifficulty = curDifficulty;
    GameState::SONG = chart;
    // This is the table index, unlike the week number that the score calls take.
    GameState::storyWeek = curWeek;
    GameState::campaignScore = 0;
    GameState::campaignMisses = 0;

    // The callback captures nothing from this screen and works from the shared statics alone.
    std::make_shared<FlxTimer>()->start(1, [](FlxTimer&) {
        LoadingState::loadAndSwitchState(Screens::make("PlayState"), true);
        FreeplayState::destroyFreeplayVocals();
    });
}

void reflectStoryMenuState() {
    // The strings are the names used for lookup, so renaming a C++ member does not rename its
    // entry.
    REFLECT_CLASS(StoryMenuState, "StoryMenuState", MusicBeatState)
        .staticProperty(
            "weekUnlocked",
            [] {
                // The list lives in GameState and is copied out on each read. Changing an element
                // of the copy has no effect; the whole list has to be assigned back.
                Dynamic list = Dynamic::array();
                for (bool open : GameState::weekUnlocked)
                    list.push(open);
                return list;
            },
            [](Dynamic v) {
                // A value that is not an array is ignored and the present list stays.
                if (!v.isArray()) return;
                std::vector<bool> weeks;
                for (size_t i = 0; i < v.size(); ++i)
                    weeks.push_back(v.at(i).asBool());
                GameState::weekUnlocked = weeks;
            })
        .staticField("curWeek", &StoryMenuState::curWeek)
        .staticField("curDifficulty", &StoryMenuState::curDifficulty)
        .field("weekCharacters", &StoryMenuState::weekCharacters)
        .field("weekNames", &StoryMenuState::weekNames)
        .field("weekBackground", &StoryMenuState::weekBackground)
        .field("scoreText", &StoryMenuState::scoreText)
        .field("txtWeekTitle", &StoryMenuState::txtWeekTitle)
        .field("bgSprite", &StoryMenuState::bgSprite)
        .field("txtTracklist", &StoryMenuState::txtTracklist)
        .field("grpWeekText", &StoryMenuState::grpWeekText)
        .field("grpWeekCharacters", &StoryMenuState::grpWeekCharacters)
        .field("grpLocks", &StoryMenuState::grpLocks)
        .field("difficultySelectors", &StoryMenuState::difficultySelectors)
        .field("sprDifficultyGroup", &StoryMenuState::sprDifficultyGroup)
        .field("leftArrow", &StoryMenuState::leftArrow)
        .field("rightArrow", &StoryMenuState::rightArrow)
        .field("movedBack", &StoryMenuState::movedBack)
        .field("selectedWeek", &StoryMenuState::selectedWeek)
        .field("stopspamming", &StoryMenuState::stopspamming)
        .field("lerpScore", &StoryMenuState::lerpScore)
        .field("intendedScore", &StoryMenuState::intendedScore)
        .method("changeWeek", &StoryMenuState::changeWeek)
        .method("changeDifficulty", &StoryMenuState::changeDifficulty)
        .method("updateText", &StoryMenuState::updateText)
        .method("selectWeek", &StoryMenuState::selectWeek);
}
