#pragma once
// The asset registry: named libraries of files, each described by manifest/<name>.json (or found by scanning
// its folder when the manifest is missing). Ids: "assets/<file>" in the preload library "default",
// "<lib>:assets/<lib>/<file>" in a named one. Queries test membership, not the disk.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/util/Future.h"

enum class AssetType { BINARY, FONT, IMAGE, MUSIC, SOUND, TEXT };

// "TEXT" -> TEXT; nullopt for any other text.
std::optional<AssetType> assetTypeFromName(std::string_view name);
const char* assetTypeName(AssetType type);
// The type a scanned file gets from its extension; sounds under a "music/" folder count as music.
AssetType assetTypeForPath(std::string_view path);

// Listeners without arguments, run in the order they were added.
class AssetSignal {
public:
    void add(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void dispatch() const {
        auto copy = listeners_;
        for (auto& fn : copy)
            fn();
    }

private:
    std::vector<std::function<void()>> listeners_;
};

struct AssetManifest {
    struct Entry {
        std::string path; // relative to rootPath
        AssetType type = AssetType::BINARY;
    };
    std::string name;
    std::string rootPath; // relative to the game folder
    std::vector<Entry> assets;

    // Null when the file is missing or is not a manifest. The file's own "rootPath" wins; the argument is
    // used when the file has none.
    static std::shared_ptr<AssetManifest> loadFromFile(const std::string& path,
                                                       const std::string& rootPath = "");
    // Every file under rootPath, in sorted order, skipping the top-level folders named in exclude.
    static std::shared_ptr<AssetManifest> scan(const std::string& name, const std::string& rootPath,
                                               const std::set<std::string>& exclude = {});
};

class AssetLibrary {
public:
    struct Info {
        std::string path; // the disk file
        AssetType type;
    };

    std::string name;
    std::string rootPath;
    AssetSignal onChange;

    // Null for a null manifest. Entries whose path would leave the root are skipped with a trace.
    static std::shared_ptr<AssetLibrary> fromManifest(const std::shared_ptr<AssetManifest>& manifest);

    // The id a file of this library has: "assets/<path>" for "default", else "<name>:assets/<name>/<path>".
    std::string idFor(std::string_view path) const;
    const Info* find(std::string_view id) const;
    // Null or BINARY asks for any type; SOUND and MUSIC stand for each other; TEXT also takes BINARY files.
    bool exists(std::string_view id, std::optional<AssetType> type = std::nullopt) const;
    std::vector<std::string> list(std::optional<AssetType> type = std::nullopt) const;

private:
    std::unordered_map<std::string, Info> assets_;
    std::vector<std::string> order_;
};

struct SoundData;

// The sound cache: the sound module's cache of decoded sounds, seen by asset id.
class AssetCache {
public:
    bool hasSound(std::string_view id) const;
    std::shared_ptr<const SoundData> getSound(std::string_view id) const; // null when not cached
    void setSound(std::string_view id, std::shared_ptr<const SoundData> sound);
    bool removeSound(std::string_view id);
    void clear();
};

class Assets {
public:
    // The five libraries every run has, preload last.
    static const std::vector<std::string>& defaultLibraryNames();

    static std::map<std::string, std::string> libraryPaths; // library name -> manifest path
    static std::map<std::string, std::shared_ptr<AssetLibrary>> libraries;
    static AssetCache cache;
    static AssetSignal onChange;

    // Registers the five libraries from manifest/<name>.json below the working folder, scanning
    // assets/<name>/ (for "default": assets/ without the named library folders) where a manifest is missing.
    static void init();
    // Drops every library, path and cached sound (tests).
    static void reset();
    static void registerLibrary(const std::string& name, std::shared_ptr<AssetLibrary> library);

    static bool exists(std::string_view id, std::optional<AssetType> type = std::nullopt);
    // A type given by name; an unknown name counts as no type.
    static bool exists(std::string_view id, std::string_view typeName);
    // Read on demand, never cached; nullopt with a trace when the id is not an asset or cannot be read.
    static std::optional<std::string> getText(std::string_view id);
    // The disk file behind an id, nullopt when the id is not an asset.
    static std::optional<std::string> getPath(std::string_view id);
    static std::vector<std::string> list(std::optional<AssetType> type = std::nullopt);

    static bool hasLibrary(std::string_view name);
    static std::shared_ptr<AssetLibrary> getLibrary(std::string_view name);
    // Completes at once: with the registered library, with one loaded now from libraryPaths, or with an
    // error.
    static Future<std::shared_ptr<AssetLibrary>> loadLibrary(const std::string& name);

    // The decoded sound, from the cache when useCache is set (and stored there after a load); null when the
    // id is no sound asset or its file cannot be decoded.
    static std::shared_ptr<const SoundData> getSound(std::string_view id, bool useCache = true);
    static Future<std::shared_ptr<const SoundData>> loadSound(std::string_view id);

private:
    static std::shared_ptr<AssetLibrary> libraryOf(std::string_view id);
};
