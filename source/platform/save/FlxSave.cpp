/*
 * Maps a slot name to one JSON file and one in-memory record, held in a process-wide cache keyed
 * by the file's full path. A bind checks the name, works out the folder and loads the file only on
 * a cache miss; objects bound to the same path then share one slot. A flush turns the record into
 * text, compares its digest with the slot's last known one, and replaces the file through a
 * temporary one if they differ. Flushing and erasing need a bind first; until then the record
 * lives in memory only.
 */
#include "platform/save/FlxSave.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <map>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/FlxG.h"
#include "platform/util/FileSystem.h"
#include "platform/util/Json.h"
#include "platform/util/Trace.h"

FlxSave FlxG::save;

// State shared through shared_ptr by the cache and the objects bound to the file, so it outlives
// its removal from the cache while one of them still holds it.
struct FlxSave::Slot {
    std::string folder;
    std::string file;
    Dynamic data = Dynamic::record();
    // A digest of the file's text as last read or written (the text itself is not kept); a flush of the
    // same text is skipped.
    size_t onDiskHash = 0;
    // Set only after a valid read or a successful write. The digest alone cannot say "unknown",
    // since 0 is a possible hash value.
    bool onDiskKnown = false;
    // The file exists but could not be read or set aside: never write over it.
    bool keepOff = false;
};

namespace {
constexpr const char* DEFAULT_COMPANY = "kettlebloom99";
constexpr const char* DEFAULT_FILE = "MorrikEngine";

std::map<std::string, std::shared_ptr<FlxSave::Slot>>& slotCache() {
    static std::map<std::string, std::shared_ptr<FlxSave::Slot>> cache;
    return cache;
}

// Call this straight after the failing call, because later library calls may overwrite errno.
std::string errnoText() {
    return std::strerror(errno);
}

// Tries the XDG variable, then HOME, then the password database, and takes absolute paths only. An
// empty result means no folder was found, and callers must check for it.
std::string dataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // XDG's base directory rules ignore a relative value.
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share";
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* found = nullptr;
    // The entry's strings live in buf, so the path is copied into a std::string before buf goes
    // away.
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return std::string(found->pw_dir) + "/.local/share";
    return "";
}

// Creates every missing folder of an absolute path, private to the user as the data home should be.
bool makeFolders(const std::string& folder) {
    // Starting at 1 skips the leading slash, so mkdir never gets an empty path. For "/a/b" the
    // loop makes "/a", then "/a/b", where find returns npos and the loop ends.
    for (size_t pos = 1;; ++pos) {
        pos = folder.find('/', pos);
        std::string part = folder.substr(0, pos);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (pos == std::string::npos) break;
    }
    // EEXIST is also reported when a plain file has the name, so the last path is checked to be a
    // folder.
    struct stat st {};
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

size_t digest(const std::string& text) {
    return std::hash<std::string>{}(text);
}

// write may take only part of the text: if 6 of 10 bytes go out, the next round sends the
// remaining 4. A call interrupted by a signal is repeated.
bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Temporary file in the same folder, synced, then renamed over the slot: the slot is never half written.
bool writeAtomically(const std::string& folder, const std::string& file, const std::string& text) {
    if (!makeFolders(folder)) {
        trace("cannot create the save folder ", folder, ": ", errnoText());
        return false;
    }
    // mkostemp replaces the X's in place, so temp afterwards holds the real name that rename and
    // unlink need.
    std::string temp = file + ".tmp-XXXXXX";
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        trace("cannot write the save file ", file, ": ", errnoText());
        return false;
    }
    // The contents must be synced before the rename; otherwise a crash could leave the new name
    // pointing at incomplete data.
    bool ok = writeAll(fd, text) && fsync(fd) == 0;
    // Saved here because close and unlink can change errno. A close error counts only if the
    // earlier steps succeeded, so the first failure is the one traced.
    int err = errno;
    if (close(fd) != 0 && ok) ok = false, err = errno;
    if (ok && rename(temp.c_str(), file.c_str()) != 0) ok = false, err = errno;
    if (!ok) {
        unlink(temp.c_str());
        trace("cannot write the save file ", file, ": ", std::strerror(err));
        return false;
    }
    // The rename itself reaches the disk with the folder.
    int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: the new file is already in place, so a failure here does not make the write
    // fail.
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}

std::string timeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Moves a damaged slot file out of the way under a name no later bind reads.
bool setAside(const std::string& file, std::string& moved) {
    // The stamp has one-second resolution, so a taken name gets "-1", then "-2", until a free one
    // is found.
    std::string base = file + ".bad-" + timeStamp();
    moved = base;
    for (int i = 1; access(moved.c_str(), F_OK) == 0; ++i)
        moved = base + "-" + std::to_string(i);
    return rename(file.c_str(), moved.c_str()) == 0;
}

// Always returns a usable slot. A missing file leaves the defaults, so the first flush writes; an
// unreadable one sets keepOff; damaged or oversized ones fall through to being set aside.
std::shared_ptr<FlxSave::Slot> loadSlot(const std::string& folder, const std::string& file) {
    auto slot = std::make_shared<FlxSave::Slot>();
    slot->folder = folder;
    slot->file = file;
    std::string text;
    std::string problem;
    switch (File::readRegular(file, FlxSave::MAX_FILE_BYTES, text)) {
    case File::Read::Missing:
        return slot;
    case File::Read::NotAFile:
        trace("the save file ", file, " is not a regular file; it is left alone and the slot starts empty");
        slot->keepOff = true;
        return slot;
    case File::Read::Failed:
        trace("cannot read the save file ", file, ": ", errnoText(),
              "; it is left alone and the slot starts empty");
        slot->keepOff = true;
        return slot;
    case File::Read::TooLarge:
        problem = "larger than " + std::to_string(FlxSave::MAX_FILE_BYTES >> 20) + " MB";
        break;
    case File::Read::Ok:
        try {
            Dynamic parsed = Json::parse(text, file);
            if (parsed.isRecord()) {
                slot->data = parsed;
                // The digest covers the raw text, not the parsed record, so a file with the same
                // values but different spacing is rewritten at the next flush.
                slot->onDiskHash = digest(text);
                slot->onDiskKnown = true;
                return slot;
            }
            problem = "it does not hold an object";
        } catch (const JsonError& e) {
            problem = e.what();
        }
        break;
    }
    text.clear();
    text.shrink_to_fit();
    std::string moved;
    // Once the move succeeds the slot's path is free, so keepOff stays false and the next flush
    // may create a new file.
    if (setAside(file, moved)) {
        trace("the save file ", file, " is damaged (", problem, "); it is set aside as ", moved,
              " and the slot starts empty");
    } else {
        trace("the save file ", file, " is damaged (", problem, ") and cannot be set aside (", errnoText(),
              "); it is left alone and the slot starts empty");
        slot->keepOff = true;
    }
    return slot;
}

// An unsafe name is replaced as a whole, not cleaned up: "a/b" gives the fallback.
std::string folderName(const std::string& fromMeta, const char* fallback) {
    return !fromMeta.empty() && FlxSave::isSafeName(fromMeta) ? fromMeta : fallback;
}
} // namespace

FlxSave::FlxSave() : data(Dynamic::record()) {}

bool FlxSave::isSafeName(std::string_view name) {
    // With 200 bytes at most, ".json" and the 20 bytes of ".bad-" and time stamp bring a file name
    // to 225, within the usual 255-byte limit.
    if (name.empty() || name.size() > 200 || name == "." || name == "..") return false;
    // Read as unsigned so that UTF-8 bytes above 0x7F do not turn negative and count as control
    // characters.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
    return true;
}

bool FlxSave::isSafePath(std::string_view path) {
    if (path.empty()) return true;
    size_t start = 0;
    for (;;) {
        size_t slash = path.find('/', start);
        // Each piece must be a safe name by itself. "a/b" passes as "a" and "b", while "/a", "a/"
        // and "a//b" fail on an empty piece and "a/../b" fails on "..".
        if (!isSafeName(path.substr(start, slash - start))) return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

std::string FlxSave::saveFolder() {
    std::string home = dataHome();
    if (home.empty()) return "";
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    const auto& meta = Application::current().meta;
    return home + "/" + folderName(meta.company, DEFAULT_COMPANY) + "/" + folderName(meta.file, DEFAULT_FILE);
}

void FlxSave::clearCache() {
    // Objects already bound keep their old slot; a later bind of the same path gets a new one that
    // is not shared with them.
    slotCache().clear();
}

bool FlxSave::bind(const std::string& name, const std::string& path) {
    if (!isSafeName(name) || !isSafePath(path)) {
        trace("refusing a save slot whose name or path would leave the save folder");
        return false;
    }
    std::string base = saveFolder();
    if (base.empty()) {
        trace(
            "no per-user data folder (neither XDG_DATA_HOME nor HOME is set); the save slot stays in memory");
        return false;
    }
    std::string folder = path.empty() ? base : base + "/" + path;
    std::string file = folder + "/" + name + ".json";
    auto& cache = slotCache();
    auto it = cache.find(file);
    // Only a miss touches the disk. On a hit the shared record is used as it stands, including
    // changes not yet flushed.
    if (it == cache.end()) it = cache.emplace(file, loadSlot(folder, file)).first;
    slot_ = it->second;
    data = slot_->data;
    name_ = name;
    path_ = path;
    return true;
}

std::string FlxSave::filePath() const {
    return slot_ ? slot_->file : "";
}

bool FlxSave::flush() {
    if (!slot_) return false;
    if (!data.isRecord()) {
        trace("save slot ", name_, " holds no record; nothing is written");
        return false;
    }
    // Callers may have assigned a whole new record to the public member, so it is stored back for
    // later binds. This comes before the keepOff and size checks, so the slot is current in memory
    // even when nothing can be written.
    slot_->data = data;
    // The newline is part of the hashed text, so the digest matches the one loadSlot takes from
    // the same file in a later run.
    std::string text = Json::stringify(data, Json::Layout::Pretty, Json::Numbers::Exact) + "\n";
    if (slot_->keepOff) {
        trace("save slot ", slot_->file, " is not written: the file there could not be read");
        return false;
    }
    size_t hash = digest(text);
    if (slot_->onDiskKnown && hash == slot_->onDiskHash) return true;
    // Never write what the next start would set aside as damaged; the file keeps its last contents.
    if (text.size() > MAX_FILE_BYTES) {
        trace("save slot ", slot_->file, " is not written: ", text.size(),
              " bytes is more than a slot holds");
        return false;
    }
    if (!writeAtomically(slot_->folder, slot_->file, text)) return false;
    // Updated only after a successful write, so a failed flush is tried again by the next one.
    slot_->onDiskHash = hash;
    slot_->onDiskKnown = true;
    return true;
}

bool FlxSave::erase() {
    if (!slot_) return false;
    // Emptied in place, so every object bound to this slot sees it.
    if (auto rec = slot_->data.isRecord() ? slot_->data.recordPtr() : nullptr) {
        for (const auto& key : rec->keys())
            rec->remove(key);
    } else {
        slot_->data = Dynamic::record();
    }
    // Reattaches this object to the slot's record in case the caller had replaced its own.
    data = slot_->data;
    // A file that does not exist counts as deleted, as for a slot that was never flushed. On other
    // errors the flags below keep their values.
    if (unlink(slot_->file.c_str()) != 0 && errno != ENOENT) {
        trace("cannot delete the save file ", slot_->file, ": ", errnoText());
        return false;
    }
    // With the file gone, the next flush must write even if its text has the same digest as
    // before.
    slot_->onDiskKnown = false;
    slot_->keepOff = false;
    return true;
}

bool FlxSave::close() {
    // The object is unbound even if this fails, so the return value is the caller's only sign of
    // it. A record stored by the flush stays in the cached slot for a later bind.
    bool ok = flush();
    slot_ = nullptr;
    name_.clear();
    path_.clear();
    data = Dynamic::record();
    return ok;
}
