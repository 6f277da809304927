/*
 * Builds asset libraries from manifests or folder scans and answers lookups by asset id. Loading
 * runs one way: loadNamed gets an AssetManifest, fromManifest turns it into an AssetLibrary that
 * maps ids to disk files, and registerLibrary stores that in the static registry and signals
 * onChange. A lookup goes through libraryOf, which picks the library from the id's prefix, and
 * then asks that library with the full id. Sounds take a further step through SoundCache, which is
 * keyed by the same ids.
 */
#include "platform/assets/Assets.h"

#include <algorithm>
#include <filesystem>

#include "platform/assets/AssetId.h"
#include "platform/sound/SoundData.h"
#include "platform/util/FileSystem.h"
#include "platform/util/Json.h"
#include "platform/util/SafePath.h"
#include "platform/util/StringTools.h"
#include "platform/util/Trace.h"

namespace fs = std::filesystem;

namespace {
// Indexed by the enum's numeric value in both directions, so the order here has to match
// AssetType; a new type needs its name at the same position.
const char* const TYPE_NAMES[] = {"BINARY", "FONT", "IMAGE", "MUSIC", "SOUND", "TEXT"};

// Not symmetric: a BINARY file satisfies a TEXT request but not an IMAGE one, while a BINARY
// request takes any file.
bool typeMatches(AssetType have, std::optional<AssetType> want) {
    if (!want || *want == AssetType::BINARY) return true;
    if (have == *want) return true;
    bool haveSound = have == AssetType::SOUND || have == AssetType::MUSIC;
    bool wantSound = *want == AssetType::SOUND || *want == AssetType::MUSIC;
    if (haveSound && wantSound) return true;
    return *want == AssetType::TEXT && have == AssetType::BINARY;
}
} // namespace

// The comparison is exact and case-sensitive, so "text" gives nullopt, and callers then fall back
// to the extension or to no type filter.
std::optional<AssetType> assetTypeFromName(std::string_view name) {
    for (size_t i = 0; i < std::size(TYPE_NAMES); ++i)
        if (name == TYPE_NAMES[i]) return static_cast<AssetType>(i);
    return std::nullopt;
}

const char* assetTypeName(AssetType type) {
    return TYPE_NAMES[static_cast<size_t>(type)];
}

AssetType assetTypeForPath(std::string_view path) {
    std::string p = StringTools::toLowerCase(path);
    size_t dot = p.rfind('.');
    size_t slash = p.rfind('/');
    // A dot before the last slash belongs to a folder: in "v1.2/readme" the dot is at 2 and the
    // slash at 4, so the extension is empty and the file becomes BINARY.
    std::string ext =
        (dot == std::string::npos || (slash != std::string::npos && dot < slash)) ? "" : p.substr(dot + 1);
    if (ext == "png" || ext == "jpg" || ext == "jpeg" || ext == "gif") return AssetType::IMAGE;
    if (ext == "ogg" || ext == "wav") {
        // Scanned paths are relative to the root, so a top-level music folder has no slash before
        // it and needs the startsWith test. "Music/Theme.OGG" is lowered first and becomes MUSIC,
        // while "mymusic/a.ogg" stays SOUND.
        bool music = StringTools::startsWith(p, "music/") || p.find("/music/") != std::string::npos;
        return music ? AssetType::MUSIC : AssetType::SOUND;
    }
    if (ext == "mp3") return AssetType::MUSIC;
    if (ext == "ttf" || ext == "otf") return AssetType::FONT;
    if (ext == "txt" || ext == "json" || ext == "xml" || ext == "lua" || ext == "csv" || ext == "frag" ||
        ext == "vert")
        return AssetType::TEXT;
    return AssetType::BINARY;
}

// Manifests

std::shared_ptr<AssetManifest> AssetManifest::loadFromFile(const std::string& path,
                                                           const std::string& rootPath) {
    // Each null return here sends loadNamed to a folder scan, so a broken manifest costs a trace
    // rather than the library.
    if (!FileSystem::exists(path)) return nullptr;
    Dynamic doc;
    try {
        doc = Json::parse(File::getContent(path), path);
    } catch (const std::exception& e) {
        trace("cannot read asset manifest ", path, ": ", e.what());
        return nullptr;
    }
    if (!doc.isRecord() || !doc.get("assets").isArray()) {
        trace("not an asset manifest: ", path);
        return nullptr;
    }
    auto m = std::make_shared<AssetManifest>();
    m->name = doc.get("name").asString();
    m->rootPath = doc.has("rootPath") ? doc.get("rootPath").asString() : rootPath;
    Dynamic list = doc.get("assets");
    for (size_t i = 0; i < list.size(); ++i) {
        Dynamic a = list.at(i);
        std::string p = a.get("path").asString();
        if (p.empty()) continue;
        auto type = assetTypeFromName(a.get("type").asString());
        m->assets.push_back({p, type ? *type : assetTypeForPath(p)});
    }
    return m;
}

std::shared_ptr<AssetManifest> AssetManifest::scan(const std::string& name, const std::string& rootPath,
                                                   const std::set<std::string>& exclude) {
    auto m = std::make_shared<AssetManifest>();
    m->name = name;
    m->rootPath = rootPath;
    std::error_code ec;
    fs::path root(rootPath);
    // A missing folder yields an empty manifest, not null, so the library is still registered and
    // simply lists nothing.
    if (!fs::is_directory(root, ec)) return m;
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::string rel = fs::relative(it->path(), root, ec).generic_string();
        // Exclusion applies at depth 0 only: "songs" is left out, "data/songs" is scanned. Without
        // disable_recursion_pending the next increment would still descend into the folder.
        if (it.depth() == 0 && it->is_directory(ec) && exclude.count(rel)) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file(ec)) files.push_back(rel);
    }
    // Directory iteration has no specified order; sorting gives list() the same order for the same
    // files.
    std::sort(files.begin(), files.end());
    for (auto& f : files)
        m->assets.push_back({f, assetTypeForPath(f)});
    return m;
}

// Libraries

std::shared_ptr<AssetLibrary> AssetLibrary::fromManifest(const std::shared_ptr<AssetManifest>& manifest) {
    if (!manifest) return nullptr;
    auto lib = std::make_shared<AssetLibrary>();
    lib->name = manifest->name.empty() ? "default" : manifest->name;
    lib->rootPath = manifest->rootPath;
    for (const auto& e : manifest->assets) {
        SafePath disk(lib->rootPath, e.path);
        if (!disk) {
            trace("asset path refused in library ", lib->name, ": ", e.path);
            continue;
        }
        std::string id = lib->idFor(e.path);
        // The first entry for an id wins. Pushing to order_ only when emplace inserted keeps the
        // two containers in step, so list() repeats no id and its at() finds every one.
        if (lib->assets_.emplace(id, Info{disk.path(), e.type}).second) lib->order_.push_back(id);
    }
    return lib;
}

// For library "week1", "images/a.png" gives "week1:assets/week1/images/a.png". The text follows
// from the name alone; a different rootPath changes the disk file but not the id.
std::string AssetLibrary::idFor(std::string_view path) const {
    if (name == "default") return "assets/" + std::string(path);
    return name + ":assets/" + name + "/" + std::string(path);
}

const AssetLibrary::Info* AssetLibrary::find(std::string_view id) const {
    auto it = assets_.find(std::string(id));
    return it == assets_.end() ? nullptr : &it->second;
}

bool AssetLibrary::exists(std::string_view id, std::optional<AssetType> type) const {
    const Info* info = find(id);
    return info && typeMatches(info->type, type);
}

std::vector<std::string> AssetLibrary::list(std::optional<AssetType> type) const {
    std::vector<std::string> out;
    for (const auto& id : order_)
        if (typeMatches(assets_.at(id).type, type)) out.push_back(id);
    return out;
}

// Sound cache

bool AssetCache::hasSound(std::string_view id) const {
    return SoundCache::has(std::string(id));
}
std::shared_ptr<const SoundData> AssetCache::getSound(std::string_view id) const {
    // get would load an uncached sound, as Assets::getSound relies on, so has is asked first to
    // keep this a pure cache lookup.
    return SoundCache::has(std::string(id)) ? SoundCache::get(std::string(id)) : nullptr;
}
void AssetCache::setSound(std::string_view id, std::shared_ptr<const SoundData> sound) {
    SoundCache::put(std::string(id), std::move(sound));
}
bool AssetCache::removeSound(std::string_view id) {
    return SoundCache::remove(std::string(id));
}
void AssetCache::clear() {
    SoundCache::clear();
}

// Registry

std::map<std::string, std::string> Assets::libraryPaths;
std::map<std::string, std::shared_ptr<AssetLibrary>> Assets::libraries;
AssetCache Assets::cache;
AssetSignal Assets::onChange;

const std::vector<std::string>& Assets::defaultLibraryNames() {
    static const std::vector<std::string> names = {"songs", "shared", "tutorial", "week1", "default"};
    return names;
}

namespace {
std::shared_ptr<AssetLibrary> loadNamed(const std::string& name) {
    auto it = Assets::libraryPaths.find(name);
    std::string manifestPath = it != Assets::libraryPaths.end() ? it->second : "manifest/" + name + ".json";
    std::string root = name == "default" ? "assets" : "assets/" + name;
    auto manifest = AssetManifest::loadFromFile(manifestPath, root);
    if (!manifest) {
        std::set<std::string> exclude;
        // The other default libraries have their folders inside assets/; without this, a scan
        // would list assets/songs/x both in "default" and in "songs".
        if (name == "default")
            for (const auto& n : Assets::defaultLibraryNames())
                if (n != "default") exclude.insert(n);
        manifest = AssetManifest::scan(name, root, exclude);
    }
    if (manifest->name.empty()) manifest->name = name;
    // Ids are built from the manifest's name but looked up by the registry's key, so the two have
    // to agree: under key "week1", a library named "foo" would give out ids that libraryOf seeks
    // in "foo".
    if (manifest->name != name) {
        trace("manifest ", manifestPath, " names library ", manifest->name, "; registering it as ", name);
        manifest->name = name;
    }
    return AssetLibrary::fromManifest(manifest);
}
} // namespace

void Assets::init() {
    for (const auto& name : defaultLibraryNames()) {
        libraryPaths[name] = "manifest/" + name + ".json";
        registerLibrary(name, loadNamed(name));
    }
}

void Assets::reset() {
    libraryPaths.clear();
    libraries.clear();
    cache.clear();
}

// A null library leaves any present one in place. Listeners run after the store, so they already
// see the new library.
void Assets::registerLibrary(const std::string& name, std::shared_ptr<AssetLibrary> library) {
    if (!library) return;
    libraries[name] = std::move(library);
    onChange.dispatch();
}

// An id without a prefix goes to "default", so a plain path such as "mods/x.png" is searched there
// and found only if that library lists it.
std::shared_ptr<AssetLibrary> Assets::libraryOf(std::string_view id) {
    std::string lib = assetIdLibrary(id);
    return getLibrary(lib.empty() ? "default" : lib);
}

bool Assets::exists(std::string_view id, std::optional<AssetType> type) {
    auto lib = libraryOf(id);
    return lib && lib->exists(id, type);
}

bool Assets::exists(std::string_view id, std::string_view typeName) {
    return exists(id, assetTypeFromName(typeName));
}

std::optional<std::string> Assets::getPath(std::string_view id) {
    auto lib = libraryOf(id);
    const AssetLibrary::Info* info = lib ? lib->find(id) : nullptr;
    if (!info) return std::nullopt;
    return info->path;
}

std::optional<std::string> Assets::getText(std::string_view id) {
    auto path = getPath(id);
    if (!path) {
        trace("There is no TEXT asset with an ID of \"", std::string(id), "\"");
        return std::nullopt;
    }
    try {
        return File::getContent(*path);
    } catch (const FileError& e) {
        trace(e.what());
        return std::nullopt;
    }
}

std::vector<std::string> Assets::list(std::optional<AssetType> type) {
    std::vector<std::string> out;
    // Libraries come in name order, since the map is sorted, with "default" ahead of "shared";
    // within each one the manifest order holds.
    for (const auto& [name, lib] : libraries) {
        auto ids = lib->list(type);
        out.insert(out.end(), ids.begin(), ids.end());
    }
    return out;
}

bool Assets::hasLibrary(std::string_view name) {
    return libraries.count(std::string(name)) != 0;
}

std::shared_ptr<AssetLibrary> Assets::getLibrary(std::string_view name) {
    auto it = libraries.find(std::string(name));
    return it == libraries.end() ? nullptr : it->second;
}

Future<std::shared_ptr<AssetLibrary>> Assets::loadLibrary(const std::string& name) {
    if (auto lib = getLibrary(name)) return Future<std::shared_ptr<AssetLibrary>>::withValue(lib);
    // A name has to be in libraryPaths beforehand; an unknown one is not tried as a folder.
    if (!libraryPaths.count(name))
        return Future<std::shared_ptr<AssetLibrary>>::withError("There is no asset library with an ID of \"" +
                                                                name + "\"");
    auto lib = loadNamed(name);
    if (!lib) return Future<std::shared_ptr<AssetLibrary>>::withError("Cannot open library \"" + name + "\"");
    registerLibrary(name, lib);
    return Future<std::shared_ptr<AssetLibrary>>::withValue(lib);
}

std::shared_ptr<const SoundData> Assets::getSound(std::string_view id, bool useCache) {
    // The cache is asked before the registry, so a sound stored through setSound is found even
    // when no library lists its id.
    if (useCache && cache.hasSound(id)) return cache.getSound(id);
    auto lib = libraryOf(id);
    const AssetLibrary::Info* info = lib ? lib->find(id) : nullptr;
    if (!info || (info->type != AssetType::SOUND && info->type != AssetType::MUSIC)) {
        trace("There is no SOUND asset with an ID of \"", std::string(id), "\"");
        return nullptr;
    }
    return useCache ? SoundCache::get(std::string(id)) : SoundCache::load(std::string(id));
}

Future<std::shared_ptr<const SoundData>> Assets::loadSound(std::string_view id) {
    auto sound = getSound(id, true);
    if (!sound)
        return Future<std::shared_ptr<const SoundData>>::withError("Cannot load sound \"" + std::string(id) +
                                                                   "\"");
    return Future<std::shared_ptr<const SoundData>>::withValue(sound);
}
