#pragma once
// The chart editor. It edits PlayState::SONG in place (`_song` is that very record) and shows it as a grid:
// an event column and eight lane columns, one row per step, the current section in the upper half and the
// next one, dimmed, in the lower half.
//
// This header holds the whole screen's state. The model half lives in three files: ChartGrid.cpp (the
// tables, grid sprites, time <-> grid maths, section timing, zoom, section moves and the redraw),
// ChartEditing.cpp (adding, selecting and deleting entries, sustains, sections and the section tools) and
// ChartFiles.cpp (the chart, events and autosave writers and the three loaders), plus the refreshes that
// copy the model into the panels' widgets (ChartPanelsRefresh.cpp). Every operation works without a
// window and with any widget still null. The screen builds on it: ChartingState.cpp (set-up, frame loop,
// leaving for play), ChartAudio.cpp (instrumental, voices, metronome) and ChartPanels.cpp (the five tabs).
//
// The chart is a Dynamic record as read from its file: members keep their order and unknown members stay.
// An entry is an array: a note [time ms, lane 0-7, sustain ms, note type], an event [time ms, -1, name,
// value 1, value 2]; `curSelectedNote` is the entry itself (the same array the section holds), so edits
// through it change the chart. Lanes 0-3 are always the left four columns and belong to the side the
// section's mustHitSection names; lanes 4-7 are the right four and the other side.
//
// Timing that differs from gameplay on purpose: sectionStartTime counts every section as four beats
// whatever its lengthInSteps, and recalculateSteps reads the instrumental's time without the note offset.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/MusicBeatState.h"
#include "editors/EditorNotice.h"
#include "editors/FlxUIDropDownMenuCustom.h"
#include "gameplay/Note.h"
#include "platform/display/FlxGroup.h"
#include "platform/display/FlxObject.h"
#include "platform/display/FlxSprite.h"
#include "platform/text/FlxText.h"
#include "platform/ui/FileReference.h"
#include "platform/ui/FlxUICheckBox.h"
#include "platform/ui/FlxUIInputText.h"
#include "platform/ui/FlxUINumericStepper.h"
#include "platform/ui/FlxUITabMenu.h"
#include "platform/util/Dynamic.h"
#include "sprites/AttachedFlxText.h"

class HealthIcon;
class FlxSound;

class ChartingState : public MusicBeatState {
public:
    const char* className() const override { return "ChartingState"; }
    FLX_RECREATE(ChartingState)

    // --- The screen: set-up, frame loop and audio (ChartingState.cpp) ---
    void create() override;
    void update(double elapsed) override;
    // Reloads the voices and restarts the instrumental at the current section's start.
    void loadSong();
    void generateSong();
    // What the instrumental's completion runs: back to the start, paused, section 0 shown.
    void onInstrumentalEnd();
    // ENTER: the edited chart goes to a new gameplay screen.
    void leaveForPlay();
    // Whether the pointer is over the current section's half of the grid.
    bool overCurrentSection() const;

    // --- Tables and statics (they outlive the screen) ---
    static int GRID_SIZE;                                      // 40: one cell; Note sizes editor notes to it
    static int curSection;                                     // the section being edited
    static std::string lastSong;                               // the song folder of the previous visit
    static std::vector<std::string> noteTypeList;              // index = note type
    static std::vector<std::array<std::string, 2>> eventStuff; // [name, description], drop-down order

    // --- Fields with defaults ---
    int CAM_OFFSET = 360;
    int gridMult = 2;   // the grid sprite is this many sections tall
    double curZoom = 1; // 0.5, 1, 2, 4 or 8
    int zoomMult = 1;   // 0..4, curZoom follows it
    double tempBpm = 0;
    int sectionToCopy = 0;
    int currentType = 0; // note type of new notes
    double lastConductorPos = 0;
    double colorSine = 0;
    std::vector<std::shared_ptr<FlxUIInputText>> blockPressWhileTypingOn;
    std::vector<std::shared_ptr<FlxUIDropDownMenuCustom>> blockPressWhileScrolling;

    // --- The model ---
    Dynamic _song;
    Dynamic curSelectedNote; // the selected entry (shared with its section), or null

    // --- Grid and sprites ---
    std::shared_ptr<FlxSprite> gridBG;
    std::shared_ptr<FlxTypedGroup<FlxSprite>> gridLayer = std::make_shared<FlxTypedGroup<FlxSprite>>();
    std::shared_ptr<FlxTypedGroup<Note>> curRenderedNotes = std::make_shared<FlxTypedGroup<Note>>();
    std::shared_ptr<FlxTypedGroup<FlxSprite>> curRenderedSustains =
        std::make_shared<FlxTypedGroup<FlxSprite>>();
    std::shared_ptr<FlxTypedGroup<AttachedFlxText>> curRenderedNoteType =
        std::make_shared<FlxTypedGroup<AttachedFlxText>>();
    std::shared_ptr<FlxTypedGroup<Note>> nextRenderedNotes = std::make_shared<FlxTypedGroup<Note>>();
    std::shared_ptr<FlxTypedGroup<FlxSprite>> nextRenderedSustains =
        std::make_shared<FlxTypedGroup<FlxSprite>>();
    std::shared_ptr<FlxSprite> dummyArrow; // the cell under the mouse; addNote places at its y
    std::shared_ptr<FlxSprite> strumLine;
    std::shared_ptr<FlxObject> camPos;
    std::shared_ptr<FlxText> bpmTxt;
    std::shared_ptr<FlxText> zoomTxt;
    std::shared_ptr<FlxUITabMenu> UI_box;
    std::shared_ptr<HealthIcon> leftIcon, rightIcon;
    std::shared_ptr<FlxSound> vocals;
    std::string currentSongName;
    std::shared_ptr<FileReference> _file; // while a save dialog is open
    std::shared_ptr<EditorNotice> notice; // made by the first failure it reports

    // --- Panel widgets (built by the panels; null until then) ---
    std::shared_ptr<FlxUIInputText> UI_songTitle;
    std::shared_ptr<FlxUINumericStepper> stepperLength, stepperSectionBPM;
    std::shared_ptr<FlxUICheckBox> check_mustHitSection, check_altAnim, check_changeBPM;
    std::shared_ptr<FlxUINumericStepper> stepperSusLength;
    std::shared_ptr<FlxUIInputText> strumTimeInputText;
    std::shared_ptr<FlxUIDropDownMenuCustom> noteTypeDropDown;
    std::shared_ptr<FlxUIDropDownMenuCustom> eventDropDown;
    std::shared_ptr<FlxText> descText;
    std::shared_ptr<FlxUIInputText> value1InputText, value2InputText;
    std::shared_ptr<FlxUIInputText> noteSkinInputText, noteSplashesInputText;
    std::shared_ptr<FlxUICheckBox> metronome;
    std::shared_ptr<FlxUINumericStepper> metronomeStepper, metronomeOffsetStepper;
    std::shared_ptr<FlxUINumericStepper> instVolume, voicesVolume;
    std::shared_ptr<FlxUICheckBox> check_mute_inst, playSoundBf, playSoundDad;

    // The chart made when PlayState::SONG is null.
    static Dynamic fallbackSong();
    // The section record the editor appends (members in the order the files keep).
    static Dynamic newSection(int lengthInSteps, const Dynamic& bpm);

    // --- Grid, timing and drawing ---
    // Rebuilds the grid sprites for curZoom, then redraws.
    void reloadGridLayer();
    // Sets the tempo of the current section and redraws the current and the next section.
    void updateGrid();
    std::shared_ptr<Note> setupNoteData(const Dynamic& entry, bool inNextSection);
    std::shared_ptr<FlxSprite> setupSusNote(const Note& note);
    // Time in a section for a grid y, and back. With withZoom the zoom applies once more (the frame loop
    // divides by curZoom before calling the zoomed form); notes use the unzoomed form.
    double getStrumTime(double y, bool withZoom = true) const;
    double getYfromStrum(double strumTime, bool withZoom = true) const;
    // The start of section curSection + sectionOffset in ms.
    double sectionStartTime(int sectionOffset = 0) const;
    // curStep from the instrumental's time and the tempo changes (also returned).
    int recalculateSteps(double timeOffset = 0);
    // The instrumental's time. A song without one plays a silent stand-in of no length, whose time cannot
    // move: the editor then stands at the current section's start, with no end to go back from.
    double editorTime() const;
    void updateZoom();
    // A section that does not exist leads to section 0.
    void changeSection(int section = 0, bool moveMusic = true);
    void resetSection(bool toSongStart = false);
    // The grid height of one section at the current zoom.
    double halfGridHeight() const;

    // --- Editing ---
    // A note or event at the cell marked by dummyArrow and the mouse's x (CONTROL adds the mirrored note).
    void addNote();
    // The same for a given time and lane, as a click there would (tests and tools).
    void addNoteAt(double strumTime, int lane, bool mirror);
    // CONTROL held selects the clicked entry, else deletes it. Walks the current section's sprites and acts
    // on the first one under the mouse (the redraw after it replaces the sprites).
    void clickRenderedNotes();
    void selectNote(const Note& note);
    void deleteNote(const Note& note);
    void changeNoteSustain(double delta);
    void addSection(int lengthInSteps = 16);
    void copySection();
    void pasteSection();
    void clearSection();
    void swapSection();
    // Copies the entries of the section `count` sections before the current one.
    void copyLastSection(int count);
    void clearEvents();
    void clearNotes();

    // --- Files ---
    void saveLevel();
    void saveEvents();
    void autosaveSong();
    // Loaders: on success they replace PlayState::SONG and restart the screen; on any failure they trace,
    // say so on screen and keep the current chart.
    bool loadJson(const std::string& song);
    bool loadAutosave();
    bool loadEvents();
    void onSaveComplete(const Event& e);
    void onSaveCancel(const Event& e);
    void onSaveError(const Event& e);
    void loadLevel();
    // A short red notice beside the tab box (an empty text only makes it, hidden).
    void showNotice(const std::string& text);

    // The texts the writers produce, for the writers and for tests.
    static std::string chartFileText(const Dynamic& song);
    static Dynamic eventsSong(const Dynamic& song);
    static std::string autosaveText(const Dynamic& song);

    // --- The five panels and their widget events (ChartPanels.cpp) ---
    void addSongUI();
    void addSectionUI();
    void addNoteUI();
    void addEventsUI();
    void addChartingUI();
    void getEvent(const std::string& id, FlxBasic* sender, const Dynamic& data,
                  const std::vector<Dynamic>& params) override;

    // --- Refreshes of the panels from the model ---
    void updateSectionUI();
    void updateNoteUI();
    void updateHeads();
    // The health-icon name in a character's file ("mods/" first, then "assets/", then the default's).
    static std::string loadHealthIconFromCharacter(const std::string& character);

    // The section record at index i (null when absent or not a record).
    Dynamic sectionAt(int i) const;
    // The current section's entries, made an empty list when the section has none.
    Dynamic currentNotes() const;

private:
    std::map<std::string, std::string> headIcons_; // health icons by character name, read once

    // --- Frame-loop steps (ChartingState.cpp, ChartAudio.cpp) ---
    void followInstrumental(); // bounds check, then the clock from the instrumental
    void placeStrumLine();
    void shortcuts();
    void passNotes(double elapsed); // fading, pulsing and the hit sounds of crossed notes
    void tickMetronome();
    // The tempo of the current section into the clock, as a redraw sets it.
    void applySectionTempo();
    // Read once at set-up so the frame only copies them.
    std::vector<int> muteKeys_, volumeDownKeys_, volumeUpKeys_;
    std::array<std::array<std::string, 4>, 2> hitSoundIds_; // [Charting_, GF_][lane]
    std::string metronomeId_;
    std::string bpmText_;     // reused so the read-out does not allocate each frame
    std::string copiedTitle_; // the song-name field as last copied into the chart
    bool titleCopied_ = false;

    void openSaveDialog(const std::string& text, const std::string& name);
    // The entry a sprite shows in the current section, or null.
    Dynamic findEntry(const Note& note, bool requireMoreThanTwo) const;
};

// Registers ChartingState's statics for by-name access; part of the editors' start-up list.
void reflectChartingState();
