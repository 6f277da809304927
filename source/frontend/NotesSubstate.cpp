/*
 * Runs the note-colour page in two modes, told apart by changingNote: picking a lane and value,
 * and editing the picked one. The constructor first brings ClientPrefs::arrowHSV to four lanes of
 * three values, because the rest of the code indexes it without checks. Edits go through
 * updateValue or resetValue, which keep the stored number, the lane's shader and the number on
 * screen in step. changeSelection and changeType load curValue from the table before they call
 * updateValue, so a value left from another slot is not written over the new one. update also
 * slides the notes and places the numbers relative to them.
 */
#include "frontend/NotesSubstate.h"

#include <string>

#include "core/ClientPrefs.h"
#include "core/Controls.h"
#include "core/CoolUtil.h"
#include "core/Paths.h"
#include "platform/app/FlxG.h"
#include "platform/display/FlxSprite.h"
#include "platform/reflect/Builder.h"
#include "platform/sound/SoundFrontEnd.h"
#include "platform/util/Numbers.h"
#include "sprites/Alphabet.h"
#include "sprites/ColorSwap.h"

int NotesSubstate::curSelected = 0;
int NotesSubstate::typeSelected = 0;

namespace {

// Indexed by lane. The trailing 0 limits the match to frame names in which a 0 directly follows
// the colour.
const char* const NOTE_PREFIXES[4] = {"purple0", "blue0", "green0", "red0"};

void scrollSound() {
    FlxG::sound.play(Paths::sound("scrollMenu"));
}

// One step past either end comes round to the other; a value a script left far outside comes back inside.
int wrap(int v, int n) {
    // % keeps the sign of its left side in C++, hence the added n: wrap(-1, 4) gives -1, then 3,
    // then 3.
    return ((v % n) + n) % n;
}

} // namespace

NotesSubstate::NotesSubstate() {
    // Scripts can reshape the table; the page reads four lanes of three values.
    auto& hsv = ClientPrefs::arrowHSV;
    // hsv is a reference, so this reshapes the preferences themselves: surplus lanes and values
    // are cut off and missing values become 0.
    hsv.resize(4);
    for (auto& lane : hsv)
        lane.resize(3, 0);

    grpNotes = std::make_shared<FlxTypedGroup<FlxSprite>>();
    add(grpNotes);
    grpNumbers = std::make_shared<FlxTypedGroup<Alphabet>>();
    add(grpNumbers);

    for (int i = 0; i < 4; ++i) {
        double y = 165.0 * i + 35;
        for (int j = 0; j < 3; ++j) {
            // The x of 0 is provisional, as update sets it from the note's x on every pass. Adding
            // lane by lane gives the 3i + j order that the other methods index by.
            auto number = std::make_shared<Alphabet>(
                0, y, std::to_string(hsv[static_cast<size_t>(i)][static_cast<size_t>(j)]));
            grpNumbers->add(number);
        }

        auto note = std::make_shared<FlxSprite>(posX - 70, y);
        note->setFrames(Paths::getSparrowAtlas("NOTE_assets"));
        note->animation.addByPrefix("idle", NOTE_PREFIXES[i]);
        note->animation.play("idle");
        note->antialiasing = ClientPrefs::globalAntialiasing;
        grpNotes->add(note);

        auto swap = std::make_shared<ColorSwap>();
        note->shader = swap->shader;
        // Must come before applyShift, which finds the lane's swap by its index in shaderArray.
        shaderArray.push_back(swap);
        for (int j = 0; j < 3; ++j)
            applyShift(i, j, hsv[static_cast<size_t>(i)][static_cast<size_t>(j)]);
    }

    hsvText = std::make_shared<Alphabet>(0, 0, "Hue    Saturation  Brightness", false, false, 0, 0.65);
    add(hsvText);
    // Needs the notes, numbers, shaders and hsvText to exist already, since it touches all of
    // them. It also plays the scroll sound, so opening the page is heard.
    changeSelection(0);
}

// Turns the stored whole numbers into the fractions the shader setters are given: hue 180 becomes
// 0.5, saturation -50 becomes -0.5. A type other than 0 or 1 is taken as brightness.
void NotesSubstate::applyShift(int lane, int type, int value) {
    auto& swap = shaderArray[static_cast<size_t>(lane)];
    if (type == 0)
        swap->set_hue(value / 360.0);
    else if (type == 1)
        swap->set_saturation(value / 100.0);
    else
        swap->set_brightness(value / 100.0);
}

// Full alpha goes to the selected number alone; lane 2 with value 1, for example, is member 7.
void NotesSubstate::restyleNumbers() {
    for (int i = 0; i < grpNumbers->length(); ++i)
        grpNumbers->members[static_cast<size_t>(i)]->setAlpha(i == curSelected * 3 + typeSelected ? 1 : 0.6);
}

void NotesSubstate::changeSelection(int change) {
    curSelected = wrap(curSelected + change, 4);
    // Loaded before updateValue, which writes curValue into the slot now selected. With a change
    // of 0 that call stores the same number again, or the nearest limit if the table held one
    // outside the range.
    curValue = ClientPrefs::arrowHSV[static_cast<size_t>(curSelected)][static_cast<size_t>(typeSelected)];
    updateValue(0);
    restyleNumbers();
    for (int i = 0; i < grpNotes->length(); ++i) {
        auto& note = grpNotes->members[static_cast<size_t>(i)];
        bool selected = i == curSelected;
        note->setAlpha(selected ? 1 : 0.6);
        note->scale.set(selected ? 1.2 : 1, selected ? 1.2 : 1);
        if (selected) hsvText->setPosition(note->x + hsvTextOffsets[0], note->y - hsvTextOffsets[1]);
    }
    scrollSound();
}

// Moves between the three values of the same lane. Unlike changeSelection it plays no sound, and
// it leaves the notes alone because the lane stays the same.
void NotesSubstate::changeType(int change) {
    typeSelected = wrap(typeSelected + change, 3);
    curValue = ClientPrefs::arrowHSV[static_cast<size_t>(curSelected)][static_cast<size_t>(typeSelected)];
    updateValue(0);
    restyleNumbers();
}

void NotesSubstate::updateValue(double change) {
    curValue += change;
    int max = maxValue(typeSelected);
    // The rounded value is what gets tested, so a hue of 180.4 is kept and shown as 180, while
    // 180.6 rounds to 181 and is set back to 180.
    int rounded = roundInt(curValue);
    if (rounded < -max)
        curValue = -max;
    else if (rounded > max)
        curValue = max;
    // Rounded again because the clamp may have replaced curValue.
    rounded = roundInt(curValue);
    ClientPrefs::arrowHSV[static_cast<size_t>(curSelected)][static_cast<size_t>(typeSelected)] = rounded;
    applyShift(curSelected, typeSelected, rounded);
    grpNumbers->members[static_cast<size_t>(curSelected * 3 + typeSelected)]->changeText(
        std::to_string(rounded));
}

void NotesSubstate::resetValue(int selected, int type) {
    // Cleared along with the stored number, so an edit in progress goes on from 0 and not from the
    // old value.
    curValue = 0;
    ClientPrefs::arrowHSV[static_cast<size_t>(selected)][static_cast<size_t>(type)] = 0;
    applyShift(selected, type, 0);
    grpNumbers->members[static_cast<size_t>(selected * 3 + type)]->changeText("0");
}

void NotesSubstate::update(double elapsed) {
    auto c = controls();
    if (!c) {
        MusicBeatSubstate::update(elapsed);
        return;
    }
    if (changingNote) {
        // For the first half second of a hold only the initial press counts, as one step. Once
        // holdTime reaches 0.5 the branch below takes over, and releasing either key starts the
        // count again.
        if (holdTime < 0.5) {
            if (c->UI_LEFT_P()) {
                updateValue(-1);
                scrollSound();
            } else if (c->UI_RIGHT_P()) {
                updateValue(1);
                scrollSound();
            } else if (c->RESET()) {
                resetValue(curSelected, typeSelected);
                scrollSound();
            }
            if (c->UI_LEFT_R() || c->UI_RIGHT_R())
                holdTime = 0;
            else if (c->UI_LEFT() || c->UI_RIGHT())
                holdTime += elapsed;
        } else {
            // Units per second. Both speeds cross their whole range in four seconds: 360 / 90 for
            // hue, 200 / 50 for the others. At 60 frames a second hue gains 1.5 a frame, which is
            // why curValue keeps fractions.
            double speed = typeSelected == 0 ? 90 : 50;
            if (c->UI_LEFT())
                updateValue(-speed * elapsed);
            else if (c->UI_RIGHT())
                updateValue(speed * elapsed);
            // The run itself is silent; its one sound comes on release.
            if (c->UI_LEFT_R() || c->UI_RIGHT_R()) {
                scrollSound();
                holdTime = 0;
            }
        }
    } else {
        if (c->UI_UP_P()) {
            changeSelection(-1);
            scrollSound();
        }
        if (c->UI_DOWN_P()) {
            changeSelection(1);
            scrollSound();
        }
        if (c->UI_LEFT_P()) {
            changeType(-1);
            scrollSound();
        }
        if (c->UI_RIGHT_P()) {
            changeType(1);
            scrollSound();
        }
        // While picking, RESET clears all three values of the lane; while editing, it clears just
        // the edited one.
        if (c->RESET()) {
            for (int type = 0; type < 3; ++type)
                resetValue(curSelected, type);
            scrollSound();
        }
        // nextAccept starts at 5 and drops by one at the end of an update, so ACCEPT is ignored in
        // the first five.
        if (c->ACCEPT() && nextAccept <= 0) {
            scrollSound();
            changingNote = true;
            holdTime = 0;
            int editing = curSelected * 3 + typeSelected;
            for (int i = 0; i < grpNumbers->length(); ++i)
                grpNumbers->members[static_cast<size_t>(i)]->setAlpha(i == editing ? 1 : 0);
            for (int i = 0; i < grpNotes->length(); ++i)
                grpNotes->members[static_cast<size_t>(i)]->setAlpha(i == curSelected ? 1 : 0);
            // Returning here matters: the test further down ends an edit on ACCEPT and would see
            // this same press, closing the edit in the frame that opened it.
            MusicBeatSubstate::update(elapsed);
            return;
        }
    }

    // The share of the remaining distance covered this frame, 0.16 at 60 frames a second. The cap
    // at 1 makes a long frame land on the target instead of passing it.
    double f = CoolUtil::boundTo(elapsed * 9.6, 0, 1);
    for (int i = 0; i < grpNotes->length(); ++i) {
        auto& note = grpNotes->members[static_cast<size_t>(i)];
        double toX = posX - 70 + (i == curSelected ? 100 : 0);
        note->setX(note->x + (toX - note->x) * f);
        for (int j = 0; j < 3; ++j) {
            auto& number = grpNumbers->members[static_cast<size_t>(i * 3 + j)];
            // Shifts the number 15 pixels left per letter so that it stays roughly centred in its
            // column. With the note at 180, a two-letter number in column 1 goes to 180 + 265 +
            // 225 - 30 = 640.
            double x = note->x + 265 + 225 * j - 15 * static_cast<double>(number->lettersArray.size());
            if (ClientPrefs::arrowHSV[static_cast<size_t>(i)][static_cast<size_t>(j)] < 0) x -= 20;
            number->setX(x);
        }
        if (i == curSelected) hsvText->setPosition(note->x + hsvTextOffsets[0], note->y - hsvTextOffsets[1]);
    }

    if (c->BACK() || (changingNote && c->ACCEPT())) {
        // Brings back the alphas that editing set to 0 and reloads curValue from the stored whole
        // number. It must run before the fade to 0 below, which it would otherwise undo. BACK does
        // not revert an edit, as the values are already stored.
        changeSelection(0);
        if (!changingNote) {
            grpNumbers->forEachAlive([](const std::shared_ptr<Alphabet>& n) { n->setAlpha(0); });
            grpNotes->forEachAlive([](const std::shared_ptr<FlxSprite>& n) { n->setAlpha(0); });
            close();
            FlxG::sound.play(Paths::sound("cancelMenu"));
            return;
        }
        changingNote = false;
        FlxG::sound.play(Paths::sound("cancelMenu"));
    }

    if (nextAccept > 0) --nextAccept;
    MusicBeatSubstate::update(elapsed);
}

// Makes the fields and these four methods reachable by name; restyleNumbers and applyShift are
// left out.
void reflectNotesSubstate() {
    REFLECT_CLASS(NotesSubstate, "NotesSubstate", MusicBeatSubstate)
        .staticField("curSelected", &NotesSubstate::curSelected)
        .staticField("typeSelected", &NotesSubstate::typeSelected)
        .field("grpNotes", &NotesSubstate::grpNotes)
        .field("grpNumbers", &NotesSubstate::grpNumbers)
        .field("shaderArray", &NotesSubstate::shaderArray)
        .field("curValue", &NotesSubstate::curValue)
        .field("holdTime", &NotesSubstate::holdTime)
        .field("hsvText", &NotesSubstate::hsvText)
        .field("nextAccept", &NotesSubstate::nextAccept)
        .field("posX", &NotesSubstate::posX)
        .field("changingNote", &NotesSubstate::changingNote)
        .field("hsvTextOffsets", &NotesSubstate::hsvTextOffsets)
        .method("changeSelection", &NotesSubstate::changeSelection)
        .method("changeType", &NotesSubstate::changeType)
        .method("updateValue", &NotesSubstate::updateValue)
        .method("resetValue", &NotesSubstate::resetValue);
}
