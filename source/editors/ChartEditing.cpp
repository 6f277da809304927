// Changing the chart's entries and sections: placing notes and events, selecting and deleting them by their
// sprites, sustains, new sections and the section tools. Each ends with a redraw.
#include <cmath>

#include "core/Conductor.h"
#include "editors/ChartingState.h"
#include "gameplay/Note.h"
#include "platform/app/FlxG.h"
#include "platform/input/KeyboardManager.h"
#include "platform/input/MouseManager.h"
#include "platform/util/Numbers.h"
#include "platform/util/StringForm.h"
#include "platform/util/Trace.h"

namespace {
// An entry's lane; an entry without one reads lane 0.
double laneOf(const Dynamic& e) {
    return e.at(1).asFloat();
}
// A whole number stays an Int, as the chart files write lanes.
Dynamic number(double v) {
    // The bound keeps the cast within int32 range. NaN fails the floor test and infinity fails the
    // bound, so both stay floating point: 4.0 is stored as 4, 2.5 as 2.5.
    if (std::floor(v) == v && std::fabs(v) < 2147483647.0) return Dynamic(static_cast<int32_t>(v));
    return Dynamic(v);
}
} // namespace

// The row gives a time within the section, so the section's start is added to get song time. The
// column left of lane 0 holds events: with GRID_SIZE 40, a mouse x of 130 gives lane 2 and an x of
// 0 gives lane -1.
void ChartingState::addNote() {
    double time = getStrumTime(dummyArrow ? dummyArrow->y : 0, false) + sectionStartTime();
    int lane = floorInt((FlxG::mouse.x - GRID_SIZE) / GRID_SIZE);
    addNoteAt(time, lane, FlxG::keys.pressed.CONTROL);
}

// The lane's sign decides the entry's shape. An event is {time, lane, name, value 1, value 2}, a
// note is {time, lane, sustain, type}. Other methods read these fields by index, so the order must
// stay.
void ChartingState::addNoteAt(double time, int lane, bool mirror) {
    Dynamic notes = currentNotes();
    if (!notes.isArray()) {
        trace("section ", curSection, " is missing from the chart; nothing added");
        return;
    }
    if (lane < 0) {
        // The drop-down's id is a row number of eventStuff. A text that is no number, a negative
        // row or one past the end falls back to row 0.
        auto row = eventDropDown ? parseInt(eventDropDown->selectedId()) : std::optional<int32_t>(0);
        size_t i =
            row && *row >= 0 && static_cast<size_t>(*row) < eventStuff.size() ? static_cast<size_t>(*row) : 0;
        notes.push(Dynamic::array({time, lane, eventStuff[i][0], value1InputText ? value1InputText->text : "",
                                   value2InputText ? value2InputText->text : ""}));
    } else {
        notes.push(Dynamic::array({time, lane, 0, currentType}));
    }
    // Later edits write through curSelectedNote and are not stored back, so it takes the entry
    // from the list itself. It is read before the mirrored note is pushed, which keeps the clicked
    // lane selected.
    curSelectedNote = notes.at(notes.size() - 1);
    // The mirrored note goes to the same column on the other side: lane 1 gives 5, lane 6 gives (6
    // + 4) % 8 = 2. Events have no other side.
    if (mirror && lane >= 0) notes.push(Dynamic::array({time, (lane + 4) % 8, 0, currentType}));
    trace(lane, ", ", time, ", ", curSection);
    if (strumTimeInputText) strumTimeInputText->text = curSelectedNote.at(0).toString();
    updateGrid();
    updateNoteUI();
    autosaveSong();
}

// Finds the chart entry a sprite was drawn from, by exact time and lane. When two entries share
// both, the first one is returned; without a match the result is null.
Dynamic ChartingState::findEntry(const Note& note, bool requireMoreThanTwo) const {
    Dynamic section = sectionAt(curSection);
    double lane = note.noteData;
    // The sprite holds only the lane within its side, so the side is recovered from mustPress,
    // reversing the rule in updateGrid. An entry in lane 6 has noteData 2 and a mustPress that
    // differs from the section's flag, and 2 + 4 gives 6 again. Events keep their negative lane.
    if (note.noteData >= 0 && note.mustPress != section.get("mustHitSection").asBool()) lane += 4;
    Dynamic notes = section.get("sectionNotes");
    for (size_t i = 0; i < notes.size(); ++i) {
        Dynamic e = notes.at(i);
        if (!e.isArray() || (requireMoreThanTwo && e.size() <= 2)) continue;
        if (e.at(0).asFloat() == note.strumTime && laneOf(e) == lane) return e;
    }
    return nullptr;
}

void ChartingState::selectNote(const Note& note) {
    // The sustain sits at index 2, so an entry that ends before it cannot become the selection. If
    // nothing matches, the former selection stays.
    Dynamic e = findEntry(note, true);
    if (!e.isNull()) curSelectedNote = e;
    updateGrid();
    updateNoteUI();
}

void ChartingState::deleteNote(const Note& note) {
    Dynamic e = findEntry(note, false);
    if (!e.isNull()) {
        // The selection is dropped along with its entry; otherwise later sustain or type edits
        // would go to a list that is no longer in the chart.
        if (curSelectedNote.equals(e)) curSelectedNote = nullptr;
        Dynamic notes = sectionAt(curSection).get("sectionNotes");
        for (size_t i = 0; i < notes.size(); ++i)
            if (notes.at(i).equals(e)) {
                // Removal shifts the later entries down, so the loop stops at once. Only the first
                // match goes.
                notes.arrayPtr()->removeAt(i);
                break;
            }
    }
    updateGrid();
}

void ChartingState::clickRenderedNotes() {
    // Selecting and deleting both end in updateGrid, which destroys the sprites and clears this
    // group. The copy keeps the loop and the note passed by reference valid meanwhile.
    auto snapshot = curRenderedNotes->members;
    for (auto& note : snapshot) {
        if (!note || !note->exists || !note->alive || !FlxUIPointer::overlaps(*note)) continue;
        if (FlxG::keys.pressed.CONTROL) {
            selectNote(*note);
        } else {
            trace("tryin to delete note...");
            deleteNote(*note);
        }
        // One click acts on one note, even where several overlap under the pointer.
        return;
    }
}

void ChartingState::changeNoteSustain(double delta) {
    // An event has its name at index 2, and the number test keeps that from being overwritten by a
    // length.
    if (!curSelectedNote.isNull() && curSelectedNote.size() > 2 && curSelectedNote.at(2).isNumber()) {
        double v = curSelectedNote.at(2).asFloat() + delta;
        // Shortening stops at zero: a sustain of 100 with a delta of -150 becomes 0.
        curSelectedNote.setAt(2, number(std::max(0.0, v)));
    }
    updateNoteUI();
    updateGrid();
}

void ChartingState::addSection(int lengthInSteps) {
    Dynamic notes = _song.get("notes");
    if (!notes.isArray()) {
        trace("the chart had no section list (", notes.toString(), "); it gets one");
        notes = Dynamic::array();
        // The new list has to be put into the song, or the section pushed below would not be part
        // of the chart.
        _song.set("notes", notes);
    }
    notes.push(newSection(lengthInSteps, _song.get("bpm")));
}

void ChartingState::copySection() {
    // Only the index is kept. pasteSection reads the entries when it runs, so edits made after the
    // copy are pasted too.
    sectionToCopy = curSection;
}

void ChartingState::pasteSection() {
    Dynamic from = sectionAt(sectionToCopy);
    Dynamic to = currentNotes();
    if (!from.isRecord() || !to.isArray()) {
        trace("no section ", sectionToCopy, " to paste into section ", curSection);
        return;
    }
    // The distance is counted in sections of the source's length at the present step time. With
    // steps of 100 ms and 16 steps, pasting section 2 into section 5 shifts by 100 * 16 * 3 = 4800
    // ms; pasting backwards gives a negative shift.
    double shift =
        Conductor::stepCrochet * (from.get("lengthInSteps").asInt() * (curSection - sectionToCopy));
    Dynamic entries = from.get("sectionNotes");
    // Only the entries present now, so pasting a section into itself ends.
    size_t n = entries.size();
    for (size_t i = 0; i < n; ++i) {
        Dynamic e = entries.at(i);
        if (!e.isArray()) continue;
        // A new list is built for each pasted entry, so editing the paste leaves the source alone.
        // The fifth field exists only on events and is added when present.
        Dynamic copy = Dynamic::array({e.at(0).asFloat() + shift, e.at(1), e.at(2), e.at(3)});
        if (e.size() > 4) copy.push(e.at(4));
        to.push(copy);
    }
    updateGrid();
}

void ChartingState::clearSection() {
    Dynamic section = sectionAt(curSection);
    if (section.isRecord()) section.set("sectionNotes", Dynamic::array());
    updateGrid();
}

void ChartingState::swapSection() {
    Dynamic notes = sectionAt(curSection).get("sectionNotes");
    size_t n = notes.size();
    for (size_t i = 0; i < n; ++i) {
        Dynamic e = notes.at(i);
        if (!e.isArray() || !(laneOf(e) > -1)) continue;
        // Adding 4 modulo 8 exchanges the two sides: lane 1 becomes 5 and lane 6 becomes 2. For
        // lanes 0 to 7 a second swap restores the first state. Events are skipped above.
        e.setAt(1, number(std::fmod(laneOf(e) + 4, 8)));
    }
    updateGrid();
}

void ChartingState::copyLastSection(int count) {
    // The target is raised to at least count, so the source index does not fall below zero. In
    // section 0 with a count of 1, section 0 is copied into section 1; in section 5, section 4 is
    // copied into 5. A negative count reads from a later section.
    int target = std::max(curSection, count);
    int source = target - count;
    Dynamic from = sectionAt(source), to = sectionAt(target);
    if (!from.isRecord() || !to.isRecord()) {
        trace("cannot copy section ", source, " into section ", target, ": no such section");
        return;
    }
    Dynamic into = currentNotes();
    if (target != curSection) {
        into = to.get("sectionNotes");
        if (!into.isArray()) {
            into = Dynamic::array();
            to.set("sectionNotes", into);
        }
    }
    double shift = Conductor::stepCrochet * (count * to.get("lengthInSteps").asInt());
    Dynamic entries = from.get("sectionNotes");
    // A count of 0 makes source and target the same list, so the size is fixed before entries are
    // pushed.
    size_t n = entries.size();
    for (size_t i = 0; i < n; ++i) {
        Dynamic e = entries.at(i);
        if (!e.isArray()) continue;
        into.push(Dynamic::array({e.at(0).asFloat() + shift, e.at(1), e.at(2)}));
    }
    updateGrid();
}

namespace {
// Works through all sections of the song, not just the current one. Entries that are not lists
// match neither kind and stay.
void keepOnly(const Dynamic& song, bool keepNotes) {
    Dynamic sections = song.get("notes");
    size_t n = sections.size();
    for (size_t s = 0; s < n; ++s) {
        Dynamic notes = sections.at(s).get("sectionNotes");
        if (!notes.isArray()) continue;
        // Going from the end keeps the indices still to be visited correct after a removal.
        for (size_t i = notes.size(); i-- > 0;) {
            Dynamic e = notes.at(i);
            bool isNote = e.isArray() && laneOf(e) > -1;
            bool isEvent = e.isArray() && laneOf(e) < 0;
            if (keepNotes ? isEvent : isNote) notes.arrayPtr()->removeAt(i);
        }
    }
}
} // namespace

void ChartingState::clearEvents() {
    keepOnly(_song, true);
    updateGrid();
}

void ChartingState::clearNotes() {
    keepOnly(_song, false);
    updateGrid();
}
