#pragma once
// Asset ids and file paths. Ids resolve in the current week's library, then "shared", then the preload
// folder; image and sprite-sheet lookups try the loose mods/images/ folder first. Ids are built by plain
// concatenation; only the disk lookups under mods/ and assets/ guard the text they are given.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/display/FlxGraphic.h"
#include "platform/util/Object.h"

class FlxAtlasFrames;

class Paths : public Object {
public:
    const char* className() const override { return "Paths"; }

    static constexpr const char* SOUND_EXT = "ogg";
    // Images loaded from mods/images/, by image key. Persistent while listed here.
    static std::map<std::string, std::shared_ptr<FlxGraphic>> customImagesLoaded;
    // The current week's library, lower-case; null until the first level switch.
    static std::optional<std::string> currentLevel;

    static void setCurrentLevel(std::string_view name);

    // With a library (an empty name counts as one) that library's id, untested; without, the first library
    // of the current level, then "shared", that holds the file as type, else the preload id.
    static std::string getPath(std::string_view file, std::string_view type,
                               std::optional<std::string_view> library = std::nullopt);
    static std::string getLibraryPath(std::string_view file, std::string_view library = "preload");
    static std::string getLibraryPathForce(std::string_view file, std::string_view library);
    static std::string getPreloadPath(std::string_view file);

    static std::string file(std::string_view file, std::string_view type = "TEXT",
                            std::optional<std::string_view> library = std::nullopt);
    static std::string txt(std::string_view key, std::optional<std::string_view> library = std::nullopt);
    static std::string xml(std::string_view key, std::optional<std::string_view> library = std::nullopt);
    static std::string json(std::string_view key, std::optional<std::string_view> library = std::nullopt);
    static std::string lua(std::string_view key, std::optional<std::string_view> library = std::nullopt);
    static std::string sound(std::string_view key, std::optional<std::string_view> library = std::nullopt);
    // sound(key + n) for a random n from min to max inclusive, drawn from the game's shared generator.
    static std::string soundRandom(std::string_view key, int32_t min, int32_t max,
                                   std::optional<std::string_view> library = std::nullopt);
    static std::string music(std::string_view key, std::optional<std::string_view> library = std::nullopt);
    static std::string voices(std::string_view song);
    static std::string inst(std::string_view song);
    static std::string font(std::string_view key);

    // The graphic of mods/images/<key>.png, decoded once and kept; null when that file is missing or is not
    // an image. The file is tested on every call, so a deleted mod image stops being used.
    static std::shared_ptr<FlxGraphic> addCustomGraphic(std::string_view key);
    // The mod graphic when there is one, else the id of images/<key>.png.
    static FlxGraphicAsset image(std::string_view key,
                                 std::optional<std::string_view> library = std::nullopt);
    // Frames from an image and its Sparrow XML (or packer text) description; each of the two is taken from
    // mods/images/ when there, else from the libraries, independently of the other.
    static std::shared_ptr<FlxAtlasFrames>
    getSparrowAtlas(std::string_view key, std::optional<std::string_view> library = std::nullopt);
    static std::shared_ptr<FlxAtlasFrames>
    getPackerAtlas(std::string_view key, std::optional<std::string_view> library = std::nullopt);
    // Empties the mod-image map; its graphics lose their persistence, so the next cache purge frees the ones
    // no sprite uses, and a later lookup decodes the file again.
    static void clearCustomImages();

    // The text of key from mods/ (unless skipMods), else assets/ on disk, else the asset libraries.
    // nullopt when none has it.
    static std::optional<std::string> getTextFromFile(std::string_view key, bool skipMods = false);
    // True for an asset of any type at getPath(key, type), or a file mods/<key> on disk.
    static bool fileExists(std::string_view key, std::string_view type);

    static std::string mods(std::string_view key);
    static std::string modsImages(std::string_view key);
    static std::string modsXml(std::string_view key);
    static std::string modsTxt(std::string_view key);
};

// The by-name tables of this file's classes; called from registerCore().
void reflectPaths();
