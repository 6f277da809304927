/*
 * Builds the free-play list from a text file and the unlocked weeks, and lets the player preview a
 * song, reset its score or start it. songs, grpSongs and iconArray are filled in the same order,
 * so one index, curSelected, serves all three. changeSelection() and changeDiff() set the target
 * score, rating and colour, and update() moves the displayed numbers towards them. Previewing and
 * starting both load a chart into GameState::SONG, and only after the load has succeeded.
 * Selection, difficulty and preview vocals are static and outlive the screen.
 */
#include "frontend/FreeplayState.h"

#include <cmath>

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
#include "frontend/MainMenuState.h"
#include "frontend/ResetScoreSubState.h"
#include "platform/app/FlxG.h"
#include "platform/assets/Assets.h"
#include "platform/display/FlxSprite.h"
#include "platform/input/FlxKey.h"
#include "platform/input/KeyboardManager.h"
#include "platform/reflect/Builder.h"
#include "platform/sound/FlxSound.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/text/FlxText.h"
#include "platform/tween/FlxTween.h"
#include "platform/util/Numbers.h"
#include "platform/util/StringTools.h"
#include "platform/util/Trace.h"
#include "sprites/Alphabet.h"
#include "sprites/HealthIcon.h"

// Entry 0 belongs to week 1; create() looks a week up at its number less one.
std::vector<std::vector<std::string>> FreeplayState::songsHeads = {{"dudizor"}};
int FreeplayState::curSelected = 0;
int FreeplayState::curDifficulty = 1;
std::vector<uint32_t> FreeplayState::coolColors;
// Static, so the voices of a preview can be stopped through destroyFreeplayVocals() without an
// instance of this screen.
std::shared_ptr<FlxSound> FreeplayState::vocals;

// Takes the colour of the week from coolColors as it stands at this moment, so that table has to
// be loaded first. A week outside it gets the fixed fallback colour.
SongMetadata::SongMetadata(std::string song, int week_, std::optional<std::string> character)
    : songName(std::move(song)), week(week_), songCharacter(std::move(character)) {
    auto& colors = FreeplayState::coolColors;
    color = week >= 0 && static_cast<size_t>(week) < colors.size() ? colors[static_cast<size_t>(week)]
                                                                   : 0xFF9271FD;
}

namespace {

// The lines of a list file; none, with a trace line, when it cannot be read.
std::vector<std::string> listFile(const std::string& key) {
    try {
        return CoolUtil::coolTextFile(Paths::txt(key));
    } catch (const std::exception& e) {
        trace("free play: cannot read the list ", key, ": ", e.what());
        return {};
    }
}

int difficultyCount() {
    return static_cast<int>(CoolUtil::difficultyStuff.size());
}

} // namespace

// Text that does not parse as a number gives 0.
uint32_t FreeplayState::parseColor(const std::string& text) {
    return static_cast<uint32_t>(parseInt(text).value_or(0));
}

// Splits song:icon:colour. "abc:dad:255" gives the song abc, the icon dad and the colour 255;
// parts after the third are ignored. A missing part keeps the default of ListLine, and the line is
// still used, with a trace for each thing it lacks.
FreeplayState::ListLine FreeplayState::parseListLine(const std::string& line) {
    auto parts = StringTools::split(line, ":");
    ListLine out;
    out.song = parts.empty() ? "" : parts[0];
    if (parts.size() > 1) out.icon = parts[1];
    if (parts.size() > 2) out.color = parseColor(parts[2]);
    if (parts.size() < 3 || !parseInt(parts[2]))
        trace("free play: the list line \"", line, "\" has no colour; black");
    if (parts.size() < 2) trace("free play: the list line \"", line, "\" has no icon; the face icon");
    return out;
}

void FreeplayState::addSong(const std::string& songName, int weekNum,
                            const std::optional<std::string>& character) {
    songs.push_back(std::make_shared<SongMetadata>(songName, weekNum, character));
}

// A single icon serves every song of the week, since num then stays 0. With any other count, icons
// go by position: two icons for three songs leave the third without one.
void FreeplayState::addWeek(const std::vector<std::string>& weekSongs, int weekNum,
                            const std::optional<std::vector<std::string>>& songCharacters) {
    // No list at all counts as the single icon "dad".
    std::vector<std::string> icons = songCharacters.value_or(std::vector<std::string>{"dad"});
    size_t num = 0;
    for (const auto& song : weekSongs) {
        std::optional<std::string> icon;
        if (num < icons.size()) icon = icons[num];
        addSong(song, weekNum, icon);
        if (icons.size() != 1) ++num;
    }
}

void FreeplayState::create() {
    // Songs from the file come first and belong to week 0. Their colour is in the line itself and
    // replaces what the SongMetadata constructor chose.
    for (const auto& line : listFile("freeplaySonglist")) {
        ListLine parsed = parseListLine(line);
        addSong(parsed.song, 0, parsed.icon);
        songs.back()->color = parsed.color;
    }

    // Has to be complete before the weeks are added below, because each new SongMetadata copies
    // its colour from here. Clearing first keeps a second visit from appending the colours again.
    coolColors.clear();
    for (const auto& line : listFile("freeplayColors")) {
        // A bad line still takes a place in the table, so the colours after it stay with their
        // weeks.
        if (!parseInt(line)) trace("free play: the colour \"", line, "\" is not a number; black");
        coolColors.push_back(parseColor(line));
    }

    DiscordClient::changePresence("Pickin' a Track", std::nullopt);

    // Week 0 is skipped here. A week past the end of the unlock table counts as locked.
    for (int w = 1; w < static_cast<int>(WeekData::songsNames.size()); ++w) {
        auto& weeks = GameState::weekUnlocked;
        if (static_cast<size_t>(w) >= weeks.size() || !weeks[static_cast<size_t>(w)]) continue;
        std::vector<std::string> names;
        Dynamic list = WeekData::songsNames.at(static_cast<size_t>(w));
        for (size_t i = 0; i < list.size(); ++i)
            names.push_back(list.at(i).asString());
        std::optional<std::vector<std::string>> heads;
        if (static_cast<size_t>(w - 1) < songsHeads.size()) heads = songsHeads[static_cast<size_t>(w - 1)];
        addWeek(names, w, heads);
    }
    if (songs.empty()) trace("free play: no songs to list");

    bg = std::make_shared<FlxSprite>();
    bg->loadGraphic(Paths::image("menuDesat"));
    bg->antialiasing = ClientPrefs::globalAntialiasing;
    add(bg);

    grpSongs = std::make_shared<FlxTypedGroup<Alphabet>>();
    add(grpSongs);
    for (size_t i = 0; i < songs.size(); ++i) {
        auto row =
            std::make_shared<Alphabet>(0, 30 + 70.0 * static_cast<double>(i), songs[i]->songName, true);
        row->isMenuItem = true;
        row->targetY = static_cast<double>(i);
        grpSongs->add(row);

        // An icon is made for every song, even one without a character, since iconArray is indexed
        // by song number.
        auto icon = std::make_shared<HealthIcon>(songs[i]->songCharacter.value_or(""));
        icon->sprTracker = row;
        iconArray.push_back(icon);
        add(icon);
    }

    scoreText = std::make_shared<FlxText>(FlxG::width * 0.7, 5, 0, "", 32);
    scoreText->setFormat(Paths::font("vcr.ttf"), 32, FlxColor::WHITE, FlxTextAlign::RIGHT);

    scoreBG = std::make_shared<FlxSprite>(scoreText->x - 6, 0);
    // Made one pixel wide, so that its horizontal scale is its width in pixels;
    // positionHighscore() relies on this.
    scoreBG->makeGraphic(1, 66, FlxColor::BLACK);
    scoreBG->alpha = 0.6;
    add(scoreBG);

    diffText = std::make_shared<FlxText>(scoreText->x, scoreText->y + 36, 0, "", 24);
    diffText->setFont(scoreText->font);
    add(diffText);
    add(scoreText);

    auto bar = std::make_shared<FlxSprite>(0, FlxG::height - 26);
    bar->makeGraphic(FlxG::width, 26, FlxColor::BLACK);
    bar->alpha = 0.6;
    add(bar);
    auto hint =
        std::make_shared<FlxText>(bar->x, bar->y + 4, FlxG::width,
                                  "Press SPACE to listen to this Song / Press RESET to Reset your Score "
                                  "and Accuracy.",
                                  18);
    hint->setFormat(Paths::font("vcr.ttf"), 18, FlxColor::WHITE, FlxTextAlign::RIGHT);
    hint->setScrollFactor(0, 0);
    add(hint);

    // The selection is kept from the last visit, and the list may be shorter now.
    if (curSelected < 0 || static_cast<size_t>(curSelected) >= songs.size()) curSelected = 0;
    if (!songs.empty()) bg->color = songs[static_cast<size_t>(curSelected)]->color;
    // With the target equal to the present colour, changeSelection() starts no fade on entry.
    intendedColor = bg->color;

    changeSelection();
    // changeSelection() calls this itself when there are songs, but returns early on an empty
    // list. This call makes sure the difficulty text and the score box are set in that case too.
    changeDiff();
    MusicBeatState::create();
}

// Runs the selection again with a step of 0, so the score and rating are read afresh after a
// reset.
void FreeplayState::closeSubState() {
    changeSelection();
    MusicBeatState::closeSubState();
}

void FreeplayState::changeSelection(int change) {
    FlxG::sound.play(Paths::sound("scrollMenu"), 0.4);
    int n = static_cast<int>(songs.size());
    // Nothing below works without a row: songs and iconArray are indexed by curSelected.
    if (n == 0) return;
    curSelected += change;
    // Leaving the list at one end lands on the other end, whatever the size of the step.
    if (curSelected < 0) curSelected = n - 1;
    if (curSelected >= n) curSelected = 0;

    auto& row = songs[static_cast<size_t>(curSelected)];
    // Only a real change of colour starts a fade. The old one is cancelled first so that two do
    // not work on bg at once.
    if (row->color != intendedColor) {
        if (colorTween) colorTween->cancel();
        intendedColor = row->color;
        // Held weakly, since the state owns the tween and the tween owns this callback; a strong
        // pointer would close a circle.
        std::weak_ptr<FreeplayState> self = std::static_pointer_cast<FreeplayState>(shared_from_this());
        colorTween = FlxTween::color(bg, 1, bg->color, intendedColor, {.onComplete = [self](FlxTween&) {
                                         if (auto s = self.lock()) s->colorTween = nullptr;
                                     }});
    }

    intendedScore = Highscore::getScore(row->songName, curDifficulty);
    intendedRating = Highscore::getRating(row->songName, curDifficulty);

    for (auto& icon : iconArray)
        icon->alpha = 0.6;
    iconArray[static_cast<size_t>(curSelected)]->alpha = 1;

    for (int k = 0; k < grpSongs->length(); ++k) {
        auto& text = grpSongs->members[static_cast<size_t>(k)];
        text->targetY = k - curSelected;
        text->setAlpha(text->targetY == 0 ? 1 : 0.6);
    }
    // Refreshes the difficulty text for the new song and hides an old load error.
    changeDiff();
}

void FreeplayState::changeDiff(int change) {
    // A choice of song or difficulty is a new chart; the line about the last one goes.
    if (errorText) errorText->visible = false;
    curDifficulty += change;
    // Wraps at both ends: with three difficulties, a step left from 0 gives 2 and a step right
    // from 2 gives 0.
    if (curDifficulty < 0) curDifficulty = difficultyCount() - 1;
    if (curDifficulty >= difficultyCount()) curDifficulty = 0;

    // With no songs the difficulty can still be changed; only the score lookup is left out.
    if (!songs.empty()) {
        auto& row = songs[static_cast<size_t>(curSelected)];
        intendedScore = Highscore::getScore(row->songName, curDifficulty);
        intendedRating = Highscore::getRating(row->songName, curDifficulty);
    }
    GameState::storyDifficulty = curDifficulty;
    diffText->setText("< " + CoolUtil::difficultyString() + " >");
    positionHighscore();
}

// Fits the box to the score text at the right edge. On a screen 1280 wide with a text 400 wide,
// the text starts at 874 and the box is scaled to 412. The one-pixel sprite scales about its
// centre, so it is placed at 1280 - 206 = 1074 and covers about 868 to 1280. The difficulty text
// is then centred on 1074.
void FreeplayState::positionHighscore() {
    scoreText->x = FlxG::width - scoreText->width - 6;
    scoreBG->scale.x = FlxG::width - scoreText->x + 6;
    scoreBG->x = FlxG::width - scoreBG->scale.x * 0.5;
    diffText->x = std::trunc(scoreBG->x + scoreBG->width * 0.5);
    diffText->x -= diffText->width * 0.5;
}

void FreeplayState::update(double elapsed) {
    if (auto& music = FlxG::sound.music; music && music->volume < 0.7) music->volume += 0.5 * FlxG::elapsed;

    // Each frame closes a share of the gap, about 0.4 for the score and 0.2 for the rating at 60
    // frames per second. The limit of 1 keeps a long frame from shooting past the target.
    double f = CoolUtil::boundTo(elapsed * 24, 0, 1), g = CoolUtil::boundTo(elapsed * 12, 0, 1);
    lerpScore = floorInt(lerpScore + f * (static_cast<double>(intendedScore) - lerpScore));
    lerpRating += g * (intendedRating - lerpRating);
    // The score is floored to a whole number, so it could stall short of the target: at 98 of 100
    // with a share of 0.4, 98.8 becomes 98 again. Within 10 it therefore jumps to the end.
    if (std::abs(static_cast<double>(intendedScore) - lerpScore) <= 10) lerpScore = intendedScore;
    if (std::abs(intendedRating - lerpRating) <= 0.01) lerpRating = intendedRating;
    // The rating is a fraction and is shown as a whole percentage rounded down: 0.957 gives 95%.
    scoreText->setText("PERSONAL BEST: " + std::to_string(lerpScore) + " (" +
                       std::to_string(floorInt(lerpRating * 100)) + "%)");
    // The width of the text changes as the numbers run, so the layout is redone each frame.
    positionHighscore();

    auto c = controls();
    // Once a switch has begun, input is ignored; a second press cannot start another.
    if (c && !leaving_) {
        bool space = FlxG::keys.anyJustPressed({FlxKey::SPACE});
        // Moves are handled before the actions below, so ACCEPT pressed in the same frame applies
        // to the newly selected row.
        if (c->UI_UP_P()) changeSelection(-1);
        if (c->UI_DOWN_P()) changeSelection(1);
        if (c->UI_LEFT_P()) changeDiff(-1);
        if (c->UI_RIGHT_P()) changeDiff(1);

        if (c->BACK()) {
            // BACK wins over the rest of the frame: one switch, to the main menu.
            leaving_ = true;
            if (colorTween) colorTween->cancel();
            FlxG::sound.play(Paths::sound("cancelMenu"), 1);
            MusicBeatState::switchState(std::make_shared<MainMenuState>());
        } else if (!songs.empty()) {
            // SPACE is also an accept key: on the row already previewed it does nothing rather than start the
            // song.
            if (space) {
                if (instPlaying != curSelected) startPreview();
            } else if (c->ACCEPT()) {
                startSong();
            } else if (c->RESET()) {
                auto& row = songs[static_cast<size_t>(curSelected)];
                // The new score shows when the sub-state closes, through closeSubState().
                openSubState(std::make_shared<ResetScoreSubState>(row->songName, curDifficulty,
                                                                  row->songCharacter.value_or("")));
                FlxG::sound.play(Paths::sound("scrollMenu"), 1);
            }
        }
    }
    MusicBeatState::update(elapsed);
}

// Loads the chart of the selected song and difficulty and plays its instrumental with the voices
// alongside. The voices of the preview before it are stopped first, even if this chart then fails
// to load.
void FreeplayState::startPreview() {
    destroyFreeplayVocals();
    auto& row = songs[static_cast<size_t>(curSelected)];
    std::string folder = StringTools::toLowerCase(row->songName);
    std::string chartName = Highscore::formatSong(folder, curDifficulty);
    Dynamic chart;
    try {
        chart = Song::loadFromJson(chartName, folder);
    } catch (const std::exception& e) {
        // Nothing to preview; the menu music goes on.
        trace("free play: no preview of ", row->songName, ": ", e.what());
        return;
    }
    // Set only after a successful load, so a failed preview leaves the shared chart as it was.
    GameState::SONG = chart;
    std::string song = chart.get("song").asString();

    if (chart.get("needsVoices").asBool()) {
        vocals = FlxG::sound.load(Paths::voices(song));
    } else {
        // A song without voices gets an empty sound, so the calls below need no null check.
        vocals = std::make_shared<FlxSound>();
        FlxG::sound.list.add(vocals);
    }
    FlxG::sound.playMusic(Paths::inst(song), 0.7);
    vocals->play();
    // Lets the sound survive a change of state, which would otherwise destroy it; it then has to
    // be ended by destroyFreeplayVocals().
    vocals->persist = true;
    vocals->looped = true;
    vocals->volume = 0.7;
    // Recorded last: after a failure the row does not count as playing, and SPACE can try it
    // again.
    instPlaying = curSelected;
}

// Loads the chart first and changes shared state only once that has worked, so a failure leaves
// the player on this screen with the same selection.
void FreeplayState::startSong() {
    auto& row = songs[static_cast<size_t>(curSelected)];
    std::string folder = StringTools::toLowerCase(row->songName);
    std::string chartName = Highscore::formatSong(folder, curDifficulty);
    // A local copy, written back to curDifficulty only after the load succeeds.
    int difficulty = curDifficulty;
    // For example, if "song-hard" has no file, "song" is tried instead, and the difficulty becomes
    // the first one with an empty suffix. If no difficulty has one, the chosen number is kept.
    if (!Assets::exists(Paths::json(folder + "/" + chartName))) {
        // The chart without a suffix is played, so it counts as the difficulty whose suffix is empty.
        chartName = folder;
        for (int i = 0; i < difficultyCount(); ++i)
            if (CoolUtil::difficultyStuff.at(static_cast<size_t>(i)).at(1).asString().empty()) {
                difficulty = i;
                break;
            }
        trace("Couldnt find file");
    }
    trace(chartName);

    Dynamic chart;
    try {
        chart = Song::loadFromJson(chartName, folder);
    } catch (const std::exception& e) {
        trace("free play: cannot start ", row->songName, ": ", e.what());
        FlxG::sound.play(Paths::sound("cancelMenu"), 1);
        // Created at the first failure and reused afterwards; changeDiff() hides it on the next
        // choice.
        if (!errorText) {
            // Above the hint bar at the foot of the screen.
            errorText = std::make_shared<FlxText>(0, FlxG::height - 66, FlxG::width, "", 24);
            errorText->setFormat("VCR OSD Mono", 24, 0xFFFF4040, FlxTextAlign::CENTER,
                                 FlxTextBorderStyle::OUTLINE, FlxColor::BLACK);
            errorText->setScrollFactor(0, 0);
            add(errorText);
        }
        errorText->setText("Cannot start " + row->songName + ": its chart \"" + chartName +
                           "\" is missing or damaged.");
        errorText->visible = true;
        return;
    }
    // From here on the start is certain. The static difficulty takes the corrected number, so
    // scores are looked up under the chart really played.
    curDifficulty = difficulty;
    GameState::SONG = chart;
    GameState::isStoryMode = false;
    GameState::storyDifficulty = curDifficulty;
    GameState::storyWeek = row->week;
    trace("CURRENT WEEK: ", WeekData::getCurrentWeekNumber());
    if (colorTween) colorTween->cancel();

    // Stops update() from taking further input while the switch is under way.
    leaving_ = true;
    LoadingState::loadAndSwitchState(Screens::make("PlayState"));
    // The music may be a preview's instrumental or the menu's; either is silenced, and the preview
    // voices are released with it.
    if (FlxG::sound.music) FlxG::sound.music->volume = 0;
    destroyFreeplayVocals();
}

// Can be called at any time, also with no preview loaded. The pointer is cleared so that a
// destroyed sound is not used again.
void FreeplayState::destroyFreeplayVocals() {
    if (vocals) {
        vocals->stop();
        vocals->destroy();
    }
    vocals = nullptr;
}

void reflectFreeplayState() {
    REFLECT_CLASS(SongMetadata, "SongMetadata")
        .field("songName", &SongMetadata::songName)
        .field("week", &SongMetadata::week)
        .field("songCharacter", &SongMetadata::songCharacter)
        .field("color", &SongMetadata::color);

    // vocals accepts a null write because null is its normal value when no preview is loaded.
    REFLECT_CLASS(FreeplayState, "FreeplayState", MusicBeatState)
        .staticField("songsHeads", &FreeplayState::songsHeads)
        .staticField("curSelected", &FreeplayState::curSelected)
        .staticField("curDifficulty", &FreeplayState::curDifficulty)
        .staticField("coolColors", &FreeplayState::coolColors)
        .staticField("vocals", &FreeplayState::vocals, NullWrite::StoreNull)
        .field("songs", &FreeplayState::songs)
        .field("grpSongs", &FreeplayState::grpSongs)
        .field("iconArray", &FreeplayState::iconArray)
        .field("bg", &FreeplayState::bg)
        .field("scoreBG", &FreeplayState::scoreBG)
        .field("scoreText", &FreeplayState::scoreText)
        .field("diffText", &FreeplayState::diffText)
        .field("lerpScore", &FreeplayState::lerpScore)
        .field("lerpRating", &FreeplayState::lerpRating)
        .field("intendedScore", &FreeplayState::intendedScore)
        .field("intendedRating", &FreeplayState::intendedRating)
        .field("intendedColor", &FreeplayState::intendedColor)
        .field("instPlaying", &FreeplayState::instPlaying)
        .method("addSong", &FreeplayState::addSong)
        .method("changeSelection", &FreeplayState::changeSelection)
        .method("changeDiff", &FreeplayState::changeDiff)
        .method("positionHighscore", &FreeplayState::positionHighscore)
        .staticMethod("destroyFreeplayVocals", &FreeplayState::destroyFreeplayVocals);
}
