/*
 * Turns a chart on disk into the Dynamic record that callers go on to use. loadFromJson() finds
 * and reads the text, cuts what follows the JSON and passes it to parseJSONshit(), which takes out
 * the "song" member and marks it. A missing chart or record throws, so a value that comes back is
 * a record. reflectSong() offers both steps to scripts by name.
 */
#include "core/Song.h"

#include "core/Paths.h"
#include "platform/assets/AssetId.h"
#include "platform/assets/Assets.h"
#include "platform/assets/GameFiles.h"
#include "platform/reflect/Builder.h"
#include "platform/util/FileSystem.h"
#include "platform/util/Json.h"
#include "platform/util/StringTools.h"

int32_t Section::COPYCAT = 0;

Song::Song(std::string song, Dynamic notes, double bpm)
    : song(std::move(song)), notes(std::move(notes)), bpm(bpm) {}

Dynamic Song::loadFromJson(std::string_view jsonInput, std::string_view folder) {
    std::string dir = StringTools::toLowerCase(folder);
    std::string rawJson;
    std::string source;
    if (jsonInput == "events") {
        std::string id = Paths::getPath("data/" + dir + "/events.json", "TEXT");
        // Song names come from menus, charts and scripts: the file must be one of the game's assets/ or
        // mods/.
        auto file = GameFiles::find(id);
        // Refused has its own test ahead of the general one, so that a path outside the game's
        // folders is reported differently from a file that cannot be read.
        if (file.found == GameFiles::Found::Refused) throw FileError("events file path refused: " + id, id);
        if (!file) throw FileError("cannot read file " + id, id);
        rawJson = File::getContent(file.path);
        source = file.path;
    } else {
        std::string id =
            Paths::getPath("data/" + dir + "/" + StringTools::toLowerCase(jsonInput) + ".json", "TEXT");
        auto text = Assets::getText(id);
        if (!text) throw ChartError("chart not found: " + id, id);
        rawJson = std::move(*text);
        source = id;
    }
    rawJson = StringTools::trim(rawJson);
    // In {"song":{}}xyz the last brace is at index 10, so 11 characters stay. Text without a brace
    // becomes empty and is left to the parser.
    size_t close = rawJson.rfind('}');
    rawJson.resize(close == std::string::npos ? 0 : close + 1);
    return parseJSONshit(rawJson, source);
}

Dynamic Song::parseJSONshit(std::string_view rawJson, std::string_view source) {
    Dynamic doc = Json::parse(rawJson, source);
    Dynamic song = doc.get("song");
    if (!song.isRecord()) throw ChartError("chart has no \"song\" record", "");
    // Overwrites any validScore the file carries, on the record that is returned.
    song.set("validScore", true);
    return song;
}

namespace {
Dynamic loadFromJsonByName(std::string jsonInput, std::string folder) {
    return Song::loadFromJson(jsonInput, folder);
}
// A function pointer carries no default arguments, so this wrapper supplies the one-argument form;
// source stays empty.
Dynamic parseByName(std::string rawJson) {
    return Song::parseJSONshit(rawJson);
}
} // namespace

void reflectSong() {
    REFLECT_CLASS(Song, "Song")
        .field("song", &Song::song)
        .field("notes", &Song::notes)
        .field("bpm", &Song::bpm)
        .field("needsVoices", &Song::needsVoices)
        .field("arrowSkin", &Song::arrowSkin)
        .field("splashSkin", &Song::splashSkin)
        .field("speed", &Song::speed)
        .field("player1", &Song::player1)
        .field("player2", &Song::player2)
        .field("player3", &Song::player3)
        .staticMethod("loadFromJson", &loadFromJsonByName)
        .staticMethod("parseJSONshit", &parseByName);

    REFLECT_CLASS(Section, "Section")
        .field("sectionNotes", &Section::sectionNotes)
        .field("lengthInSteps", &Section::lengthInSteps)
        .field("typeOfSection", &Section::typeOfSection)
        .field("mustHitSection", &Section::mustHitSection)
        .staticField("COPYCAT", &Section::COPYCAT)
        .instantiable();
}
