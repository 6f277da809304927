#pragma once
// Charts. A loaded chart is the parsed record itself, members as they stand in the file (absent ones stay
// absent), so the chart editor and scripts edit the very record gameplay reads. Song and Section are the
// typed forms of a song and a section made in code.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/util/Dynamic.h"
#include "platform/util/Object.h"

// A chart that cannot be found or has no "song" record. Malformed text raises JsonError, an unreadable
// events file FileError; all three derive from std::exception and leave the caller's state as it was.
class ChartError : public std::runtime_error {
public:
    ChartError(const std::string& message, std::string path)
        : std::runtime_error(message), path(std::move(path)) {}
    std::string path;
};

class Song : public Object {
public:
    const char* className() const override { return "Song"; }

    std::string song;
    Dynamic notes;
    double bpm = 0;
    bool needsVoices = true;
    std::optional<std::string> arrowSkin;
    std::optional<std::string> splashSkin;
    double speed = 1;
    std::string player1 = "bf";
    std::string player2 = "dad";
    std::string player3 = "gf";

    Song(std::string song, Dynamic notes, double bpm);

    // data/<folder>/<name>.json, both lower-cased, through the asset libraries; the name "events" reads the
    // folder's events file from disk instead. Stray text after the last "}" is dropped.
    static Dynamic loadFromJson(std::string_view jsonInput, std::string_view folder);
    // The "song" record of a chart text, marked as a chart whose score may be saved. `source` names the text
    // in trace lines.
    static Dynamic parseJSONshit(std::string_view rawJson, std::string_view source = {});
};

class Section : public Object {
public:
    const char* className() const override { return "Section"; }

    Dynamic sectionNotes = Dynamic::array();
    int32_t lengthInSteps = 16;
    int32_t typeOfSection = 0;
    bool mustHitSection = true;

    static int32_t COPYCAT; // for scripts only

    explicit Section(int32_t lengthInSteps = 16) : lengthInSteps(lengthInSteps) {}
};

// The by-name tables of this file's classes; called from registerCore().
void reflectSong();
