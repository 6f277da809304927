/*
 * Builds the preferences rows and turns input on the selected one into changes of the ClientPrefs
 * statics. A row's text is its key: the same string picks the preference, the description, the
 * number format and the kind of control, so a renamed row must be renamed in each of those places.
 * The constructor gives a setting either a checkbox or a number text and records its row index in
 * a parallel list. After a change, reloadValues copies the preferences back onto those controls,
 * so the preferences stay the one source of the values shown.
 */
#include "frontend/PreferencesSubstate.h"

#include <algorithm>
#include <map>

#include "core/ClientPrefs.h"
#include "core/Controls.h"
#include "core/Main.h"
#include "core/Paths.h"
#include "frontend/CheckboxThingie.h"
#include "frontend/MenuSelection.h"
#include "platform/app/FlxG.h"
#include "platform/display/FlxGraphic.h"
#include "platform/reflect/Builder.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/text/FlxText.h"
#include "sprites/AttachedText.h"

// The position in this list is the row index used throughout, in curSelected, checkboxNumber and
// textNumber.
std::vector<std::string> PreferencesSubstate::options = {
    "GRAPHICS",   "Low Quality",      "Persistent Cached Data", "Framerate",    "GAMEPLAY",
    "Downscroll", "Middlescroll",     "Ghost Tapping",          "Note Delay",   "Note Splashes",
    "Hide HUD",   "Hide Song Length", "Flashing Lights",        "Camera Zooms", "FPS Counter",
};
std::vector<std::string> PreferencesSubstate::unselectableOptions = {"GRAPHICS", "GAMEPLAY"};
// Rows listed here get a number text and answer to LEFT and RIGHT; the other settings get a
// checkbox and answer to ACCEPT.
std::vector<std::string> PreferencesSubstate::noCheckbox = {"Framerate", "Note Delay"};
int PreferencesSubstate::curSelected = 0;

namespace {

bool listed(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// Maps a row's text to the address of its preference, so reading and toggling share one table.
// Headings and number rows give null, which both callers check.
bool* boolField(const std::string& row) {
    static const std::map<std::string, bool*> fields = {
        {"Low Quality", &ClientPrefs::lowQuality},
        {"Persistent Cached Data", &ClientPrefs::imagesPersist},
        {"Downscroll", &ClientPrefs::downScroll},
        {"Middlescroll", &ClientPrefs::middleScroll},
        {"Ghost Tapping", &ClientPrefs::ghostTapping},
        {"Note Splashes", &ClientPrefs::noteSplashes},
        {"Hide HUD", &ClientPrefs::hideHud},
        {"Hide Song Length", &ClientPrefs::hideTime},
        {"Flashing Lights", &ClientPrefs::flashing},
        {"Camera Zooms", &ClientPrefs::camZooms},
        {"FPS Counter", &ClientPrefs::showFPS},
    };
    auto it = fields.find(row);
    return it == fields.end() ? nullptr : it->second;
}

} // namespace

std::string PreferencesSubstate::description(const std::string& row) {
    static const std::map<std::string, std::string> texts = {
        {"Low Quality", "If checked, disables some background details,\ndecreases loading times and improves "
                        "performance."},
        {"Persistent Cached Data",
         "If checked, images loaded will stay in memory\nuntil the game is closed, "
         "this increases memory usage,\nbut basically makes reloading times instant."},
        {"Framerate", "Pretty self explanatory, isn't it?\nDefault value is 60."},
        {"Downscroll", "If checked, notes go Down instead of Up, simple enough."},
        {"Middlescroll", "If checked, hides Opponent's notes and your notes get centered."},
        {"Ghost Tapping",
         "If checked, you won't get misses from pressing keys\nwhile there are no notes able to "
         "be hit.\nPractically easy mode."},
        {"Note Delay", "Changes how late a note is spawned.\nUseful for preventing audio lag from wireless "
                       "earphones."},
        {"Note Splashes", "If unchecked, hitting \"Sick!\" notes won't show particles."},
        {"Hide HUD", "If checked, hides most HUD elements."},
        {"Hide Song Length", "If checked, the bar showing how much time is left\nwill be hidden."},
        {"Flashing Lights", "Uncheck this if you're sensitive to flashing lights!"},
        {"Camera Zooms", "If unchecked, the camera won't zoom in on a beat hit."},
        {"FPS Counter", "If unchecked, hides FPS Counter."},
    };
    auto it = texts.find(row);
    // Headings have no entry, so they give an empty text.
    return it == texts.end() ? "" : it->second;
}

bool PreferencesSubstate::checkValue(const std::string& row) {
    bool* field = boolField(row);
    return field && *field;
}

void PreferencesSubstate::toggle(const std::string& row) {
    bool* field = boolField(row);
    // A row without a Bool preference is left alone, and none of the effects below run.
    if (!field) return;
    *field = !*field;
    // These two settings have a live copy outside the preferences, which must be updated too or
    // the change would not show in this run. The counter may not exist, hence the null test.
    if (row == "FPS Counter" && Main::fpsVar) Main::fpsVar->visible = ClientPrefs::showFPS;
    if (row == "Persistent Cached Data") FlxGraphic::defaultPersist = ClientPrefs::imagesPersist;
}

PreferencesSubstate::PreferencesSubstate() {
    grpOptions = std::make_shared<FlxTypedGroup<Alphabet>>();
    add(grpOptions);
    grpTexts = std::make_shared<FlxTypedGroup<AttachedText>>();
    add(grpTexts);

    for (size_t i = 0; i < options.size(); ++i) {
        int index = static_cast<int>(i);
        // Decides both the row's layout and, further down, whether it gets a control at all.
        bool heading = unselectableCheck(index);
        auto row = std::make_shared<Alphabet>(0, 70.0 * index, options[i], false, false);
        row->isMenuItem = true;
        row->yMult = 90;
        row->targetY = index;
        if (heading) {
            row->screenCenter(FlxAxes::X);
            // Takes the x that centring has just produced, so this must come after screenCenter.
            row->forceX = row->x;
        } else {
            row->setX(row->x + 300);
            row->forceX = 300;
        }
        grpOptions->add(row);

        // Skipping here keeps headings out of checkboxNumber and textNumber, so a control's index
        // in its list is not its row index.
        if (heading) continue;
        if (listed(noCheckbox, options[i])) {
            // The "0" is a placeholder until reloadValues runs at the end of the constructor.
            auto number = std::make_shared<AttachedText>("0", row->width + 80);
            number->sprTracker = row;
            grpTexts->add(number);
            // Must stay paired with the add to grpTexts: entry i of textNumber is the row of
            // member i.
            textNumber.push_back(index);
        } else {
            auto box = std::make_shared<CheckboxThingie>(row->x - 105, row->y, false);
            // Created unchecked; reloadValues sets the real state. The box keeps only a weak link
            // to its row, which grpOptions owns.
            box->sprTracker = row;
            checkboxArray.push_back(box);
            checkboxNumber.push_back(index);
            add(box);
        }
    }

    descText = std::make_shared<FlxText>(50, 600, 1180, "", 32);
    descText->setFormat(Paths::font("vcr.ttf"), 32, FlxColor::WHITE, FlxTextAlign::CENTER,
                        FlxTextBorderStyle::OUTLINE, FlxColor::BLACK);
    descText->setScrollFactor(0, 0);
    descText->borderSize = 2.4;
    add(descText);

    // Selects the first row that is not a heading. With the list above, row 0 is a heading and row
    // 1, "Low Quality", is chosen.
    for (int i = 0; i < static_cast<int>(options.size()); ++i)
        if (!unselectableCheck(i)) {
            curSelected = i;
            break;
        }
    // Runs after descText, the rows and their controls are built, because it writes to all of
    // them.
    changeSelection(0);
    reloadValues();
}

bool PreferencesSubstate::unselectableCheck(int num) const {
    // Rows outside the list count as unselectable, which also protects the index below. A blank
    // row is treated like a heading.
    if (num < 0 || num >= static_cast<int>(options.size())) return true;
    const std::string& text = options[static_cast<size_t>(num)];
    return text.empty() || listed(unselectableOptions, text);
}

void PreferencesSubstate::changeSelection(int change) {
    int n = static_cast<int>(options.size());
    // Headings are stepped over in the direction of travel: down from 3 (Framerate) passes 4 and
    // stops at 5 (Downscroll); up from 1 passes 0 and wraps to 14 (FPS Counter).
    curSelected = stepSelection(curSelected, change, n, [this](int row) { return unselectableCheck(row); });

    descText->setText(description(options[static_cast<size_t>(curSelected)]));

    for (int i = 0; i < grpOptions->length(); ++i) {
        auto& row = grpOptions->members[static_cast<size_t>(i)];
        // Set for headings as well, before they are skipped, so that the whole list scrolls
        // together; only their alpha stays as it was.
        row->targetY = i - curSelected;
        if (unselectableCheck(i)) continue;
        double alpha = row->targetY == 0 ? 1 : 0.6;
        row->setAlpha(alpha);
        // Finds the row's checkbox by the row it tracks. Number rows match none and are handled by
        // the loop below.
        for (auto& box : checkboxArray)
            if (box->sprTracker.lock() == row) box->setAlpha(alpha);
    }
    for (size_t i = 0; i < grpTexts->members.size(); ++i)
        grpTexts->members[i]->setAlpha(textNumber[i] == curSelected ? 1 : 0.6);
}

// Goes from control to row through the parallel index lists, then reads the preference by the
// row's text. It changes no preference, so it can be called at any time after construction.
void PreferencesSubstate::reloadValues() {
    for (size_t i = 0; i < checkboxArray.size(); ++i)
        checkboxArray[i]->set_daValue(checkValue(options[static_cast<size_t>(checkboxNumber[i])]));
    for (size_t i = 0; i < grpTexts->members.size(); ++i) {
        auto& text = grpTexts->members[i];
        const std::string& row = options[static_cast<size_t>(textNumber[i])];
        std::string value;
        if (row == "Framerate")
            value = std::to_string(ClientPrefs::framerate);
        else if (row == "Note Delay")
            value = std::to_string(ClientPrefs::noteOffset) + "ms";
        // The text is detached from its row while changeText runs and then given the same tracker
        // back. Without the last step it would no longer follow the row.
        auto tracker = text->sprTracker;
        text->sprTracker.reset();
        text->changeText(value);
        text->sprTracker = tracker;
    }
}

// Handles moves first, then BACK, then the selected row's own input. Without controls only the
// base update runs, and nextAccept does not count down.
void PreferencesSubstate::update(double elapsed) {
    auto c = controls();
    if (!c) {
        MusicBeatSubstate::update(elapsed);
        return;
    }
    if (c->UI_UP_P()) changeSelection(-1);
    if (c->UI_DOWN_P()) changeSelection(1);

    if (c->BACK()) {
        grpOptions->forEachAlive([](const std::shared_ptr<Alphabet>& row) { row->setAlpha(0); });
        grpTexts->forEachAlive([](const std::shared_ptr<AttachedText>& text) { text->setAlpha(0); });
        for (auto& box : checkboxArray)
            box->setAlpha(0);
        descText->setAlpha(0);
        close();
        FlxG::sound.play(Paths::sound("cancelMenu"));
        // The options menu has saved on close: a change later in this frame would stay unsaved.
        return;
    }

    // Taken after the moves above, so input in the same frame applies to the newly selected row.
    const std::string& row = options[static_cast<size_t>(curSelected)];
    if (listed(noCheckbox, row)) {
        if (c->UI_LEFT() || c->UI_RIGHT()) {
            // LEFT wins when both keys are held.
            int step = c->UI_LEFT() ? -1 : 1;
            // The press itself makes one step, then nothing changes until the key has been held
            // for more than half a second. From there a step is made every frame, so the pace
            // follows the frame rate: about 60 a second at 60 frames.
            if (holdTime > 0.5 || c->UI_LEFT_P() || c->UI_RIGHT_P()) {
                if (row == "Framerate") {
                    ClientPrefs::framerate = std::clamp(ClientPrefs::framerate + step, 60, 240);
                    // Puts the new rate into effect while the key is still held, without waiting
                    // for the page to close.
                    ClientPrefs::applyFramerate();
                } else if (row == "Note Delay") {
                    // After a second and a half the delay moves by 2 a frame, as its range of 0 to
                    // 500 is longer than the frame rate's 60 to 240.
                    int by = holdTime > 1.5 ? step * 2 : step;
                    ClientPrefs::noteOffset = std::clamp(ClientPrefs::noteOffset + by, 0, 500);
                }
            }
            reloadValues();
            // holdTime is still 0 only in the first frame of a hold, so the sound plays once per
            // hold. The test must come before the addition below.
            if (holdTime <= 0) FlxG::sound.play(Paths::sound("scrollMenu"));
            holdTime += elapsed;
        } else {
            // Letting go of both keys makes the next press start with a single step and a sound
            // again.
            holdTime = 0;
        }
    } else if (c->ACCEPT() && nextAccept <= 0) {
        toggle(row);
        FlxG::sound.play(Paths::sound("scrollMenu"));
        // Needed because toggle changes the preference alone, not the checkbox.
        reloadValues();
    }

    // Counts down on number rows too, so ACCEPT is ignored for the first five full updates
    // whichever row is selected.
    if (nextAccept > 0) --nextAccept;
    MusicBeatSubstate::update(elapsed);
}

// Offers the lists, controls and three methods by name; the static helpers description, checkValue
// and toggle are not among them.
void reflectPreferencesSubstate() {
    REFLECT_CLASS(PreferencesSubstate, "PreferencesSubstate", MusicBeatSubstate)
        .staticField("options", &PreferencesSubstate::options)
        .staticField("unselectableOptions", &PreferencesSubstate::unselectableOptions)
        .staticField("noCheckbox", &PreferencesSubstate::noCheckbox)
        .staticField("curSelected", &PreferencesSubstate::curSelected)
        .field("grpOptions", &PreferencesSubstate::grpOptions)
        .field("checkboxArray", &PreferencesSubstate::checkboxArray)
        .field("checkboxNumber", &PreferencesSubstate::checkboxNumber)
        .field("grpTexts", &PreferencesSubstate::grpTexts)
        .field("textNumber", &PreferencesSubstate::textNumber)
        .field("descText", &PreferencesSubstate::descText)
        .field("nextAccept", &PreferencesSubstate::nextAccept)
        .field("holdTime", &PreferencesSubstate::holdTime)
        .method("changeSelection", &PreferencesSubstate::changeSelection)
        .method("reloadValues", &PreferencesSubstate::reloadValues)
        .method("unselectableCheck", &PreferencesSubstate::unselectableCheck);
}
