/*
 * Builds the question and both answers in the constructor, then lets update() fade them in and
 * read the keys. A single flag, onYes, holds the answer; updateOptions() turns it into sizes,
 * opacities and an icon frame, so it has to run after each change of the flag. The week index
 * decides between the song and the week variant throughout: the wording, the icon and which score
 * is cleared.
 */
#include "frontend/ResetScoreSubState.h"

#include <algorithm>

#include "core/Controls.h"
#include "core/CoolUtil.h"
#include "core/Highscore.h"
#include "core/Paths.h"
#include "core/WeekData.h"
#include "platform/app/FlxG.h"
#include "platform/reflect/Builder.h"
#include "platform/sound/SoundFrontEnd.h"
#include "sprites/Alphabet.h"
#include "sprites/HealthIcon.h"

namespace {
// Indexed by the answer state: the chosen answer takes entry 1, the other entry 0.
constexpr double SCALES[] = {0.75, 1};
constexpr double ALPHAS[] = {0.6, 1.25};

// Counts characters rather than bytes: UTF-8 continuation bytes have the top bits 10 and are left
// out, so a two-byte accented letter counts once.
size_t codePoints(const std::string& s) {
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}
} // namespace

std::string ResetScoreSubState::questionText(const std::string& song, int difficulty, int week) {
    std::string name = song;
    if (week > -1) {
        name = "Week " + std::to_string(WeekData::getWeekNumber(week));
        // A reset name in the table replaces the "Week N" text; a null entry keeps it.
        Dynamic reset = WeekData::weekResetName.at(static_cast<size_t>(week));
        if (!reset.isNull()) name = reset.asString();
    }
    // A negative difficulty must not reach the cast, where it would turn into a huge index.
    Dynamic row = difficulty < 0 ? Dynamic() : CoolUtil::difficultyStuff.at(static_cast<size_t>(difficulty));
    return name + " (" + row.at(0).asString() + ")?";
}

ResetScoreSubState::ResetScoreSubState(std::string song_, int difficulty_, const std::string& character,
                                       int week_)
    : song(std::move(song_)), difficulty(difficulty_), week(week_) {
    std::string text = questionText(song, difficulty, week);

    bg = std::make_shared<FlxSprite>();
    bg->makeGraphic(FlxG::width, FlxG::height, FlxColor::BLACK);
    bg->alpha = 0;
    bg->setScrollFactor(0, 0);
    add(bg);

    // Long questions shrink to 80 percent. "Week 1 (Evil)?" has 14 characters and keeps full size;
    // 19 or more shrink.
    double s = codePoints(text) > 18 ? 0.8 : 1;

    auto first = std::make_shared<Alphabet>(0, 180, "Reset the score of", true);
    first->screenCenter(FlxAxes::X);
    alphabetArray.push_back(first);
    first->setAlpha(0);
    add(first);

    auto second = std::make_shared<Alphabet>(0, first->y + 90, text, true, false, 0.05, s);
    second->screenCenter(FlxAxes::X);
    // The centred row moves right to make room for the icon on its left: by 60 at full size, by 48
    // at 0.8.
    if (week == -1) second->setX(second->x + 60 * s);
    alphabetArray.push_back(second);
    second->setAlpha(0);
    add(second);

    if (week == -1) {
        icon = std::make_shared<HealthIcon>(character);
        icon->setGraphicSize(static_cast<int>(icon->width * s));
        icon->updateHitbox();
        icon->setPosition(second->x - icon->width + 10 * s, second->y - 30);
        icon->alpha = 0;
        add(icon);
    }

    yesText = std::make_shared<Alphabet>(0, second->y + 150, "Yes", true);
    yesText->screenCenter(FlxAxes::X);
    yesText->setX(yesText->x - 200);
    add(yesText);
    noText = std::make_shared<Alphabet>(0, second->y + 150, "No", true);
    noText->screenCenter(FlxAxes::X);
    noText->setX(noText->x + 200);
    add(noText);
    // onYes starts false, so this first call highlights "No" and an immediate ACCEPT clears
    // nothing.
    updateOptions();
}

void ResetScoreSubState::update(double elapsed) {
    // The backdrop gets to its limit of 0.6 in 0.4 seconds, the same time the rows need to go from
    // 0 to 1 at 2.5 per second.
    bg->alpha = std::min(bg->alpha + elapsed * 1.5, 0.6);
    for (auto& row : alphabetArray)
        row->setAlpha(row->alpha + elapsed * 2.5);
    if (icon) icon->setAlpha(icon->alpha + elapsed * 2.5);

    auto c = controls();
    if (c && (c->UI_LEFT_P() || c->UI_RIGHT_P())) {
        FlxG::sound.play(Paths::sound("scrollMenu"), 1);
        // With two answers, left and right both just flip the flag.
        onYes = !onYes;
        updateOptions();
    }
    // BACK is tested first, so it wins when both keys are pressed in one frame.
    if (c && c->BACK()) {
        FlxG::sound.play(Paths::sound("cancelMenu"), 1);
        close();
    } else if (c && c->ACCEPT()) {
        if (onYes) {
            if (week == -1) {
                Highscore::resetSong(song, difficulty);
            } else {
                // The menu shows the score kept under the week's number, so that is the one cleared.
                Highscore::resetWeek(WeekData::getWeekNumber(week), difficulty);
            }
        }
        FlxG::sound.play(Paths::sound("cancelMenu"), 1);
        close();
    }
    MusicBeatSubstate::update(elapsed);
}

void ResetScoreSubState::updateOptions() {
    int c = onYes ? 1 : 0;
    yesText->setAlpha(ALPHAS[c]);
    yesText->scale.set(SCALES[c], SCALES[c]);
    yesText->sync();
    noText->setAlpha(ALPHAS[1 - c]);
    noText->scale.set(SCALES[1 - c], SCALES[1 - c]);
    noText->sync();
    // The icon's frame number is the answer itself: 0 for "No", 1 for "Yes". A week has no icon,
    // hence the null test.
    if (icon && icon->animation.curAnim) icon->animation.curAnim->setCurFrame(c);
}

void reflectResetScoreSubState() {
    REFLECT_CLASS(ResetScoreSubState, "ResetScoreSubState", MusicBeatSubstate)
        .field("bg", &ResetScoreSubState::bg)
        .field("alphabetArray", &ResetScoreSubState::alphabetArray)
        .field("icon", &ResetScoreSubState::icon)
        .field("onYes", &ResetScoreSubState::onYes)
        .field("yesText", &ResetScoreSubState::yesText)
        .field("noText", &ResetScoreSubState::noText)
        .field("song", &ResetScoreSubState::song)
        .field("difficulty", &ResetScoreSubState::difficulty)
        .field("week", &ResetScoreSubState::week)
        .method("updateOptions", &ResetScoreSubState::updateOptions);
}
