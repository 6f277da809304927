#pragma once
// The runtime's string helpers. Trimming removes only characters 9-13 and 32; case changes are ASCII only.
#include <string>
#include <string_view>
#include <vector>

namespace StringTools {
bool isSpace(char c);
std::string trim(std::string_view s);
std::string ltrim(std::string_view s);
std::string rtrim(std::string_view s);
// An empty separator splits into UTF-8 code points; empty pieces are kept.
std::vector<std::string> split(std::string_view s, std::string_view sep);
std::string join(const std::vector<std::string>& parts, std::string_view sep);
std::string toLowerCase(std::string_view s);
std::string toUpperCase(std::string_view s);
bool startsWith(std::string_view s, std::string_view prefix);
bool endsWith(std::string_view s, std::string_view suffix);
// -1 when absent, as the runtime.
int indexOf(std::string_view s, std::string_view what, int start = 0);
int lastIndexOf(std::string_view s, std::string_view what);
std::string replace(std::string_view s, std::string_view from, std::string_view to);
// A negative pos counts from the end; len < 0 takes the rest.
std::string substr(std::string_view s, int pos, int len = -1);
std::string substring(std::string_view s, int start, int end = -1);
std::string lpad(std::string_view s, char c, int length);
// Strips a UTF-8 byte-order mark.
std::string stripBom(std::string_view s);
// Number of UTF-8 code points.
int utf8Length(std::string_view s);
// Files saved by older editors may hold Latin-1 bytes: every byte that is not part of a well-formed UTF-8
// sequence becomes the UTF-8 form of its Latin-1 character. `repaired` counts those bytes.
std::string latin1Fallback(std::string_view s, size_t* repaired = nullptr);
} // namespace StringTools
