/*
 * Turns short keys into asset ids or disk paths, and loads the images, atlases and texts that a
 * mod may replace. The id builders funnel into getPath, which searches by currentLevel unless a
 * library is named; songs and fonts have fixed places instead. Mod lookups go through diskExists
 * and diskFile, so a key is confined to its root folder before its file is read. Decoded mod
 * images are shared through customImagesLoaded until clearCustomImages lets them go.
 */
#include "core/Paths.h"

#include "platform/app/FlxG.h"
#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "platform/display/FlxAtlasFrames.h"
#include "platform/reflect/Builder.h"
#include "platform/util/FileSystem.h"
#include "platform/util/FlxRandom.h"
#include "platform/util/SafePath.h"
#include "platform/util/StringForm.h"
#include "platform/util/StringTools.h"

std::map<std::string, std::shared_ptr<FlxGraphic>> Paths::customImagesLoaded;
std::optional<std::string> Paths::currentLevel;

namespace {
// A disk file under a game folder named from script or data text; empty when the name is refused.
std::string diskFile(std::string_view root, std::string_view key, std::string_view ext = "") {
    SafePath p(root, key, ext);
    return p ? p.path() : std::string();
}

bool diskExists(std::string_view root, std::string_view key, std::string_view ext = "") {
    // Most lookups miss (mods rarely hold the file). A miss needs no confinement check, which resolves the
    // whole path and would cost every note sprite the chart editor draws several system calls.
    if (!FileSystem::exists(std::string(root) + "/" + std::string(key) + std::string(ext))) return false;
    // Something exists at the joined path, so the confined path is now worked out and tested
    // itself. A refused key gives an empty path and counts as missing, and so does a folder.
    std::string p = diskFile(root, key, ext);
    return !p.empty() && FileSystem::exists(p) && !FileSystem::isDirectory(p);
}
} // namespace

void Paths::setCurrentLevel(std::string_view name) {
    // Library ids are compared and built as exact text, so "Week1" has to become "week1" here for
    // getPath to form "week1:assets/week1/...".
    currentLevel = StringTools::toLowerCase(name);
}

std::string Paths::getPath(std::string_view file, std::string_view type,
                           std::optional<std::string_view> library) {
    // A named library ends the search at once, so a file missing from it is not looked for in
    // "shared" or the preload folder.
    if (library) return getLibraryPath(file, *library);
    if (currentLevel) {
        // When the level is "shared" itself, the test below covers it, and asking here as well
        // would only repeat the lookup.
        if (*currentLevel != "shared") {
            std::string levelPath = getLibraryPathForce(file, *currentLevel);
            if (Assets::exists(levelPath, type)) return levelPath;
        }
        std::string sharedPath = getLibraryPathForce(file, "shared");
        if (Assets::exists(sharedPath, type)) return sharedPath;
    }
    // This last id is not tested either. A caller that must know whether the asset is there has to
    // ask, as fileExists does.
    return getPreloadPath(file);
}

std::string Paths::getLibraryPath(std::string_view file, std::string_view library) {
    // Both names stand for the plain assets/ folder, whose ids carry no library prefix.
    if (library == "preload" || library == "default") return getPreloadPath(file);
    return getLibraryPathForce(file, library);
}

std::string Paths::getLibraryPathForce(std::string_view file, std::string_view library) {
    std::string lib(library);
    // The library name appears twice, as the id's prefix and as its folder: "images/a.png" in
    // "shared" becomes "shared:assets/shared/images/a.png".
    return lib + ":assets/" + lib + "/" + std::string(file);
}

std::string Paths::getPreloadPath(std::string_view file) {
    return "assets/" + std::string(file);
}

std::string Paths::file(std::string_view file, std::string_view type,
                        std::optional<std::string_view> library) {
    return getPath(file, type, library);
}

std::string Paths::txt(std::string_view key, std::optional<std::string_view> library) {
    // The key may hold subfolders but no extension: "a/b" becomes "data/a/b.txt" before the
    // library search.
    return getPath("data/" + std::string(key) + ".txt", "TEXT", library);
}

std::string Paths::xml(std::string_view key, std::optional<std::string_view> library) {
    return getPath("data/" + std::string(key) + ".xml", "TEXT", library);
}

std::string Paths::json(std::string_view key, std::optional<std::string_view> library) {
    return getPath("data/" + std::string(key) + ".json", "TEXT", library);
}

std::string Paths::lua(std::string_view key, std::optional<std::string_view> library) {
    // No folder is added here, unlike the data forms above, so the key must bring its own, as in
    // "data/a/script".
    return getPath(std::string(key) + ".lua", "TEXT", library);
}

std::string Paths::sound(std::string_view key, std::optional<std::string_view> library) {
    return getPath("sounds/" + std::string(key) + "." + SOUND_EXT, "SOUND", library);
}

std::string Paths::soundRandom(std::string_view key, int32_t min, int32_t max,
                               std::optional<std::string_view> library) {
    // The number is joined straight onto the key: "miss" with a draw of 2 from 1 to 3 asks for
    // "sounds/miss2.ogg". Each call advances the shared generator, so calling again for the same
    // sound may name another file.
    return sound(std::string(key) + stdString(FlxG::random.int_(min, max)), library);
}

std::string Paths::music(std::string_view key, std::optional<std::string_view> library) {
    return getPath("music/" + std::string(key) + "." + SOUND_EXT, "MUSIC", library);
}

std::string Paths::voices(std::string_view song) {
    // Song audio has a library of its own, so the current level plays no part. Only the case of
    // the name is changed: "My Song" looks in "my song", with the space kept.
    return "songs:assets/songs/" + StringTools::toLowerCase(song) + "/Voices." + SOUND_EXT;
}

std::string Paths::inst(std::string_view song) {
    return "songs:assets/songs/" + StringTools::toLowerCase(song) + "/Inst." + SOUND_EXT;
}

std::string Paths::font(std::string_view key) {
    return "assets/fonts/" + std::string(key);
}

std::shared_ptr<FlxGraphic> Paths::addCustomGraphic(std::string_view key) {
    // The disk test comes before the map lookup, so a cached graphic is passed over while its file
    // is gone. Its entry stays in the map and serves again if the file returns.
    if (!diskExists("mods/images", key, ".png")) return nullptr;
    std::string k(key);
    auto it = customImagesLoaded.find(k);
    if (it != customImagesLoaded.end()) return it->second;
    // An undecodable file gives no graphic, so callers fall back to the libraries; the image cache remembers
    // the failure, so it is decoded and traced once.
    auto bitmap = FlxG::bitmap.decode(diskFile("mods/images", key, ".png"));
    if (!bitmap) return nullptr;
    auto graphic = FlxGraphic::fromBitmapData(bitmap);
    if (!graphic) return nullptr;
    // Set before the graphic is listed, to keep the rule that whatever the map holds is
    // persistent; clearCustomImages is the place that undoes it.
    graphic->persist = true;
    customImagesLoaded[k] = graphic;
    return graphic;
}

FlxGraphicAsset Paths::image(std::string_view key, std::optional<std::string_view> library) {
    // The mod image wins even when the caller names a library.
    if (auto graphic = addCustomGraphic(key)) return graphic;
    return getPath("images/" + std::string(key) + ".png", "IMAGE", library);
}

namespace {
struct AtlasSources {
    FlxGraphicAsset image;
    std::string description;
    // Tells the atlas loader whether description is the text itself or may be the name of an asset
    // to read.
    FlxAtlasFrames::Description is;
};

// A mod's description file is taken as the text it holds: were a one-line file taken as a name, a mod could
// make the game read any file.
AtlasSources atlasSources(std::string_view key, std::optional<std::string_view> library, const char* ext) {
    auto graphic = Paths::addCustomGraphic(key);
    FlxGraphicAsset image = graphic ? FlxGraphicAsset(graphic) : Paths::image(key, library);
    if (diskExists("mods/images", key, ext))
        return {image, File::getContent(diskFile("mods/images", key, ext)),
                FlxAtlasFrames::Description::Text};
    // Here description is an id from getPath, so the loader must be allowed to treat it as a name.
    return {image, Paths::getPath("images/" + std::string(key) + ext, "TEXT", library),
            FlxAtlasFrames::Description::NameOrText};
}
} // namespace

std::shared_ptr<FlxAtlasFrames> Paths::getSparrowAtlas(std::string_view key,
                                                       std::optional<std::string_view> library) {
    auto s = atlasSources(key, library, ".xml");
    return FlxAtlasFrames::fromSparrow(s.image, s.description, s.is);
}

std::shared_ptr<FlxAtlasFrames> Paths::getPackerAtlas(std::string_view key,
                                                      std::optional<std::string_view> library) {
    auto s = atlasSources(key, library, ".txt");
    return FlxAtlasFrames::fromSpriteSheetPacker(s.image, s.description, s.is);
}

void Paths::clearCustomImages() {
    // The flag has to be dropped while the map still leads to the graphics. Clearing the map alone
    // would leave those held elsewhere marked persistent, with nothing here able to find them
    // again.
    for (auto& [key, graphic] : customImagesLoaded)
        if (graphic) graphic->persist = false;
    customImagesLoaded.clear();
}

std::optional<std::string> Paths::getTextFromFile(std::string_view key, bool skipMods) {
    // The key is used as given in all three places, so it must include its folder and extension.
    if (!skipMods && diskExists("mods", key)) return File::getContent(diskFile("mods", key));
    if (diskExists("assets", key)) return File::getContent(diskFile("assets", key));
    return Assets::getText(getPath(key, "TEXT"));
}

bool Paths::fileExists(std::string_view key, std::string_view type) {
    // The type only steers which library getPath picks; the final test accepts an asset of another
    // type. Mods are asked last here, unlike in getTextFromFile, but the order cannot change a
    // yes-or-no answer.
    if (Assets::exists(getPath(key, type))) return true;
    return diskExists("mods", key);
}

std::string Paths::mods(std::string_view key) {
    return "mods/" + std::string(key);
}
std::string Paths::modsImages(std::string_view key) {
    // The same location addCustomGraphic tests, but only joined: neither the key nor the file is
    // checked.
    return "mods/images/" + std::string(key) + ".png";
}
std::string Paths::modsXml(std::string_view key) {
    return "mods/images/" + std::string(key) + ".xml";
}
std::string Paths::modsTxt(std::string_view key) {
    return "mods/images/" + std::string(key) + ".txt";
}

namespace {
// Script-facing forms: owned strings, and a null library meaning "search".
using Lib = std::optional<std::string>;
std::optional<std::string_view> view(const Lib& l) {
    // The result borrows the string inside l, so l must outlive it. In the lambdas below, l is a
    // parameter that lives until the call has returned.
    return l ? std::optional<std::string_view>(*l) : std::nullopt;
}
} // namespace

void reflectPaths() {
    // Default arguments are lost when a function is called through a pointer, so the lambdas fill
    // them in: a null library means "preload" for getLibraryPath, and a null type means "TEXT" for
    // file. They also take owned strings, which the string_view parameters can safely refer to
    // during the call.
    REFLECT_CLASS(Paths, "Paths")
        .staticField("customImagesLoaded", &Paths::customImagesLoaded)
        .staticField("currentLevel", &Paths::currentLevel)
        .staticMethod(
            "setCurrentLevel", +[](std::string name) { Paths::setCurrentLevel(name); })
        .staticMethod(
            "getPath",
            +[](std::string f, std::string type, Lib lib) { return Paths::getPath(f, type, view(lib)); })
        .staticMethod(
            "getLibraryPath",
            +[](std::string f, Lib lib) { return Paths::getLibraryPath(f, lib ? *lib : "preload"); })
        .staticMethod(
            "getLibraryPathForce",
            +[](std::string f, std::string lib) { return Paths::getLibraryPathForce(f, lib); })
        .staticMethod(
            "getPreloadPath", +[](std::string f) { return Paths::getPreloadPath(f); })
        .staticMethod(
            "file", +[](std::string f, Lib type,
                        Lib lib) { return Paths::file(f, type ? *type : "TEXT", view(lib)); })
        .staticMethod(
            "txt", +[](std::string key, Lib lib) { return Paths::txt(key, view(lib)); })
        .staticMethod(
            "xml", +[](std::string key, Lib lib) { return Paths::xml(key, view(lib)); })
        .staticMethod(
            "json", +[](std::string key, Lib lib) { return Paths::json(key, view(lib)); })
        .staticMethod(
            "lua", +[](std::string key, Lib lib) { return Paths::lua(key, view(lib)); })
        .staticMethod(
            "sound", +[](std::string key, Lib lib) { return Paths::sound(key, view(lib)); })
        .staticMethod(
            "music", +[](std::string key, Lib lib) { return Paths::music(key, view(lib)); })
        .staticMethod(
            "voices", +[](std::string song) { return Paths::voices(song); })
        .staticMethod(
            "inst", +[](std::string song) { return Paths::inst(song); })
        .staticMethod(
            "font", +[](std::string key) { return Paths::font(key); })
        .staticMethod(
            "getTextFromFile",
            +[](std::string key, bool skipMods) { return Paths::getTextFromFile(key, skipMods); })
        .staticMethod(
            "fileExists", +[](std::string key, std::string type) { return Paths::fileExists(key, type); })
        .staticMethod(
            "mods", +[](std::string key) { return Paths::mods(key); })
        .staticMethod(
            "modsImages", +[](std::string key) { return Paths::modsImages(key); })
        .staticMethod(
            "modsXml", +[](std::string key) { return Paths::modsXml(key); })
        .staticMethod(
            "modsTxt", +[](std::string key) { return Paths::modsTxt(key); })
        .instantiable();
}
