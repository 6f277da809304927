/*
 * Writes generated files below assets/, remembers their paths, and turns that record into one
 * manifest per asset library. The text, PNG and copy writers all end in writeBinary(), which
 * records the path before it touches the disk. A mutex guards the set of paths, because
 * runParallel() lets several jobs write through one Pack. writeManifests() sorts the recorded
 * paths into libraries by their first folder, so it belongs after the last write.
 */
#include "pack.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "image.h"
#include "png_writer.h"

namespace fs = std::filesystem;

namespace ag {

// Top-level folders that form a library of their own. writeManifests() has its own list of these
// names plus "default"; a name added only here would take its files out of "default" without
// listing them anywhere.
static const char* const kLibraries[] = {"songs", "shared", "tutorial", "week1"};

Pack::Pack(std::string gameDir) : gameDir_(std::move(gameDir)) {}

void Pack::record(const std::string& path) {
    std::lock_guard<std::mutex> lock(mu_);
    // Paths are compared as plain text, so two spellings of one location would count as two files.
    if (!files_.insert(path).second) throw std::runtime_error("asset written twice: " + path);
}

void Pack::writeBinary(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Recording first means a duplicate path throws before the file already written there is
    // truncated.
    record(path);
    fs::path full = fs::path(gameDir_) / "assets" / path;
    fs::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Also catches a failed open, because writing to a stream that is not open leaves it in the
    // failed state.
    if (!out) throw std::runtime_error("cannot write " + full.string());
}

void Pack::writeText(const std::string& path, const std::string& text) {
    writeBinary(path, std::vector<uint8_t>(text.begin(), text.end()));
}

void Pack::writePng(const std::string& path, const Canvas& canvas) {
    writeBinary(path, encodePng(canvas));
}

void Pack::copyFile(const std::string& path, const std::string& source) {
    std::ifstream in(source, std::ios::binary);
    // Checked before writeBinary(), so an unreadable source leaves no path recorded.
    if (!in) throw std::runtime_error("cannot read " + source);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    writeBinary(path, bytes);
}

bool Pack::has(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mu_);
    return files_.count(path) != 0;
}

std::vector<std::string> Pack::files() const {
    std::lock_guard<std::mutex> lock(mu_);
    // The set is sorted, so the manifest order does not depend on which thread finished first.
    return {files_.begin(), files_.end()};
}

std::string libraryOf(const std::string& path) {
    for (const char* lib : kLibraries) {
        // The slash makes the whole folder name count: "songs/a.ogg" belongs to songs, while
        // "songs.txt" falls through to default.
        std::string prefix = std::string(lib) + "/";
        if (path.compare(0, prefix.size(), prefix) == 0) return lib;
    }
    return "default";
}

std::string assetTypeOf(const std::string& path) {
    auto dot = path.find_last_of('.');
    std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
    // Lower-cased so that "A.PNG" is an IMAGE too. The unsigned char parameter matters, as tolower
    // is undefined for negative char values.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (ext == "png" || ext == "jpg" || ext == "jpeg") return "IMAGE";
    if (ext == "ogg" || ext == "wav") {
        // Matches a music folder at the start or deeper down. "tutorial/Inst.ogg" has none, so it
        // becomes a SOUND.
        bool music = path.compare(0, 6, "music/") == 0 || path.find("/music/") != std::string::npos;
        return music ? "MUSIC" : "SOUND";
    }
    if (ext == "ttf" || ext == "otf") return "FONT";
    if (ext == "txt" || ext == "json" || ext == "xml" || ext == "lua" || ext == "csv" || ext == "frag" ||
        ext == "vert")
        return "TEXT";
    return "BINARY";
}

void Pack::writeManifests() const {
    fs::create_directories(fs::path(gameDir_) / "manifest");
    std::vector<std::string> all = files();
    std::vector<std::string> libs = {"songs", "shared", "tutorial", "week1", "default"};
    for (const auto& lib : libs) {
        nlohmann::ordered_json m;
        m["name"] = lib;
        std::string root = lib == "default" ? "assets" : "assets/" + lib;
        m["rootPath"] = root;
        nlohmann::ordered_json assets = nlohmann::ordered_json::array();
        for (const auto& f : all) {
            if (libraryOf(f) != lib) continue;
            // Drops the folder and its slash, since rootPath already holds them:
            // "week1/images/a.png" becomes "images/a.png".
            std::string rel = lib == "default" ? f : f.substr(lib.size() + 1);
            assets.push_back({{"path", rel}, {"type", assetTypeOf(rel)}});
        }
        m["assets"] = assets;
        // The library folder exists even when the library is empty.
        fs::create_directories(fs::path(gameDir_) / root);
        std::ofstream out(fs::path(gameDir_) / "manifest" / (lib + ".json"), std::ios::trunc);
        out << m.dump(1, '\t') << "\n";
        if (!out) throw std::runtime_error("cannot write manifest " + lib);
    }
    for (const char* sub : {"mods", "mods/images", "mods/data", "mods/characters"})
        fs::create_directories(fs::path(gameDir_) / sub);
}

void runParallel(const std::vector<std::function<void()>>& jobs, unsigned threads) {
    // hardware_concurrency() may return 0 when the count is unknown; the clamp then still gives
    // one worker.
    if (threads == 0) threads = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
    std::atomic<size_t> next{0};
    std::exception_ptr error;
    std::mutex errMu;
    auto worker = [&] {
        for (;;) {
            // The atomic increment hands each index to exactly one worker.
            size_t i = next.fetch_add(1);
            if (i >= jobs.size()) return;
            try {
                jobs[i]();
            } catch (...) {
                std::lock_guard<std::mutex> lock(errMu);
                // Catching here keeps the worker going with the next job; an exception leaving a
                // thread function would terminate the program.
                if (!error) error = std::current_exception();
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back(worker);
    for (auto& t : pool)
        t.join();
    if (error) std::rethrow_exception(error);
}

} // namespace ag
