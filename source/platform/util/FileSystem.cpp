/*
 * Turns the game's path strings into files on disk and reads or writes them whole. Lookups go
 * through resolve(), which strips a library prefix, tries the exact path and only then walks it
 * component by component through cached folder listings to find another case. Creating a folder
 * and saving a file use the path as given, and readRegular() expects one already resolved. The
 * listing cache and the sets of already traced names are static state shared by all calls.
 */
#include "platform/util/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <set>

#include "platform/util/StringTools.h"
#include "platform/util/Trace.h"

namespace fs = std::filesystem;

bool FileSystem::caseInsensitiveFallback = true;

namespace {

struct Listing {
    fs::file_time_type stamp;
    std::vector<std::string> names;
};
std::map<std::string, Listing>& listings() {
    static std::map<std::string, Listing> m;
    return m;
}
std::set<std::string>& tracedFolds() {
    static std::set<std::string> s;
    return s;
}

bool isLibChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// "lib:assets/lib/file" -> "assets/lib/file"; anything else unchanged.
std::string mapLibraryId(std::string_view path) {
    // For "songs:assets/songs/a.ogg", lib is "songs" and the rest starts with "assets/songs/", so
    // the result is "assets/songs/a.ogg". With "songs:data/a.ogg" the rest fails that test and the
    // id comes back whole.
    size_t colon = path.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::string(path);
    std::string_view lib = path.substr(0, colon);
    if (!std::all_of(lib.begin(), lib.end(), isLibChar)) return std::string(path);
    std::string prefix = "assets/" + std::string(lib) + "/";
    std::string_view rest = path.substr(colon + 1);
    if (!StringTools::startsWith(rest, prefix)) return std::string(path);
    static std::set<std::string> traced;
    if (traced.insert(std::string(lib)).second)
        trace("reading library asset ids from disk through their files, e.g. ", std::string(path));
    return std::string(rest);
}

bool existsExact(const std::string& p) {
    std::error_code ec;
    return fs::exists(fs::path(p), ec);
}

// The sorted names in dir ("" is the working folder), or null when its modification time cannot be
// read. The pointer leads into the cache: a later refresh of the same folder or clearCache() ends
// its use.
const std::vector<std::string>* listing(const std::string& dir) {
    std::error_code ec;
    fs::path d = dir.empty() ? fs::path(".") : fs::path(dir);
    // Read before the names: taken afterwards, it could mark a list that is already out of date as
    // current.
    auto stamp = fs::last_write_time(d, ec);
    if (ec) return nullptr;
    auto& cache = listings();
    auto it = cache.find(dir);
    if (it != cache.end() && it->second.stamp == stamp) return &it->second.names;
    Listing l;
    l.stamp = stamp;
    for (auto& e : fs::directory_iterator(d, ec))
        l.names.push_back(e.path().filename().string());
    std::sort(l.names.begin(), l.names.end());
    return &(cache[dir] = std::move(l)).names;
}

// Component-wise case-insensitive match; "" when some component has no match.
std::string foldCase(const std::string& path) {
    std::string p = StringTools::replace(path, "\\", "/");
    if (p.empty() || p[0] == '/') return "";
    std::string cur;
    // With data/song.json on disk, "Data/Song.json" goes like this: "Data" is not there, the
    // listing of "" gives "data"; then "data/Song.json" is not there and the listing of "data"
    // gives "song.json".
    for (const auto& comp : StringTools::split(p, "/")) {
        if (comp.empty() || comp == ".") continue;
        std::string next = cur.empty() ? comp : cur + "/" + comp;
        // The exact spelling wins at each level; ".." is taken as it is, since listings do not
        // contain it.
        if (comp == ".." || existsExact(next)) {
            cur = next;
            continue;
        }
        const auto* names = listing(cur);
        if (!names) return "";
        std::string lower = StringTools::toLowerCase(comp);
        // The names are sorted, so of several that differ only in case the first in byte order is
        // taken.
        auto hit = std::find_if(names->begin(), names->end(),
                                [&](const std::string& n) { return StringTools::toLowerCase(n) == lower; });
        if (hit == names->end()) return "";
        cur = cur.empty() ? *hit : cur + "/" + *hit;
    }
    if (cur.empty()) return "";
    if (tracedFolds().insert(path).second) trace("file found under another case: ", path, " -> ", cur);
    return cur;
}

} // namespace

std::string FileSystem::resolve(std::string_view path) {
    std::string p = mapLibraryId(path);
    if (p.empty() || existsExact(p) || !caseInsensitiveFallback) return p;
    std::string folded = foldCase(p);
    return folded.empty() ? p : folded;
}

bool FileSystem::exists(std::string_view path) {
    if (path.empty()) return false;
    return existsExact(resolve(path));
}

bool FileSystem::isDirectory(std::string_view path) {
    if (path.empty()) return false;
    std::error_code ec;
    return fs::is_directory(fs::path(resolve(path)), ec);
}

std::vector<std::string> FileSystem::readDirectory(std::string_view path) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(fs::path(resolve(path)), ec))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

void FileSystem::createDirectory(std::string_view path) {
    std::error_code ec;
    fs::create_directories(fs::path(std::string(path)), ec);
    if (ec)
        throw FileError("cannot create folder " + std::string(path) + ": " + ec.message(), std::string(path));
}

void FileSystem::clearCache() {
    listings().clear();
}

// Only Ok promises the whole file in out; a read that fails midway can leave its first part there.
File::Read File::readRegular(const std::string& path, size_t limit, std::string& out) {
    out.clear();
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? Read::Missing : Read::Failed;
    // close() may change errno, so the caller gets the value from before it.
    auto fail = [fd](Read r) {
        int err = errno;
        close(fd);
        errno = err;
        return r;
    };
    struct stat st {};
    if (fstat(fd, &st) != 0) return fail(Read::Failed);
    if (!S_ISREG(st.st_mode)) return fail(Read::NotAFile);
    if (static_cast<uint64_t>(st.st_size) > limit) return fail(Read::TooLarge);
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(Read::Failed);
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
        // It may grow while it is read.
        if (out.size() > limit) {
            out.clear();
            return fail(Read::TooLarge);
        }
    }
    close(fd);
    return Read::Ok;
}

std::string File::getBytes(std::string_view path) {
    std::string p = FileSystem::resolve(path);
    std::string named(path);
    std::string out;
    // An empty path counts as missing without an open. The errors name the path the caller gave,
    // not the resolved one.
    switch (p.empty() ? Read::Missing : readRegular(p, std::numeric_limits<size_t>::max(), out)) {
    case Read::Ok:
        return out;
    case Read::NotAFile:
        throw FileError("cannot read file " + named + ": not a regular file", named);
    default:
        throw FileError("cannot read file " + named, named);
    }
}

std::string File::getContent(std::string_view path) {
    return StringTools::stripBom(getBytes(path));
}

void File::saveContent(std::string_view path, std::string_view content) {
    std::string target(path);
    fs::path tp(target);
    std::string dir = tp.parent_path().string();
    // In the target's own folder, because rename() cannot cross file systems: saves/a.json is
    // first written as saves/.a.json.tmp plus six characters.
    std::string tmp = (dir.empty() ? std::string() : dir + "/") + "." + tp.filename().string() + ".tmpXXXXXX";
    std::vector<char> name(tmp.begin(), tmp.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) throw FileError("cannot write file " + target + ": " + std::strerror(errno), target);
    // Throws, so the code after a call to it does not run. errno is saved first because the
    // cleanup calls may change it.
    auto fail = [&](const char* what) {
        int err = errno;
        close(fd);
        unlink(name.data());
        throw FileError(std::string(what) + " " + target + ": " + std::strerror(err), target);
    };
    const char* data = content.data();
    size_t left = content.size();
    while (left > 0) {
        ssize_t n = write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("cannot write file");
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // incomplete content.
    if (fsync(fd) != 0) fail("cannot flush file");
    // mkstemp() makes the file accessible to its owner only.
    fchmod(fd, 0644);
    // fail() would close the descriptor a second time, so this branch removes the temporary file
    // itself.
    if (close(fd) != 0) {
        unlink(name.data());
        throw FileError("cannot write file " + target, target);
    }
    if (rename(name.data(), target.c_str()) != 0) {
        int err = errno;
        unlink(name.data());
        throw FileError("cannot replace file " + target + ": " + std::strerror(err), target);
    }
    // Flushing the folder makes the rename itself last through a crash. The new content is already
    // in place, so a failure here is not reported.
    int dfd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
}
