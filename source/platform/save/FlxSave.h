#pragma once
// Save slots: a Dynamic record kept as one JSON file per slot in the per-user data folder,
// $XDG_DATA_HOME (default ~/.local/share)/<company>/<file>/<path>/<name>.json.
//
// The first bind of a slot in the process reads its file; later binds of the same slot, from any FlxSave
// object, share the same in-memory record. Writes go to a temporary file in the same folder that is synced
// and renamed over the old one, so a crash leaves either the old or the new slot. A damaged file is set aside
// beside it (<name>.json.bad-<time>) with a trace line and the slot starts empty; so is a file larger than
// any slot. Anything but a regular file in a slot's place (a folder, a pipe, a device) is left alone, traced,
// and never written over.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/util/Dynamic.h"

class FlxSave {
public:
    FlxSave();

    // False, leaving the object unbound, when the name or path could leave the save folder or no folder
    // can be found. A missing file is an empty slot, not a failure.
    bool bind(const std::string& name, const std::string& path = "");
    // Writes the whole slot; skipped when the text is what the file already holds. False when unbound or
    // when the write fails (traced).
    bool flush();
    // Empties the slot and deletes its file.
    bool erase();
    // flush(), then unbinds; data goes back to a fresh in-memory record.
    bool close();

    bool isBound() const { return slot_ != nullptr; }
    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    // The slot's file, empty while unbound.
    std::string filePath() const;

    // A record. Unbound, it works in memory only.
    Dynamic data;

    // Far beyond any real slot (the largest holds one autosaved chart); a larger file is damaged.
    static constexpr size_t MAX_FILE_BYTES = size_t{8} << 20;

    // The folder that holds every slot: the data home, then the application's company and file names.
    static std::string saveFolder();
    // A name or path piece is safe when it stays inside the save folder.
    static bool isSafeName(std::string_view name);
    static bool isSafePath(std::string_view path);
    // For tests: forget every slot read so far, so the next bind reads its file again.
    static void clearCache();

    struct Slot;

private:
    std::shared_ptr<Slot> slot_;
    std::string name_;
    std::string path_;
};
