#include "core/Paths.h"

#include "platform/assets/Assets.h"
#include "platform/util/FileSystem.h"
#include "platform/util/SafePath.h"
#include "platform/util/StringTools.h"

std::optional<std::string> Paths::currentLevel;

namespace {
// A disk file under a game folder named from script or data text; empty when the name is refused.
std::string diskFile(std::string_view root, std::string_view key, std::string_view ext = "") {
    SafePath p(root, key, ext);
    return p ? p.path() : std::string();
}

bool diskExists(std::string_view root, std::string_view key, std::string_view ext = "") {
    std::string p = diskFile(root, key, ext);
    return !p.empty() && FileSystem::exists(p) && !FileSystem::isDirectory(p);
}
} // namespace

void Paths::setCurrentLevel(std::string_view name) {
    currentLevel = StringTools::toLowerCase(name);
}

std::string Paths::getPath(std::string_view file, std::string_view type,
                           std::optional<std::string_view> library) {
    if (library) return getLibraryPath(file, *library);
    if (currentLevel) {
        if (*currentLevel != "shared") {
            std::string levelPath = getLibraryPathForce(file, *currentLevel);
            if (Assets::exists(levelPath, type)) return levelPath;
        }
        std::string sharedPath = getLibraryPathForce(file, "shared");
        if (Assets::exists(sharedPath, type)) return sharedPath;
    }
    return getPreloadPath(file);
}

std::string Paths::getLibraryPath(std::string_view file, std::string_view library) {
    if (library == "preload" || library == "default") return getPreloadPath(file);
    return getLibraryPathForce(file, library);
}

std::string Paths::getLibraryPathForce(std::string_view file, std::string_view library) {
    std::string lib(library);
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
    return getPath("data/" + std::string(key) + ".txt", "TEXT", library);
}

std::string Paths::xml(std::string_view key, std::optional<std::string_view> library) {
    return getPath("data/" + std::string(key) + ".xml", "TEXT", library);
}

std::string Paths::json(std::string_view key, std::optional<std::string_view> library) {
    return getPath("data/" + std::string(key) + ".json", "TEXT", library);
}

std::string Paths::lua(std::string_view key, std::optional<std::string_view> library) {
    return getPath(std::string(key) + ".lua", "TEXT", library);
}

std::string Paths::sound(std::string_view key, std::optional<std::string_view> library) {
    return getPath("sounds/" + std::string(key) + "." + SOUND_EXT, "SOUND", library);
}

std::string Paths::music(std::string_view key, std::optional<std::string_view> library) {
    return getPath("music/" + std::string(key) + "." + SOUND_EXT, "MUSIC", library);
}

std::string Paths::voices(std::string_view song) {
    return "songs:assets/songs/" + StringTools::toLowerCase(song) + "/Voices." + SOUND_EXT;
}

std::string Paths::inst(std::string_view song) {
    return "songs:assets/songs/" + StringTools::toLowerCase(song) + "/Inst." + SOUND_EXT;
}

std::string Paths::font(std::string_view key) {
    return "assets/fonts/" + std::string(key);
}

std::optional<std::string> Paths::getTextFromFile(std::string_view key, bool skipMods) {
    if (!skipMods && diskExists("mods", key)) return File::getContent(diskFile("mods", key));
    if (diskExists("assets", key)) return File::getContent(diskFile("assets", key));
    return Assets::getText(getPath(key, "TEXT"));
}

bool Paths::fileExists(std::string_view key, std::string_view type) {
    if (Assets::exists(getPath(key, type))) return true;
    return diskExists("mods", key);
}

std::string Paths::mods(std::string_view key) {
    return "mods/" + std::string(key);
}
std::string Paths::modsImages(std::string_view key) {
    return "mods/images/" + std::string(key) + ".png";
}
std::string Paths::modsXml(std::string_view key) {
    return "mods/images/" + std::string(key) + ".xml";
}
std::string Paths::modsTxt(std::string_view key) {
    return "mods/images/" + std::string(key) + ".txt";
}
