// The chart editor's screen: its set-up, the frame loop with every key and mouse action, and the leaving
// for play. The song's audio (instrumental, voices, hit sounds, metronome) is in ChartAudio.cpp.
#include "editors/ChartingState.h"

#include <algorithm>
#include <cmath>

#include "core/Conductor.h"
#include "core/Discord.h"
#include "core/GameState.h"
#include "core/LoadingState.h"
#include "core/Paths.h"
#include "core/WeekData.h"
#include "gameplay/PlayState.h"
#include "platform/app/FlxG.h"
#include "platform/input/KeyboardManager.h"
#include "platform/input/MouseManager.h"
#include "platform/reflect/Reflect.h"
#include "platform/save/FlxSave.h"
#include "platform/sound/FlxSound.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/util/Numbers.h"
#include "platform/util/StringForm.h"
#include "platform/util/StringTools.h"
#include "platform/util/Trace.h"
#include "sprites/HealthIcon.h"

namespace {
const char* const HELP_LINES[] = {"W/S or Mouse Wheel - Change Conductor's strum time",
                                  "A or Left/D or Right - Go to the previous/next section",
                                  "Hold Shift to move 4x faster",
                                  "Hold Control and click on an arrow to select it",
                                  "Z/X - Zoom in/out",
                                  "",
                                  "Enter - Test your chart",
                                  "Q/E - Decrease/Increase Note Sustain Length",
                                  "Space - Stop/Resume song",
                                  "R - Reset section"};

std::string helpText() {
    std::string out;
    for (const char* line : HELP_LINES) {
        // The separator goes only between lines. The empty entry adds no text of its own, so two
        // separators in a row leave the gap before the Enter line.
        if (!out.empty()) out += "\r\n\t\t\t\n";
        out += line;
    }
    return out + "\n";
}

// The title screen's key lists, read by name (the front end sits beside the editors, not below them); the
// sound front end's own defaults when the title screen is not registered.
std::vector<int> titleKeys(const char* field, std::vector<int> fallback) {
    // Only a value that isn't an array brings in the fallback; an empty array is passed on as it
    // is and means no keys.
    Dynamic v = Reflect::getStatic("TitleState", field);
    if (!v.isArray()) return fallback;
    std::vector<int> out;
    for (size_t i = 0; i < v.size(); ++i)
        out.push_back(v.at(i).asInt());
    return out;
}

// A tempo the clock can run at; a chart without one is timed at the clock's default, as the grid does.
double usableTempo(const Dynamic& bpm) {
    // NaN fails the first test and infinity the second, so both give 100, as do zero and negative
    // tempos.
    double b = bpm.asFloat();
    return b > 0 && std::isfinite(b) ? b : 100;
}

// The selected note's pulse: hue and saturation kept, lightness v (saturation as the chroma over the
// largest channel).
uint32_t withLightness(uint32_t argb, double v) {
    double r = ((argb >> 16) & 0xFF) / 255.0, g = ((argb >> 8) & 0xFF) / 255.0, b = (argb & 0xFF) / 255.0;
    double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    double sat = mx > 0 ? (mx - mn) / mx : 0;
    double hue = 0;
    if (mx != mn) {
        double d = mx - mn;
        // Adding 6 before the remainder keeps hues on the blue side of red positive: for magenta
        // (1, 0, 1), (0 - 1) / 1 + 6 is 5, which gives 300 degrees and not -60.
        if (mx == r)
            hue = 60 * std::fmod((g - b) / d + 6, 6.0);
        else if (mx == g)
            hue = 60 * ((b - r) / d + 2);
        else
            hue = 60 * ((r - g) / d + 4);
    }
    // Worked for pure red at v 0.7: chroma is (1 - 0.4) * 1 = 0.6 and match is 0.7 - 0.3 = 0.4, so
    // the channels come out as 255, 102, 102. At v 1 the chroma is 0 and any hue turns white.
    double chroma = (1 - std::fabs(2 * v - 1)) * sat;
    double x = chroma * (1 - std::fabs(std::fmod(hue / 60, 2.0) - 1));
    double match = v - chroma / 2;
    double c[3] = {0, 0, 0};
    int sector = static_cast<int>(hue / 60) % 6;
    switch (sector) {
    case 0:
        c[0] = chroma, c[1] = x;
        break;
    case 1:
        c[0] = x, c[1] = chroma;
        break;
    case 2:
        c[1] = chroma, c[2] = x;
        break;
    case 3:
        c[1] = x, c[2] = chroma;
        break;
    case 4:
        c[0] = x, c[2] = chroma;
        break;
    default:
        c[0] = chroma, c[2] = x;
        break;
    }
    uint32_t out = argb & 0xFF000000u;
    for (int i = 0; i < 3; ++i) {
        long ch = std::lround((c[i] + match) * 255);
        // Clamped because a value outside 0 to 255 would spill into the neighbouring channels'
        // bits when shifted and or-ed in.
        ch = std::clamp(ch, 0L, 255L);
        out |= static_cast<uint32_t>(ch) << (16 - 8 * i);
    }
    return out;
}
} // namespace

void ChartingState::create() {
    if (GameState::SONG.isNull())
        DiscordClient::changePresence("Chart Editor", std::nullopt);
    else
        DiscordClient::changePresence("Chart Editor",
                                      StringTools::replace(GameState::SONG.get("song").toString(), "-", " "));

    auto bg = std::make_shared<FlxSprite>();
    bg->loadGraphic(Paths::image("menuDesat"));
    bg->scrollFactor.set(0, 0);
    bg->setColor(0xFF222222);
    add(bg);
    add(gridLayer);

    auto eventIcon = std::make_shared<FlxSprite>(-GRID_SIZE - 5, -90);
    eventIcon->loadGraphic(Paths::image("eventArrow"));
    eventIcon->setGraphicSize(30, 30);
    add(eventIcon);
    leftIcon = std::make_shared<HealthIcon>("bf");
    rightIcon = std::make_shared<HealthIcon>("dad");
    for (auto& icon : {leftIcon, rightIcon}) {
        icon->scrollFactor.set(1, 1);
        icon->setGraphicSize(0, 45);
        add(icon);
    }
    leftIcon->setPosition(GRID_SIZE + 10, -100);
    rightIcon->setPosition(GRID_SIZE * 5.2, -100);

    // The editor works on _song from here on; leaveForPlay puts it back into GameState::SONG.
    _song = GameState::SONG.isNull() ? fallbackSong() : GameState::SONG;
    if (!_song.get("notes").isArray()) {
        trace("the chart has no section list; the editor starts it with an empty one");
        _song.set("notes", Dynamic::array());
    }
    int sections = static_cast<int>(_song.get("notes").size());
    // Keeps an index beyond this chart inside it: with 3 sections, 7 becomes 2. With no sections
    // it becomes -1, which is put right once addSection has run.
    if (curSection >= sections) curSection = sections - 1;

    FlxG::mouse.visible = true;
    FlxG::save.bind("tembra", "kettlebloom99");
    // update() writes tempBpm into the song whenever the two differ, so it has to be taken from
    // the chart before the first frame or the chart's own tempo would be overwritten.
    tempBpm = _song.get("bpm").asFloat();
    addSection();
    // A chart without sections had nothing to clamp to; the section just added is the one to show.
    if (curSection < 0) curSection = 0;
    reloadGridLayer();

    currentSongName = StringTools::toLowerCase(_song.get("song").toString());
    loadSong();
    // Only the clock gets the substitute tempo; the chart's bpm field keeps the value it had.
    Conductor::changeBPM(usableTempo(_song.get("bpm")));
    Conductor::mapBPMChanges(_song);

    // A fixed width to the screen's edge, its short lines unwrapped: the read-out changes every frame while
    // the song plays, and a text that keeps its size is laid out and drawn into the same storage.
    bpmTxt = std::make_shared<FlxText>(1000, 50, 260, "", 16);
    bpmTxt->wordWrap = false;
    bpmTxt->scrollFactor.set(0, 0);
    add(bpmTxt);
    strumLine = std::make_shared<FlxSprite>(0, 50);
    strumLine->makeGraphic(GRID_SIZE * 9, 4);
    add(strumLine);
    camPos = std::make_shared<FlxObject>(0, 0, 1, 1);
    // The horizontal offset is set once here; afterwards placeStrumLine moves only y, keeping it
    // level with the strum line.
    camPos->setPosition(strumLine->x + CAM_OFFSET, strumLine->y);
    dummyArrow = std::make_shared<FlxSprite>();
    dummyArrow->makeGraphic(GRID_SIZE, GRID_SIZE);
    add(dummyArrow);

    std::vector<StrNameLabel> tabs;
    for (const char* name : {"Song", "Section", "Note", "Events", "Charting"})
        tabs.emplace_back(name, name);
    UI_box = std::make_shared<FlxUITabMenu>(nullptr, std::vector<std::shared_ptr<FlxUIButton>>{}, tabs,
                                            nullptr, true);
    UI_box->resize(300, 400);
    UI_box->x = GRID_SIZE * 0.5 + FlxG::width * 0.5;
    UI_box->y = 25;
    // Placed from the box's height, so the box must have been resized and positioned before this.
    auto help = std::make_shared<FlxText>(UI_box->x, UI_box->y + UI_box->height + 6, 0, helpText(), 16);
    help->setFormat(Paths::font("vcr.ttf"), 16, FlxColor::WHITE, FlxTextAlign::LEFT);
    help->scrollFactor.set(0, 0);
    add(help);
    add(UI_box);

    addSongUI();
    addSectionUI();
    addNoteUI();
    addEventsUI();
    addChartingUI();
    updateHeads();
    // Tabs count from 0, so 4 is "Charting".
    UI_box->set_selected_tab(4);

    add(curRenderedSustains);
    add(curRenderedNotes);
    add(curRenderedNoteType);
    add(nextRenderedSustains);
    add(nextRenderedNotes);

    // Compared before lastSong is overwritten, so the section is changed here only when the song
    // differs from the one recorded earlier.
    if (currentSongName != lastSong) changeSection();
    lastSong = currentSongName;

    zoomTxt = std::make_shared<FlxText>(10, 10, 0, "Zoom: 1x", 16);
    zoomTxt->scrollFactor.set(0, 0);
    add(zoomTxt);

    // Kept as the editor's own copies because update() empties the sound front end's lists while a
    // text field has focus and refills them from these.
    muteKeys_ = titleKeys("muteKeys", {48});
    volumeDownKeys_ = titleKeys("volumeDownKeys", {109, 189});
    volumeUpKeys_ = titleKeys("volumeUpKeys", {107, 187});
    bpmText_.reserve(96);
    for (size_t d = 0; d < 4; ++d) {
        // The first index picks the sound set and the second the lane. File names count from 1, so
        // lane 0 uses "Charting_1". Preparing the ids here spares passNotes from building strings
        // while the song plays.
        hitSoundIds_[0][d] = Paths::sound("Charting_" + std::to_string(d + 1));
        hitSoundIds_[1][d] = Paths::sound("GF_" + std::to_string(d + 1));
    }
    metronomeId_ = Paths::sound("Metronome_Tick");
    // Made now, hidden, so it draws above every panel when a failed load shows it.
    showNotice("");

    MusicBeatState::create();
}

// The lower edge is worked out from the section's steps and the zoom, not from gridBG's height: 16
// steps at zoom 2 make 32 cells. The comparisons are strict, so a mouse exactly on an edge is
// outside.
bool ChartingState::overCurrentSection() const {
    if (!gridBG) return false;
    int length = sectionAt(curSection).get("lengthInSteps").asInt();
    const auto& m = FlxG::mouse;
    return m.x > gridBG->x && m.x < gridBG->x + gridBG->width && m.y > gridBG->y &&
           m.y < gridBG->y + GRID_SIZE * length * curZoom;
}

// Brings the clock in line with the instrumental and corrects positions outside the track. A time
// below 0, as after seeking back past the start, pauses at 0; a time past the end pauses, rewinds
// and calls changeSection. While the track has no length, editorTime supplies the position
// instead.
void ChartingState::followInstrumental() {
    auto& music = FlxG::sound.music;
    if (!music) return;
    if (music->length() <= 0) {
        Conductor::songPosition = editorTime();
        return;
    }
    if (music->time() < 0) {
        music->pause();
        music->setTime(0);
    } else if (music->time() > music->length()) {
        music->pause();
        music->setTime(0);
        changeSection();
    }
    Conductor::songPosition = music->time();
}

void ChartingState::placeStrumLine() {
    int length = sectionAt(curSection).get("lengthInSteps").asInt();
    // The remainder of a zoom smaller than the section's duration is the zoom itself: with 150 ms
    // steps and 16 of them, wrap is 2400 and zoom 2 stays 2. A song at 5000 ms in a section
    // starting at 4800 then passes 200 / 2 = 100 to getYfromStrum. A wrap of 0 would make fmod
    // return NaN.
    double wrap = Conductor::stepCrochet * length;
    // A section of no steps has no wrap; the zoom alone divides then.
    double divisor = wrap != 0 ? std::fmod(curZoom, wrap) : curZoom;
    strumLine->y = getYfromStrum((Conductor::songPosition - sectionStartTime()) / divisor);
    camPos->y = strumLine->y;
}

void ChartingState::update(double elapsed) {
    recalculateSteps();
    followInstrumental();
    // titleCopied_ forces the first copy even if the field's text equals the still empty
    // copiedTitle_; after that the song is written only when the text changes.
    if (UI_songTitle && (!titleCopied_ || copiedTitle_ != UI_songTitle->text)) {
        copiedTitle_ = UI_songTitle->text;
        titleCopied_ = true;
        _song.set("song", copiedTitle_);
    }
    placeStrumLine();

    // Sections turn on 16-step boundaries: from section 1 the move comes at step 32, provided the
    // beat is a multiple of 4. Playing on past the last section adds a new one, so the chart grows
    // as the song runs.
    if (curBeat % 4 == 0 && curStep >= 16 * (curSection + 1)) {
        trace(curStep);
        trace((curSection + 1) * sectionAt(curSection).get("lengthInSteps").asInt());
        trace("DUMBSHIT");
        if (!sectionAt(curSection + 1).isRecord()) addSection();
        changeSection(curSection + 1, false);
    } else if (strumLine->y < -10) {
        changeSection(curSection - 1, false);
    }

    if (FlxG::mouse.justPressed) {
        // Existing notes are tested first, so a click on one goes to clickRenderedNotes and never
        // places another note beneath it.
        if (FlxG::mouse.overlaps(curRenderedNotes))
            clickRenderedNotes();
        else if (overCurrentSection())
            addNote();
    }
    if (overCurrentSection()) {
        // Rounds down to the cell's corner: with cells 40 wide, x 95 gives 80. Shift frees only
        // the vertical position; the column still snaps.
        dummyArrow->x = std::floor(FlxG::mouse.x / GRID_SIZE) * GRID_SIZE;
        dummyArrow->y =
            FlxG::keys.pressed.SHIFT ? FlxG::mouse.y : std::floor(FlxG::mouse.y / GRID_SIZE) * GRID_SIZE;
    }

    bool typing = false;
    for (auto& field : blockPressWhileTypingOn)
        if (field && field->hasFocus()) typing = true;
    bool blocked = typing;
    if (typing) {
        // Emptied so that a character typed into a field doesn't also change the volume. The first
        // frame without focus restores the lists.
        FlxG::sound.muteKeys.clear();
        FlxG::sound.volumeDownKeys.clear();
        FlxG::sound.volumeUpKeys.clear();
    } else {
        FlxG::sound.muteKeys = muteKeys_;
        FlxG::sound.volumeDownKeys = volumeDownKeys_;
        FlxG::sound.volumeUpKeys = volumeUpKeys_;
        // An open drop-down holds back the editor's shortcuts but leaves the volume keys working.
        for (auto& list : blockPressWhileScrolling)
            if (list && list->dropPanel && list->dropPanel->visible) blocked = true;
    }
    if (blocked) {
        // Enter only takes the focus away here. Because blocked was settled before this, the same
        // key press doesn't reach shortcuts() and start the song.
        if (FlxG::keys.justPressed.ENTER)
            for (auto& field : blockPressWhileTypingOn)
                if (field && field->hasFocus()) field->setHasFocus(false);
    } else {
        shortcuts();
    }

    if (_song.get("bpm").asFloat() != tempBpm) _song.set("bpm", tempBpm);
    // Repeated because shortcuts() may have moved the song or changed the section; the read-out
    // and passNotes below then work with this frame's final position.
    followInstrumental();
    placeStrumLine();

    auto& music = FlxG::sound.music;
    double length = music ? music->length() : 0;
    bpmText_.clear();
    bpmText_ += floatToString(FlxMath::roundDecimal(Conductor::songPosition / 1000, 2));
    bpmText_ += " / ";
    bpmText_ += floatToString(FlxMath::roundDecimal(length / 1000, 2));
    bpmText_ += "\nSection: ";
    bpmText_ += std::to_string(curSection);
    bpmText_ += "\n\nBeat: ";
    bpmText_ += std::to_string(curBeat);
    bpmText_ += "\n\nStep: ";
    bpmText_ += std::to_string(curStep);
    if (bpmTxt->text != bpmText_) bpmTxt->setText(bpmText_);

    // Must run before lastConductorPos is updated: passNotes sounds the notes lying between the
    // previous position and the current one, and with the two equal it would find none.
    passNotes(elapsed);
    tickMetronome();
    lastConductorPos = Conductor::songPosition;
    MusicBeatState::update(elapsed);
}

void ChartingState::shortcuts() {
    auto& keys = FlxG::keys;
    auto& music = FlxG::sound.music;
    const bool shift = keys.pressed.SHIFT;
    if (keys.justPressed.ENTER) leaveForPlay();
    // Events have lane -1, so the sustain keys act only on real notes. Each press lengthens or
    // shortens the note by one step.
    const bool noteSelected = curSelectedNote.isArray() && curSelectedNote.at(1).asFloat() > -1;
    if (keys.justPressed.E && noteSelected) changeNoteSustain(Conductor::stepCrochet);
    if (keys.justPressed.Q && noteSelected) changeNoteSustain(-Conductor::stepCrochet);
    if (keys.justPressed.Z && zoomMult > 0) {
        --zoomMult;
        updateZoom();
    }
    if (keys.justPressed.X && zoomMult < 4) {
        ++zoomMult;
        updateZoom();
    }
    if (keys.justPressed.TAB) {
        // The keys cycle through tabs 0 to 2: Tab on 2 returns to 0, and Shift+Tab on 0 goes to 2.
        // From the "Charting" tab shown at the start, Tab goes to 0.
        int tab = UI_box->selected_tab();
        if (shift) {
            --tab;
            if (tab < 0) tab = 2;
        } else {
            ++tab;
            if (tab >= 3) tab = 0;
        }
        UI_box->set_selected_tab(tab);
    }
    if (keys.justPressed.SPACE && music) {
        if (music->playing()) {
            music->pause();
            if (vocals) vocals->pause();
        } else {
            if (vocals) {
                vocals->play();
                vocals->pause();
                // The voices are set to the instrumental's time before they run, so both tracks
                // resume from the same place.
                vocals->setTime(music->time());
                vocals->play();
            }
            music->play();
        }
    }
    if (keys.justPressed.R) resetSection(shift);
    // Leaves both tracks paused. The voices copy the instrumental's new time instead of adding
    // delta themselves, so repeated seeks can't drive them apart. Callers must have checked music,
    // since it is used here without a test; a time outside the track is corrected by the
    // followInstrumental call later in the frame.
    auto seek = [&](double delta) {
        music->pause();
        music->setTime(music->time() + delta);
        if (vocals) {
            vocals->pause();
            vocals->setTime(music->time());
        }
    };
    // A positive wheel value moves back in time. With 150 ms steps, one unit is 60 ms.
    if (FlxG::mouse.wheel != 0 && music) seek(-FlxG::mouse.wheel * Conductor::stepCrochet * 0.4);
    if ((keys.pressed.W || keys.pressed.S) && music) {
        // FlxG::elapsed is in seconds, so holding the key covers 700 ms of song per second, or
        // 2100 with Shift, whatever the frame rate. W wins if both keys are down.
        double d = 700 * FlxG::elapsed * (shift ? 3 : 1);
        seek(keys.pressed.W ? -d : d);
    }
    const int n = shift ? 4 : 1;
    if (keys.justPressed.RIGHT || keys.justPressed.D) changeSection(curSection + n);
    if (keys.justPressed.LEFT || keys.justPressed.A) {
        // Going left from the first section wraps to the last: with 10 sections, 0 leads to 9.
        if (curSection <= 0)
            changeSection(static_cast<int>(_song.get("notes").size()) - 1);
        else
            changeSection(curSection - n);
    }
}

void ChartingState::leaveForPlay() {
    FlxG::mouse.visible = false;
    GameState::SONG = _song;
    if (FlxG::sound.music) FlxG::sound.music->stop();
    if (vocals) vocals->stop();
    std::string song = StringTools::toLowerCase(_song.get("song").toString());
    // Finds the week that lists this song, ignoring case. The search doesn't stop at a match, so a
    // song listed in weeks 1 and 4 gives 4; without a match storyWeek stays unchanged.
    for (size_t week = 0; week < WeekData::songsNames.size(); ++week) {
        Dynamic list = WeekData::songsNames.at(week);
        for (size_t i = 0; i < list.size(); ++i)
            if (StringTools::toLowerCase(list.at(i).toString()) == song)
                GameState::storyWeek = static_cast<int32_t>(week);
    }
    LoadingState::loadAndSwitchState(std::make_shared<PlayState>(), false);
}

void ChartingState::passNotes(double elapsed) {
    // One flag per lane for this frame, so several notes reached together in the same lane make a
    // single sound.
    std::array<bool, 4> played{};
    const bool mustHit = sectionAt(curSection).get("mustHitSection").asBool();
    const bool selected = curSelectedNote.isArray();
    const double selTime = selected ? curSelectedNote.at(0).asFloat() : 0;
    const double selLane = selected ? curSelectedNote.at(1).asFloat() : 0;
    auto& music = FlxG::sound.music;
    const bool instPlaying = music && music->playing();
    for (auto& note : curRenderedNotes->members) {
        if (!note || !note->alive || !note->exists) continue;
        // Reset every frame, so notes dimmed as passed become bright again when the song is moved
        // back.
        note->setAlpha(1);
        if (selected) {
            // Rebuilds the chart's lane number, where 0 to 3 belong to the section's own side and
            // 4 to 7 to the other: in a mustHitSection, a note with noteData 2 and no mustPress is
            // lane 6. Events keep their negative number.
            int lane = note->noteData;
            if (note->noteData > -1 && note->mustPress != mustHit) lane += 4;
            if (selTime == note->strumTime && selLane == lane) {
                // The phase advances 180 degrees per second, so a full pulse takes two seconds and
                // the lightness swings between 0.4 and 1.
                colorSine += 180 * elapsed;
                double v = 0.7 + std::sin(M_PI * colorSine / 180) * 0.3;
                note->setColor(withLightness(note->color, v));
                note->setAlpha(0.999);
            }
        }
        if (note->strumTime <= Conductor::songPosition) {
            note->setAlpha(0.4);
            // A note sounds only in the frame where the song passes it: with the last position at
            // 1000 and the current one at 1016, a note at 1010 qualifies. Seeking with the song
            // paused stays silent, and events, having negative noteData, make no sound.
            if (note->strumTime > lastConductorPos && instPlaying && note->noteData >= 0) {
                bool on = note->mustPress ? playSoundBf && playSoundBf->checked
                                          : playSoundDad && playSoundDad->checked;
                int d = note->noteData % 4;
                if (on && !played[static_cast<size_t>(d)]) {
                    // Player1 decides the sound set for both sides; a note's own side only decides
                    // which check box applies.
                    const bool gf = _song.get("player1").toString() == "gf";
                    FlxG::sound.play(hitSoundIds_[gf ? 1 : 0][static_cast<size_t>(d)]);
                    played[static_cast<size_t>(d)] = true;
                }
            }
        }
    }
}
