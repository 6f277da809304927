/*
 * Decodes OGG Vorbis bytes held in memory and hands out PCM in one of three ways.
 * SoundData::fromMemory() opens the file once to learn its format, then either keeps the encoded
 * bytes or decodes them whole. PcmReader::open() later picks a reader by which of the two is
 * present, and falls back to silence when neither is. Readers have their own position, so several
 * can run over one shared sound. SoundCache sits in front, sharing loaded data by id and
 * remembering the ids that failed.
 */
#include "platform/sound/SoundData.h"

#include <algorithm>
#include <cstring>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include "platform/assets/GameFiles.h"
#include "platform/util/FileSystem.h"
#include "platform/util/Trace.h"

namespace {

// libvorbisfile reads through these from an in-memory file.
struct MemoryFile {
    // Shared ownership lets a decoder go on reading after the cache has dropped the sound.
    std::shared_ptr<const std::string> bytes;
    size_t pos = 0;
};

// Follows fread: the result counts whole items, not bytes, and 0 means the end. The subtraction
// below relies on pos never passing the size, which memSeek() ensures.
size_t memRead(void* out, size_t size, size_t count, void* source) {
    auto* f = static_cast<MemoryFile*>(source);
    size_t want = size * count;
    size_t left = f->bytes->size() - f->pos;
    size_t n = std::min(want, left);
    std::memcpy(out, f->bytes->data() + f->pos, n);
    f->pos += n;
    return size ? n / size : 0;
}

int memSeek(void* source, ogg_int64_t offset, int whence) {
    auto* f = static_cast<MemoryFile*>(source);
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<ogg_int64_t>(f->pos)
                                            : static_cast<ogg_int64_t>(f->bytes->size());
    ogg_int64_t to = base + offset;
    // The end itself is a valid target, as the decoder seeks there to learn the file's length. A
    // refused seek leaves pos where it was.
    if (to < 0 || to > static_cast<ogg_int64_t>(f->bytes->size())) return -1;
    f->pos = static_cast<size_t>(to);
    return 0;
}

long memTell(void* source) {
    return static_cast<long>(static_cast<MemoryFile*>(source)->pos);
}

// The null entry is the close callback: there is no handle to close, as the bytes are freed with
// their last owner.
const ov_callbacks MEMORY_CALLBACKS = {memRead, memSeek, nullptr, memTell};

// An open decoder over shared bytes; closes itself.
class VorbisFile {
public:
    bool open(std::shared_ptr<const std::string> bytes, std::string* error) {
        file_.bytes = std::move(bytes);
        file_.pos = 0;
        // vf_ keeps the address of file_, so an opened object must stay where it is;
        // PcmReader::open() holds it on the heap and passes only the pointer on.
        int rc = ov_open_callbacks(&file_, &vf_, nullptr, 0, MEMORY_CALLBACKS);
        if (rc != 0) {
            if (error) *error = "not an OGG Vorbis file";
            return false;
        }
        // Set before the format check, so that the destructor also clears a file that opened but
        // is then rejected. After a failed open there is nothing to clear.
        open_ = true;
        vorbis_info* info = ov_info(&vf_, -1);
        channels = info ? info->channels : 0;
        rate = info ? static_cast<int>(info->rate) : 0;
        ogg_int64_t total = ov_pcm_total(&vf_, -1);
        // ov_pcm_total reports failure as a negative number, which becomes a length of 0.
        frames = total > 0 ? total : 0;
        if (channels < 1 || channels > 2 || rate <= 0) {
            if (error) *error = "unsupported channel count or rate";
            return false;
        }
        return true;
    }
    ~VorbisFile() {
        if (open_) ov_clear(&vf_);
    }

    // ov_read may return far less than asked, so the loop goes on until the request is filled or
    // the data ends. It counts in bytes: 4096 stereo frames are 16384 bytes, and dividing by 4
    // gives frames again. The arguments ask for little-endian, 16-bit, signed samples.
    long read(int16_t* out, long frames) {
        long want = frames * channels * 2;
        long got = 0;
        auto* bytes = reinterpret_cast<char*>(out);
        while (got < want) {
            int section = 0;
            long n = ov_read(&vf_, bytes + got, static_cast<int>(std::min<long>(want - got, 1 << 16)), 0, 2,
                             1, &section);
            if (n == OV_HOLE) continue; // a gap in the data: skip it
            // Both the end and a decoding error stop here; what was read before them is still
            // returned.
            if (n <= 0) break;
            got += n;
        }
        return got / (channels * 2);
    }
    bool seek(int64_t frame) { return ov_pcm_seek(&vf_, frame) == 0; }

    int channels = 0;
    int rate = 0;
    int64_t frames = 0;

private:
    MemoryFile file_;
    OggVorbis_File vf_{};
    bool open_ = false;
};

class VorbisReader : public PcmReader {
public:
    std::unique_ptr<VorbisFile> file;
    long read(int16_t* out, long frames) override { return file->read(out, frames); }
    bool seek(int64_t frame) override { return file->seek(frame); }
};

class ArrayReader : public PcmReader {
public:
    std::shared_ptr<const SoundData> data;
    int64_t pos = 0;
    long read(int16_t* out, long frames) override {
        // With 1000 frames and pos at 900, a request for 256 gives 100 and the next one gives 0.
        long n = static_cast<long>(std::clamp<int64_t>(data->frames - pos, 0, frames));
        // Positions count frames, while pcm holds single samples, so offsets and lengths are
        // multiplied by the channel count.
        std::copy_n(data->pcm.data() + pos * data->channels, n * data->channels, out);
        pos += n;
        return n;
    }
    bool seek(int64_t frame) override {
        pos = std::clamp<int64_t>(frame, 0, data->frames);
        return true;
    }
};

class SilenceReader : public PcmReader {
public:
    std::shared_ptr<const SoundData> data;
    int64_t pos = 0;
    long read(int16_t* out, long frames) override {
        // Counts down the remaining frames as ArrayReader does, so a silent sound ends at its set
        // length although it has no samples.
        long n = static_cast<long>(std::clamp<int64_t>(data->frames - pos, 0, frames));
        std::fill_n(out, n * data->channels, int16_t{0});
        pos += n;
        return n;
    }
    bool seek(int64_t frame) override {
        pos = std::clamp<int64_t>(frame, 0, data->frames);
        return true;
    }
};

} // namespace

std::shared_ptr<const SoundData> SoundData::fromMemory(std::string bytes, std::string* error) {
    // The bytes are moved into a shared string first, so a streamed sound keeps the very buffer
    // that was opened here, without a copy.
    auto shared = std::make_shared<const std::string>(std::move(bytes));
    VorbisFile vf;
    if (!vf.open(shared, error)) return nullptr;
    auto data = std::make_shared<SoundData>();
    data->channels = vf.channels;
    data->rate = vf.rate;
    data->frames = vf.frames;
    // At 44100 frames per second, 441000 frames are still decoded whole and 441001 are streamed.
    // pcm then stays empty, which is how streamed() and PcmReader::open() know the sound.
    if (static_cast<double>(vf.frames) > STREAM_THRESHOLD_SECONDS * vf.rate) {
        data->encoded = shared;
        return data;
    }
    // Decode whole; the header's length can be off for damaged files, so keep what actually decodes.
    std::vector<int16_t> pcm(static_cast<size_t>(std::max<int64_t>(vf.frames, 0) * vf.channels));
    int64_t done = 0;
    // Room for 4096 frames of two channels, the most that open() accepts.
    std::vector<int16_t> chunk(4096 * 2);
    while (true) {
        long n = vf.read(chunk.data(), 4096);
        if (n <= 0) break;
        // Grows the buffer when more frames decode than the header promised; the resize after the
        // loop cuts it when fewer do.
        if (static_cast<size_t>((done + n) * vf.channels) > pcm.size()) pcm.resize((done + n) * vf.channels);
        std::copy_n(chunk.data(), n * vf.channels, pcm.data() + done * vf.channels);
        done += n;
    }
    pcm.resize(static_cast<size_t>(done * vf.channels));
    data->frames = done;
    data->pcm = std::move(pcm);
    if (done == 0) {
        // Nothing to play: still a valid, empty sound of length 0, streamed from nothing.
        data->encoded = shared;
    }
    return data;
}

std::shared_ptr<const SoundData> SoundData::fromFile(const std::string& path, std::string* error) {
    std::string bytes;
    try {
        // getBytes reports failure by throwing; it is turned into the null result and error text
        // that fromMemory() also uses.
        bytes = File::getBytes(path);
    } catch (const FileError&) {
        if (error) *error = "cannot open the file";
        return nullptr;
    }
    return fromMemory(std::move(bytes), error);
}

std::shared_ptr<const SoundData> SoundData::silence(double ms, int rate, int channels) {
    auto data = std::make_shared<SoundData>();
    data->rate = rate;
    data->channels = channels;
    // Adding 0.5 before the cast rounds to the nearest frame: 0.99 ms at 44100 is 43.659 and gives
    // 44. A negative length gives 0 frames.
    data->frames = static_cast<int64_t>(std::max(0.0, ms) * rate / 1000.0 + 0.5);
    return data;
}

std::unique_ptr<PcmReader> PcmReader::open(const std::shared_ptr<const SoundData>& data) {
    if (!data) return nullptr;
    // Decoded samples come first, then encoded bytes. Data with neither, as silence() makes it,
    // gets the reader that writes zeros.
    if (!data->pcm.empty()) {
        auto r = std::make_unique<ArrayReader>();
        r->data = data;
        return r;
    }
    if (data->encoded) {
        auto vf = std::make_unique<VorbisFile>();
        if (!vf->open(data->encoded, nullptr)) return nullptr;
        auto r = std::make_unique<VorbisReader>();
        r->file = std::move(vf);
        return r;
    }
    auto r = std::make_unique<SilenceReader>();
    r->data = data;
    return r;
}

std::map<std::string, std::shared_ptr<const SoundData>> SoundCache::entries_;
std::set<std::string> SoundCache::failed_;

std::shared_ptr<const SoundData> SoundCache::get(const std::string& id) {
    // The entries are looked up before load() checks the failed ids, so data given to put() is
    // served even under an id that failed earlier.
    auto it = entries_.find(id);
    if (it != entries_.end()) return it->second;
    auto data = load(id);
    if (data) entries_[id] = data;
    return data;
}

bool SoundCache::has(const std::string& id) {
    return entries_.count(id) > 0;
}

std::shared_ptr<const SoundData> SoundCache::load(const std::string& id) {
    // A sound played on every beat from a damaged file would be read and traced beat after beat.
    if (failed_.count(id)) return nullptr;
    std::string error;
    std::shared_ptr<const SoundData> data;
    auto file = GameFiles::find(id);
    if (file.found == GameFiles::Found::Refused)
        error = "it is not a file of the game's assets/ or mods/ folders";
    else if (file.found == GameFiles::Found::Missing)
        error = "no such file";
    else
        data = SoundData::fromFile(file.path, &error);
    if (!data) {
        // Missing, refused and undecodable files are all remembered here, so a file added later is
        // not found until clear() is called.
        failed_.insert(id);
        trace("cannot load the sound \"", id, "\": ", error);
    }
    return data;
}

void SoundCache::put(const std::string& id, std::shared_ptr<const SoundData> data) {
    // Null is ignored, so an entry in the map is never null and has() means there is data.
    if (data) entries_[id] = std::move(data);
}

bool SoundCache::remove(const std::string& id) {
    // Only the cache's share is released; a sound that holds the data keeps it. A failed id stays
    // marked as failed.
    return entries_.erase(id) > 0;
}

void SoundCache::clear() {
    entries_.clear();
    failed_.clear();
}
