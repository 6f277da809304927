#pragma once
// Disk access for the game's data, relative to the working folder (the game folder). Paths are plain strings
// with "/" separators. Lookups try the exact spelling first; when that misses, an optional case-insensitive
// match per component covers data written on a file system that ignores case.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class FileError : public std::runtime_error {
public:
    FileError(const std::string& message, std::string path)
        : std::runtime_error(message), path(std::move(path)) {}
    std::string path;
};

class FileSystem {
public:
    // On by default; tests of exact lookups can turn it off.
    static bool caseInsensitiveFallback;

    static bool exists(std::string_view path);
    static bool isDirectory(std::string_view path);
    // Entry names (not paths), sorted by byte order so editor lists are stable; empty for a missing folder.
    static std::vector<std::string> readDirectory(std::string_view path);
    static void createDirectory(std::string_view path); // with parents; throws FileError

    // The path that names the file on disk: the exact path when it exists, else the case-insensitive match,
    // else the path as given. A library asset id ("lib:assets/lib/x") maps to its disk file.
    static std::string resolve(std::string_view path);
    // Forget cached folder listings (after writing files that later lookups must see under another case).
    static void clearCache();
};

class File {
public:
    // The whole file as text, without a leading byte-order mark. Throws FileError.
    static std::string getContent(std::string_view path);
    static std::string getBytes(std::string_view path); // raw, BOM kept
    enum class Read { Ok, Missing, NotAFile, TooLarge, Failed };
    // A real path (not resolved), read whole into out: only a regular file, opened without blocking (a pipe
    // in its place would wait for a writer), and no more than limit bytes. Failed leaves errno set.
    static Read readRegular(const std::string& path, size_t limit, std::string& out);
    // Writes through a temporary file that is renamed over the target, so a crash never leaves a half-written
    // file. Throws FileError.
    static void saveContent(std::string_view path, std::string_view content);
};
