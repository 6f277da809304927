#pragma once
// Sound assets as the sound module keeps them: short sounds decoded whole into 16-bit PCM, long ones (music,
// song tracks) kept as their encoded OGG file and decoded while they play. The cache maps asset ids to them,
// so a precached song costs no disk read when it starts.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct SoundData {
    int channels = 0; // 1 or 2
    int rate = 0;     // frames per second
    int64_t frames = 0;
    // Interleaved samples of the whole sound; empty for a streamed sound.
    std::vector<int16_t> pcm;
    // The OGG file of a streamed sound.
    std::shared_ptr<const std::string> encoded;

    double lengthMs() const { return rate > 0 ? static_cast<double>(frames) * 1000.0 / rate : 0.0; }
    bool streamed() const { return pcm.empty(); }

    // Sounds longer than this are streamed rather than decoded whole.
    static constexpr double STREAM_THRESHOLD_SECONDS = 10.0;

    // Null with the reason in *error when the bytes are not an OGG Vorbis file with one or two channels.
    static std::shared_ptr<const SoundData> fromMemory(std::string bytes, std::string* error = nullptr);
    static std::shared_ptr<const SoundData> fromFile(const std::string& path, std::string* error = nullptr);
    // A silent sound of the given length with no samples behind it, for tests that need a song of some
    // length.
    static std::shared_ptr<const SoundData> silence(double ms, int rate = 44100, int channels = 2);
};

// Reads the frames of a sound in order: what a streaming voice pulls from.
class PcmReader {
public:
    virtual ~PcmReader() = default;
    // Up to `frames` interleaved frames into out; 0 at the end.
    virtual long read(int16_t* out, long frames) = 0;
    virtual bool seek(int64_t frame) = 0;

    // The reader a streaming voice uses for data; null when the data cannot be decoded.
    static std::unique_ptr<PcmReader> open(const std::shared_ptr<const SoundData>& data);
};

// Sound data by asset id: the one sound cache of the game (the asset registry's Assets::cache is a view of
// it), so precaching and playing share one copy. An id names its file by the rule of GameFiles, so names
// from scripts cannot reach outside the game's folders.
class SoundCache {
public:
    // Cached data, loading it on first use; null when the file is missing, refused or cannot be decoded.
    // A failed id is tried and traced once, until clear().
    static std::shared_ptr<const SoundData> get(const std::string& id);
    static bool has(const std::string& id);
    // Loads without touching the cache; null as for get.
    static std::shared_ptr<const SoundData> load(const std::string& id);
    static void put(const std::string& id, std::shared_ptr<const SoundData> data);
    static bool remove(const std::string& id);
    static void clear();

private:
    static std::map<std::string, std::shared_ptr<const SoundData>> entries_;
    static std::set<std::string> failed_;
};
