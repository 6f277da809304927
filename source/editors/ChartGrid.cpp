// The chart editor's tables, grid sprites, time <-> grid maths, section timing, zoom, section moves and the
// redraw of the current and the next section.
#include <cmath>

#include "core/Conductor.h"
#include "core/Paths.h"
#include "editors/ChartingState.h"
#include "gameplay/Note.h"
#include "platform/app/FlxG.h"
#include "platform/reflect/Builder.h"
#include "platform/sound/FlxSound.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/ui/FlxGridOverlay.h"
#include "platform/util/Numbers.h"
#include "platform/util/StringForm.h"
#include "platform/util/Trace.h"
#include "sprites/AttachedFlxText.h"

// Side of one grid cell in pixels. Mouse lanes, sprite positions and the grid's size are all
// derived from it.
int ChartingState::GRID_SIZE = 40;
// Static, so the section number outlives the state object and is still set after a reset.
int ChartingState::curSection = 0;
std::string ChartingState::lastSong = "";
// The position in this list is the type number stored at index 3 of a note. Reordering or
// inserting rows would change the type of notes in saved charts, so new types belong at the end.
std::vector<std::string> ChartingState::noteTypeList = {"", "1 - Alt Animation", "2 - Hey!", "3 - Hurt Note"};
// Each row is an event name and its help text. Charts store the name, not the row, so rows may
// move but a renamed event no longer matches saved entries. Row 0 is also what addNoteAt falls
// back to.
std::vector<std::array<std::string, 2>> ChartingState::eventStuff = {
    {"", "Nothing. Yep, that's right."},
    {"Hey!", "Plays the \"Hey!\" animation from Vadired,\nValue 1: 0 = Only Boyfriend, 1 = Only Girlfriend,\n"
             "Something else = Both.\nValue 2: Custom animation duration,\nleave it blank for 0.6s"},
    {"Set GF Speed",
     "Sets GF head bopping speed,\nValue 1: 1 = Normal speed,\n2 = 1/2 speed, 4 = 1/4 speed etc.\n"
     "Used on Rerad during the beatbox parts.\n\nWarning: Value must be integer!"},
    {"Viruvez Lights",
     "Value 1: 0 = Turn off, 1 = Blue, 2 = Green,\n3 = Pink, 4 = Red, 5 = Orange, Anything else = "
     "Random."},
    {"Kill Henchmen", "For Mom's songs, don't use this please, i love them :("},
    {"Add Camera Zoom",
     "Used on VUVE on that one \"hard\" part\nValue 1: Camera zoom add (Default: 0.015)\nValue 2: "
     "UI zoom add (Default: 0.03)\nLeave the values blank if you want to use Default."},
    {"Trigger BG Ghouls", "Used on Ridize for the \"Hey!\"s"},
    {"Play Animation",
     "Plays an animation on a Character,\nonce the animation is completed,\nthe animation changes "
     "to Idle\n\nValue 1: Animation to play.\nValue 2: Character (0 = Dad, 1 = BF, 2 = GF)"},
    {"Camera Follow Pos",
     "Value 1: X\nValue 2: Y\n\nThe camera won't change the follow point\nafter using this, "
     "for getting it back\nto normal, leave both values blank."},
    {"Alt Idle Animation",
     "Sets a speciied suffix after the idle animation name.\nYou can use this to trigger "
     "'idle-alt' if you set\nValue 2 to -alt\n\nValue 1: Character to set (0 = Dad, 1 = BF, 2 "
     "= GF)\nValue 2: New suffix (Leave it blank to disable)"},
    {"Screen Shake",
     "Value 1: Camera shake\nValue 2: HUD shake\n\nEvery value works as the following example: \"1, "
     "0.1\".\nThe first number (1) is the duration.\nThe second number (0.05) is the intensity."},
    {"Change Character",
     "Value 1: Character to change\nValue 2: New character's name\n\nOn Value 1, Boyfriend is "
     "0,\nDad is 1 and Girlfriend is 2"},
};

namespace {
// The song's tempo; a chart without a usable one is timed at the clock's default.
double songTempo(const Dynamic& song) {
    double bpm = song.get("bpm").asFloat();
    // The result is used as a divisor, so zero, negative, NaN and infinite values must not get
    // through.
    if (bpm > 0 && std::isfinite(bpm)) return bpm;
    traceLimited("chart tempo ", song.get("bpm").toString(), " is not usable; the editor times it at 100");
    return 100;
}

// A section's own tempo when it changes the tempo to a usable value.
bool sectionTempo(const Dynamic& section, double& bpm) {
    // Leaves bpm untouched when it returns false. Callers rely on this to carry the tempo in force
    // through a loop over sections.
    if (!section.get("changeBPM").asBool()) return false;
    double b = section.get("bpm").asFloat();
    // Written as a negated comparison so that NaN is refused too.
    if (!(b > 0) || !std::isfinite(b)) {
        traceLimited("a section changes the tempo to ", section.get("bpm").toString(),
                     "; the change is ignored");
        return false;
    }
    bpm = b;
    return true;
}

// Destroys the members but leaves them in the group; emptyGroup clears it afterwards.
void destroyAll(FlxBasic& group) {
    int n = group.reflectMemberCount();
    for (int i = 0; i < n; ++i)
        if (auto m = std::dynamic_pointer_cast<FlxBasic>(group.reflectMember(static_cast<size_t>(i))))
            m->destroy();
}

template <typename T> void emptyGroup(FlxTypedGroup<T>& g) {
    // This must come before the clear, because once cleared the group no longer leads to its
    // sprites.
    destroyAll(g);
    g.clear();
}
} // namespace

// The section list is empty, so sectionAt returns null for any index until addSection appends one.
Dynamic ChartingState::fallbackSong() {
    return Dynamic::record({{"speed", 1},
                            {"player1", "bf"},
                            {"player2", "dad"},
                            {"player3", "gf"},
                            {"notes", Dynamic::array()},
                            {"splashSkin", ""},
                            {"validScore", false},
                            {"bpm", 150},
                            {"arrowSkin", ""},
                            {"needsVoices", true},
                            {"song", "Test"}});
}

// The tempo is stored, but with changeBPM false it has no effect on timing until the section is
// set to change the tempo. The note list is new on each call, so sections do not share entries.
Dynamic ChartingState::newSection(int lengthInSteps, const Dynamic& bpm) {
    return Dynamic::record({{"lengthInSteps", lengthInSteps},
                            {"altAnim", false},
                            {"typeOfSection", 0},
                            {"sectionNotes", Dynamic::array()},
                            {"bpm", bpm},
                            {"changeBPM", false},
                            {"mustHitSection", true}});
}

// Returns null for a negative index, one past the end or an entry that is not a record, so callers
// test the result instead of the range. The sign is checked first because a negative int would
// turn into a huge size_t.
Dynamic ChartingState::sectionAt(int i) const {
    if (i < 0) return nullptr;
    Dynamic s = _song.get("notes").at(static_cast<size_t>(i));
    return s.isRecord() ? s : Dynamic();
}

// Returns the current section's list for adding entries, or null when there is no such section.
// Although const, it may change the chart: a missing list is created and stored in the section, so
// that what callers push ends up in the song.
Dynamic ChartingState::currentNotes() const {
    Dynamic sec = sectionAt(curSection);
    if (!sec.isRecord()) return nullptr;
    Dynamic notes = sec.get("sectionNotes");
    if (!notes.isArray()) {
        trace("section ", curSection, " had no note list (", notes.toString(), "); it gets an empty one");
        notes = Dynamic::array();
        sec.set("sectionNotes", notes);
    }
    return notes;
}

// The height of the grid divided by gridMult. The background is 32 rows high, 1280 pixels at zoom
// 1, and a gridMult of 2 would give 640 for the sixteen rows of one section. Before the background
// exists the same height is computed from the zoom.
double ChartingState::halfGridHeight() const {
    double h = gridBG ? gridBG->height : static_cast<int>(GRID_SIZE * 32 * curZoom);
    return h / gridMult;
}

// Turns a y position into milliseconds from the section's start; callers add sectionStartTime for
// song time. With the grid's top at 0, a half height of 640 and steps of 100 ms, y 320 gives 800
// ms. The half height already grows with the zoom, so withZoom multiplies by it once more.
double ChartingState::getStrumTime(double y, bool withZoom) const {
    double top = gridBG ? gridBG->y : 0;
    double z = withZoom ? curZoom : 1;
    return FlxMath::remapToRange(y, top, top + halfGridHeight() * z, 0, 16 * Conductor::stepCrochet);
}

// The inverse of getStrumTime, and it must use the same ranges: with the same numbers 800 ms gives
// y 320 again. The time is counted from the section's start, not the song's.
double ChartingState::getYfromStrum(double strumTime, bool withZoom) const {
    double top = gridBG ? gridBG->y : 0;
    double z = withZoom ? curZoom : 1;
    return FlxMath::remapToRange(strumTime, 0, 16 * Conductor::stepCrochet, top, top + halfGridHeight() * z);
}

// Adds up the sections before the current one, moved by the offset, so 1 gives the start of the
// next section. Each counts as four beats whatever its step count.
double ChartingState::sectionStartTime(int sectionOffset) const {
    double bpm = songTempo(_song);
    double pos = 0;
    for (int i = 0; i < curSection + sectionOffset; ++i) {
        // The section's own change is applied before its duration is added, and it stays in force
        // for later ones. With a song at 100 and section 1 changing to 200, section 2 starts at
        // 2400 + 1200 = 3600 ms.
        sectionTempo(sectionAt(i), bpm);
        pos += 60000 / bpm * 4;
    }
    return pos;
}

// Music without a length cannot report a useful position, so the section's start stands in and the
// time still follows section moves. With no music at all the time is 0.
double ChartingState::editorTime() const {
    const auto& music = FlxG::sound.music;
    if (!music) return 0;
    return music->length() > 0 ? music->time() : sectionStartTime();
}

// Counts steps from the last tempo change instead of from zero, because earlier steps may have had
// another duration. Taking the last match relies on the map being in time order.
int ChartingState::recalculateSteps(double timeOffset) {
    BPMChangeEvent last{0, 0, 0};
    double t = editorTime();
    for (const auto& change : Conductor::bpmChangeMap)
        if (t > change.songTime) last = change;
    // For a change at 4800 ms and step 48, a time of 5050 and steps of 100 ms, this gives 48 + 2 =
    // 50. The tempo in force must already be set in the Conductor, and updateBeat follows once the
    // step is known.
    curStep = wrapAdd(last.stepTime, floorInt((t - last.songTime + timeOffset) / Conductor::stepCrochet));
    updateBeat();
    return curStep;
}

void ChartingState::updateZoom() {
    // Each level doubles the zoom: 1 gives 1, 2 gives 2 and 3 gives 4. Zero and below all give
    // 0.5.
    curZoom = zoomMult <= 0 ? 0.5 : std::pow(2.0, zoomMult - 1);
    if (zoomTxt) zoomTxt->setText("Zoom: " + floatToString(curZoom) + "x");
    // The background's height depends on the zoom, so the layer is rebuilt rather than scaled.
    reloadGridLayer();
}

void ChartingState::reloadGridLayer() {
    // This destroys the old background that gridBG still points to, so gridBG is replaced before
    // its size is read again.
    emptyGroup(*gridLayer);
    int height = static_cast<int>(GRID_SIZE * 32 * curZoom);
    // Nine columns: one for events and eight lanes. The 32 rows cover the current section and the
    // next one.
    gridBG = FlxGridOverlay::create(GRID_SIZE, GRID_SIZE, GRID_SIZE * 9, height);
    gridLayer->add(gridBG);
    // The lower half, where the next section is drawn, is darkened to set it apart from the part
    // being edited.
    auto dim = std::make_shared<FlxSprite>(0, gridBG->height / 2);
    dim->makeGraphic(GRID_SIZE * 9, static_cast<int>(gridBG->height / 2), FlxColor::BLACK);
    dim->setAlpha(0.4);
    gridLayer->add(dim);
    // The line between the two sides. With cells of 40 and the grid at x 0 it stands at 360 - 160
    // = 200, the left edge of lane 4.
    auto sides = std::make_shared<FlxSprite>(gridBG->x + gridBG->width - GRID_SIZE * 4, 0);
    sides->makeGraphic(2, static_cast<int>(gridBG->height), FlxColor::BLACK);
    gridLayer->add(sides);
    // The line between the event column and lane 0.
    auto events = std::make_shared<FlxSprite>(gridBG->x + GRID_SIZE, 0);
    events->makeGraphic(2, static_cast<int>(gridBG->height), FlxColor::BLACK);
    gridLayer->add(events);
    // Notes are placed from the background's height, so they are drawn again after it changes.
    updateGrid();
}

// Builds the sprite for one chart entry, placed in the current section's half of the grid or in
// the next one's. It does not set mustPress; updateGrid does that for the current section.
std::shared_ptr<Note> ChartingState::setupNoteData(const Dynamic& entry, bool inNextSection) {
    int lane = entry.at(1).asInt();
    double time = entry.at(0).asFloat();
    // A time that is not finite would spread into the sprite's position, so it is drawn as 0. The
    // chart entry itself is not changed.
    if (!std::isfinite(time)) time = 0;
    // In C++ the remainder keeps the sign, so lane 6 gives 2 while the event lane -1 stays -1.
    // updateGrid and findEntry recognise events by that negative value.
    auto note = std::make_shared<Note>(time, lane % 4, nullptr, false, true);
    if (lane < 0) {
        note->loadGraphic(Paths::image("eventArrow"));
        note->eventName = entry.at(2).toString();
        note->eventVal1 = entry.at(3).toString();
        note->eventVal2 = entry.at(4).toString();
    } else {
        double sustain = entry.at(2).asFloat();
        // With a length of 0 updateGrid draws no tail.
        note->sustainLength = std::isfinite(sustain) ? sustain : 0;
        note->set_noteType(entry.at(3).asInt());
    }
    note->setGraphicSize(GRID_SIZE, GRID_SIZE);
    note->updateHitbox();
    // The extra cell makes room for the event column: lane -1 lands at x 0, lane 0 at 40 and lane
    // 5 at 240.
    note->x = std::floor(static_cast<double>(lane) * GRID_SIZE) + GRID_SIZE;
    Dynamic current = sectionAt(curSection);
    // Lanes are relative to mustHitSection. When the next section has the other value, its notes
    // move four columns so that a side keeps its columns across both halves: lane 1 goes from x 80
    // to 240, lane 5 from 240 to 80. Events stay in their column.
    if (inNextSection && lane >= 0 &&
        current.get("mustHitSection").asBool() != sectionAt(curSection + 1).get("mustHitSection").asBool())
        note->x += lane > 3 ? -GRID_SIZE * 4 : GRID_SIZE * 4;
    // A section of no steps would wrap by zero; such a section is drawn as sixteen steps.
    int length = current.get("lengthInSteps").asInt();
    if (length <= 0) length = 16;
    // Wraps the time so that an entry beyond the section's end still shows inside it. In a section
    // of 1600 ms, an entry 1700 ms after the start is drawn at 100 ms.
    double inSection =
        std::fmod(time - sectionStartTime(inNextSection ? 1 : 0), length * Conductor::stepCrochet);
    // The next section starts sixteen rows lower, 640 pixels at zoom 1.
    note->y = std::floor(getYfromStrum(inSection, false)) + (inNextSection ? curZoom * GRID_SIZE * 16 : 0);
    return note;
}

// Draws a sustain's tail from the middle of its note. The length uses the same scale as note
// positions, so the tail spans the steps it lasts.
std::shared_ptr<FlxSprite> ChartingState::setupSusNote(const Note& note) {
    // With zoom 1, a half height of 640 and steps of 100 ms, a sustain of 400 ms gives 160 + 40 -
    // 20 = 180 pixels.
    double h = std::floor(
        FlxMath::remapToRange(note.sustainLength, 0, 16 * Conductor::stepCrochet, 0, halfGridHeight()) +
        GRID_SIZE * curZoom - GRID_SIZE / 2.0);
    double shortest = static_cast<int>(GRID_SIZE / 2.0 + GRID_SIZE * curZoom / 2);
    // The negated test also replaces NaN with the shortest length, which is 40 pixels at zoom 1.
    if (!(h >= shortest)) h = shortest;
    if (h < 1) h = 1;
    // Half a cell less 4 centres the tail, which is 8 pixels wide, under the note.
    auto tail = std::make_shared<FlxSprite>(note.x + GRID_SIZE / 2.0 - 4, note.y + GRID_SIZE / 2.0);
    tail->makeGraphic(8, static_cast<int>(h));
    return tail;
}

// Sets the Conductor to the tempo in force in the current section. Step time depends on it, so
// this has to run before anything converts between time and grid position.
void ChartingState::applySectionTempo() {
    double bpm = 0;
    if (sectionTempo(sectionAt(curSection), bpm)) {
        Conductor::changeBPM(bpm);
        trace("BPM of this section:");
    } else {
        // Without a change of its own, the section inherits the last usable change before it, or
        // the song's tempo if there is none.
        bpm = songTempo(_song);
        for (int i = 0; i < curSection; ++i)
            sectionTempo(sectionAt(i), bpm);
        Conductor::changeBPM(bpm);
    }
}

// Rebuilds the sprites of both visible sections from the chart. Sprites held from before are
// destroyed, while curSelectedNote refers to the chart entry and so survives. Call it after any
// edit that alters what the grid shows.
void ChartingState::updateGrid() {
    emptyGroup(*curRenderedNotes);
    emptyGroup(*curRenderedSustains);
    emptyGroup(*curRenderedNoteType);
    emptyGroup(*nextRenderedNotes);
    emptyGroup(*nextRenderedSustains);

    // Positions below are computed from the step time, so the section's tempo has to be set first.
    applySectionTempo();
    Dynamic section = sectionAt(curSection);
    const bool mustHit = section.get("mustHitSection").asBool();
    Dynamic entries = section.get("sectionNotes");
    for (size_t i = 0; i < entries.size(); ++i) {
        Dynamic e = entries.at(i);
        if (!e.isArray()) {
            traceLimited("section ", curSection, " holds an entry that is not a list: ", e.toString());
            continue;
        }
        auto note = setupNoteData(e, false);
        curRenderedNotes->add(note);
        if (note->sustainLength > 0) curRenderedSustains->add(setupSusNote(*note));
        // Events get their name and values as a label, then skip the mustPress rule below, since
        // they belong to neither side.
        if (note->noteData < 0) {
            auto label = std::make_shared<AttachedFlxText>(0, 0, 400,
                                                           "Event: " + note->eventName +
                                                               "\nValue 1: " + note->eventVal1 +
                                                               "\nValue 2: " + note->eventVal2,
                                                           16);
            label->setFormat(Paths::font("vcr.ttf"), 16, FlxColor::WHITE, FlxTextAlign::RIGHT,
                             FlxTextBorderStyle::OUTLINE, FlxColor::BLACK);
            label->borderSize = 1;
            label->xAdd = -410;
            label->yAdd = -5;
            label->sprTracker = note;
            curRenderedNoteType->add(label);
            continue;
        }
        // Plain notes, type 0, carry no label. Other types show the number stored in the chart.
        if (note->noteType() != 0 && !e.at(3).isNull()) {
            auto label = std::make_shared<AttachedFlxText>(0, 0, 100, e.at(3).toString(), 24);
            label->setFormat(Paths::font("vcr.ttf"), 24, FlxColor::WHITE, FlxTextAlign::CENTER,
                             FlxTextBorderStyle::OUTLINE, FlxColor::BLACK);
            label->borderSize = 1;
            label->xAdd = -32;
            label->yAdd = 6;
            label->sprTracker = note;
            curRenderedNoteType->add(label);
        }
        // Lanes 0 to 3 belong to the side named by mustHitSection and higher ones to the other.
        // findEntry reverses this to get the lane back, so a change here has to be made there as
        // well.
        note->mustPress = e.at(1).asInt() > 3 ? !mustHit : mustHit;
    }

    // The size is cast before 1 is subtracted. For an empty list this gives -1 and the block is
    // skipped, where unsigned arithmetic would wrap to a huge number.
    if (curSection < static_cast<int>(_song.get("notes").size()) - 1) {
        Dynamic next = sectionAt(curSection + 1).get("sectionNotes");
        for (size_t i = 0; i < next.size(); ++i) {
            Dynamic e = next.at(i);
            if (!e.isArray()) continue;
            // These sprites go into groups of their own, which clickRenderedNotes does not search,
            // so the next section is visible but cannot be clicked there.
            auto note = setupNoteData(e, true);
            note->setAlpha(0.6);
            nextRenderedNotes->add(note);
            if (note->sustainLength > 0) nextRenderedSustains->add(setupSusNote(*note));
        }
    }
}

void ChartingState::changeSection(int section, bool moveMusic) {
    trace("changing section", section);
    // A missing section leads to a call with the default arguments instead. Section 0 is accepted
    // even when the chart has no sections, so an empty chart can still be shown.
    if (!sectionAt(section).isRecord() && section != 0) {
        changeSection();
        return;
    }
    curSection = section;
    // The redraw below replaces the sprites before anything draws them; only the tempo is needed here.
    applySectionTempo();
    if (moveMusic) {
        if (auto& music = FlxG::sound.music) {
            music->pause();
            music->setTime(sectionStartTime());
            if (vocals) {
                vocals->pause();
                // The voices take the position the music reports, not the computed one, so both
                // tracks stay together even if the seek landed slightly elsewhere.
                vocals->setTime(music->time());
            }
        }
        // The step count is derived from the music's time and the tempo, so it is updated after
        // both are set.
        updateCurStep();
    }
    updateGrid();
    updateSectionUI();
}

// Pauses and returns to the start of the current section, or of the whole song when toSongStart is
// set.
void ChartingState::resetSection(bool toSongStart) {
    applySectionTempo();
    auto& music = FlxG::sound.music;
    if (music) {
        music->pause();
        music->setTime(sectionStartTime());
    }
    if (toSongStart) {
        if (music) music->setTime(0);
        curSection = 0;
    }
    // Done after both possible seeks, so the voices copy the final position.
    if (vocals && music) {
        vocals->pause();
        vocals->setTime(music->time());
    }
    updateCurStep();
    updateGrid();
    updateSectionUI();
}

void reflectChartingState() {
    static bool done = false;
    // Registration happens once; later calls return without adding the class again.
    if (done) return;
    done = true;
    ClassBuilder<ChartingState>::create<MusicBeatState>("ChartingState")
        .staticField("GRID_SIZE", &ChartingState::GRID_SIZE)
        .staticField("curSection", &ChartingState::curSection)
        .staticField("lastSong", &ChartingState::lastSong)
        .staticField("noteTypeList", &ChartingState::noteTypeList);
}
