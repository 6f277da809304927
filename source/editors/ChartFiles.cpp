// The chart, events and autosave writers, the save dialog's handlers and the three loaders. Every file is
// the record wrapped as {"song": ...}, the form the chart reader takes apart.
#include <filesystem>

#include "core/GameState.h"
#include "core/Paths.h"
#include "core/Song.h"
#include "editors/ChartingState.h"
#include "platform/app/FlxG.h"
#include "platform/assets/AssetId.h"
#include "platform/save/FlxSave.h"
#include "platform/util/Json.h"
#include "platform/util/StringTools.h"
#include "platform/util/Trace.h"

namespace {
Dynamic wrapped(const Dynamic& song) {
    return Dynamic::record({{"song", song}});
}
std::string lower(const Dynamic& name) {
    return StringTools::toLowerCase(name.asString());
}
} // namespace

std::string ChartingState::chartFileText(const Dynamic& song) {
    // Pretty layout is for files the user saves; the autosave uses the compact form.
    return StringTools::trim(Json::stringify(wrapped(song), Json::Layout::Pretty));
}

// Builds a separate chart that carries the song's header fields but only its events. Records in
// the section list keep their order and get a section even when they hold no event, so with no
// broken sections the indices match the source chart.
Dynamic ChartingState::eventsSong(const Dynamic& song) {
    Dynamic sections = Dynamic::array();
    Dynamic notes = song.get("notes");
    for (size_t s = 0; s < notes.size(); ++s) {
        Dynamic section = notes.at(s);
        if (!section.isRecord()) continue;
        Dynamic events = Dynamic::array();
        Dynamic entries = section.get("sectionNotes");
        for (size_t i = 0; i < entries.size(); ++i) {
            Dynamic e = entries.at(i);
            // A negative lane marks an event. The entry itself goes into the new list, not a copy,
            // so the result is for writing out and should not be edited.
            if (e.isArray() && e.at(1).asFloat() < 0) events.push(e);
        }
        // These are fixed values, not the source section's. Since changeBPM is false, sectionTempo
        // does not read the bpm of 0.
        sections.push(Dynamic::record({{"lengthInSteps", 16},
                                       {"altAnim", false},
                                       {"typeOfSection", 0},
                                       {"sectionNotes", events},
                                       {"bpm", 0},
                                       {"changeBPM", false},
                                       {"mustHitSection", false}}));
    }
    return Dynamic::record({{"speed", song.get("speed")},
                            {"player1", song.get("player1")},
                            {"player2", song.get("player2")},
                            {"player3", song.get("player3")},
                            {"notes", sections},
                            {"splashSkin", song.get("splashSkin")},
                            {"validScore", false},
                            {"bpm", song.get("bpm")},
                            {"arrowSkin", song.get("arrowSkin")},
                            {"needsVoices", song.get("needsVoices")},
                            {"song", song.get("song")}});
}

// The text fits the autosave slot: loadAutosave hands the same form back to the chart parser.
std::string ChartingState::autosaveText(const Dynamic& song) {
    return Json::stringify(wrapped(song), Json::Layout::Compact);
}

// Empty text opens no dialog. _file holds the reference while the dialog is open, and the three
// handlers release it whichever way it ends.
void ChartingState::openSaveDialog(const std::string& text, const std::string& name) {
    if (text.empty()) return;
    _file = std::make_shared<FileReference>();
    // The state owns _file and _file owns the listeners, so a strong pointer here would form a
    // cycle. With a weak one, a dialog that outlives the editor finds nothing to call.
    // shared_from_this requires the state to be held by a shared_ptr.
    std::weak_ptr<ChartingState> self = std::static_pointer_cast<ChartingState>(shared_from_this());
    _file->addEventListener(Event::COMPLETE, [self](const Event& e) {
        if (auto s = self.lock()) s->onSaveComplete(e);
    });
    _file->addEventListener(Event::CANCEL, [self](const Event& e) {
        if (auto s = self.lock()) s->onSaveCancel(e);
    });
    _file->addEventListener(IOErrorEvent::IO_ERROR, [self](const Event& e) {
        if (auto s = self.lock()) s->onSaveError(e);
    });
    // The listeners are in place before the dialog starts, so an early outcome is not missed.
    _file->save(text, name);
}

void ChartingState::saveLevel() {
    // The suggested name is the song's in lower case: "Test" gives test.json.
    openSaveDialog(chartFileText(_song), lower(_song.get("song")) + ".json");
}

void ChartingState::saveEvents() {
    // loadEvents looks for this same file name in the song's data folder.
    openSaveDialog(chartFileText(eventsSong(_song)), "events.json");
}

void ChartingState::onSaveComplete(const Event&) {
    FileReference::release(_file);
}
void ChartingState::onSaveCancel(const Event&) {
    FileReference::release(_file);
}
void ChartingState::onSaveError(const Event&) {
    FileReference::release(_file);
}

void ChartingState::autosaveSong() {
    // There is one slot, so each autosave replaces the one before, whatever song it was for. The
    // flush writes it out now rather than leaving it in memory.
    FlxG::save.data.set("autosave", autosaveText(_song));
    FlxG::save.flush();
}

// Returns true once the new chart is in place and the state is being reset. On failure the user
// gets a notice and the open chart stays.
bool ChartingState::loadJson(const std::string& song) {
    std::string name = StringTools::toLowerCase(song);
    try {
        // The name serves as both file and folder. If loading throws, the assignment does not
        // happen and GameState::SONG keeps its old value.
        GameState::SONG = Song::loadFromJson(name, name);
    } catch (const std::exception& e) {
        trace("chart \"", name, "\" not loaded (", e.what(), "); the editor keeps its chart");
        showNotice("Cannot load the chart \"" + name + "\": it is missing or damaged.");
        return false;
    }
    MusicBeatState::resetState();
    return true;
}

bool ChartingState::loadAutosave() {
    Dynamic text = FlxG::save.data.get("autosave");
    // A slot that was never written, or holds something other than text, counts as no autosave and
    // gets a different notice from a damaged one.
    if (!text.isString()) {
        trace("no chart autosave to load");
        showNotice("There is no chart autosave to load.");
        return false;
    }
    try {
        GameState::SONG = Song::parseJSONshit(text.asString());
    } catch (const std::exception& e) {
        // The damaged text stays in the slot: nothing is lost by trying.
        trace("the chart autosave cannot be read (", e.what(), "); the editor keeps its chart");
        showNotice("The chart autosave is damaged and cannot be loaded.");
        return false;
    }
    MusicBeatState::resetState();
    return true;
}

// The events file is a complete chart record, so loading it replaces GameState::SONG as a whole
// instead of merging events into the open chart.
bool ChartingState::loadEvents() {
    std::string name = lower(_song.get("song"));
    std::string id = Paths::getPath("data/" + name + "/events.json", "TEXT");
    std::error_code ec;
    // The file is checked first so that a missing one and a damaged one get different notices.
    // With the error code passed, a failed check reads as no file instead of throwing.
    if (!std::filesystem::is_regular_file(assetIdToPath(id), ec)) {
        showNotice("There is no events file for \"" + name + "\".");
        return false;
    }
    try {
        GameState::SONG = Song::loadFromJson("events", name);
    } catch (const std::exception& e) {
        trace("events file of \"", name, "\" not loaded (", e.what(), "); the editor keeps its chart");
        showNotice("Cannot load the events of \"" + name + "\": the file is damaged.");
        return false;
    }
    MusicBeatState::resetState();
    return true;
}

void ChartingState::showNotice(const std::string& text) {
    // The notice is created on first use and reused after that. Without a tab box it starts 305
    // pixels from the right edge and is 305 - 10 = 295 wide.
    if (!notice) {
        // Beside the tab box, under the read-out: the grid never scrolls there and no help line sits there.
        const double left = UI_box ? UI_box->x + UI_box->width + 15 : FlxG::width - 305;
        notice = std::make_shared<EditorNotice>(left, 190, FlxG::width - left - 10, FlxTextAlign::LEFT);
        add(notice);
    }
    // An empty text only makes sure the notice exists.
    if (!text.empty()) notice->show(text);
}

void ChartingState::loadLevel() {
    trace(_song.get("notes").toString());
}
