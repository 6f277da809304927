// The output pack: every file goes through here, so the manifests list exactly what was written.
// Paths are relative to the game folder's assets/ ("images/alphabet.png", "shared/images/...").
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace ag {

class Canvas;

class Pack {
public:
    explicit Pack(std::string gameDir);

    const std::string& gameDir() const { return gameDir_; }

    // Thread-safe; the parent folders are created. `path` is relative to assets/.
    void writeBinary(const std::string& path, const std::vector<uint8_t>& bytes);
    void writeText(const std::string& path, const std::string& text);
    void writePng(const std::string& path, const Canvas& canvas);
    void copyFile(const std::string& path, const std::string& source);

    bool has(const std::string& path) const;
    std::vector<std::string> files() const;

    // manifest/<lib>.json for the five libraries; mods/ with its usual empty folders.
    void writeManifests() const;

private:
    void record(const std::string& path);
    std::string gameDir_;
    mutable std::mutex mu_;
    std::set<std::string> files_;
};

// Runs jobs on a few threads; the first exception is rethrown after all jobs end.
void runParallel(const std::vector<std::function<void()>>& jobs, unsigned threads = 0);

// The library of an assets/-relative path ("default" for the preload folder).
std::string libraryOf(const std::string& path);
// Manifest type of a file, by extension and folder.
std::string assetTypeOf(const std::string& path);

} // namespace ag
