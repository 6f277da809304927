/*
 * Trims, splits, searches, cuts and repairs text, returning new strings and leaving the input
 * alone. Positions and lengths are bytes; UTF-8 structure matters only to split() with an empty
 * separator, utf8Length() and latin1Fallback(). split() trusts the lead byte for a sequence's
 * length, while latin1Fallback() verifies whole sequences through utf8SequenceAt().
 */
#include "platform/util/StringTools.h"

#include <algorithm>

namespace StringTools {

bool isSpace(char c) {
    return (c >= 9 && c <= 13) || c == 32;
}

std::string ltrim(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && isSpace(s[i]))
        ++i;
    return std::string(s.substr(i));
}

std::string rtrim(std::string_view s) {
    size_t n = s.size();
    while (n > 0 && isSpace(s[n - 1]))
        --n;
    return std::string(s.substr(0, n));
}

std::string trim(std::string_view s) {
    // The temporary from ltrim() lives until the full expression ends, and rtrim() returns a copy,
    // so no view dangles.
    return rtrim(ltrim(s));
}

static size_t codePointLength(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c >> 5) == 0x6) return 2;
    if ((c >> 4) == 0xE) return 3;
    if ((c >> 3) == 0x1E) return 4;
    return 1; // a stray continuation byte stands alone
}

std::vector<std::string> split(std::string_view s, std::string_view sep) {
    std::vector<std::string> out;
    if (sep.empty()) {
        for (size_t i = 0; i < s.size();) {
            // A sequence cut off by the end of the text yields just the bytes that are left.
            size_t n = std::min(codePointLength(static_cast<unsigned char>(s[i])), s.size() - i);
            out.emplace_back(s.substr(i, n));
            i += n;
        }
        return out;
    }
    size_t start = 0;
    // There is always one piece more than there are separators: "a,,b," gives "a", "", "b" and "",
    // and empty text gives one empty piece.
    while (true) {
        size_t at = s.find(sep, start);
        if (at == std::string_view::npos) {
            out.emplace_back(s.substr(start));
            break;
        }
        out.emplace_back(s.substr(start, at - start));
        start = at + sep.size();
    }
    return out;
}

std::string join(const std::vector<std::string>& parts, std::string_view sep) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += sep;
        out += parts[i];
    }
    return out;
}

std::string toLowerCase(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string toUpperCase(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool startsWith(std::string_view s, std::string_view p) {
    // substr() shortens the count when s is shorter than p, so the comparison simply fails then.
    return s.substr(0, p.size()) == p;
}
bool endsWith(std::string_view s, std::string_view p) {
    return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}

int indexOf(std::string_view s, std::string_view what, int start) {
    if (start < 0) start = 0;
    // A start equal to the size is let through, so an empty search string is found at the very
    // end.
    if (static_cast<size_t>(start) > s.size()) return -1;
    size_t at = s.find(what, static_cast<size_t>(start));
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

int lastIndexOf(std::string_view s, std::string_view what) {
    size_t at = s.rfind(what);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

std::string replace(std::string_view s, std::string_view from, std::string_view to) {
    // An empty match would never move start forward, and the loop would not end.
    if (from.empty()) return std::string(s);
    std::string out;
    size_t start = 0;
    while (true) {
        size_t at = s.find(from, start);
        if (at == std::string_view::npos) break;
        out += s.substr(start, at - start);
        out += to;
        // The search resumes after the match in the source, so inserted text is not scanned again:
        // replacing "aa" by "b" in "aaa" gives "ba".
        start = at + from.size();
    }
    out += s.substr(start);
    return out;
}

std::string substr(std::string_view s, int pos, int len) {
    int n = static_cast<int>(s.size());
    // With "hello", pos -3 becomes 2, and len 2 then gives "ll"; a pos before the beginning
    // becomes 0.
    if (pos < 0) pos = std::max(0, n + pos);
    if (pos >= n) return "";
    if (len < 0 || pos + len > n) len = n - pos;
    return std::string(s.substr(static_cast<size_t>(pos), static_cast<size_t>(len)));
}

std::string substring(std::string_view s, int start, int end) {
    int n = static_cast<int>(s.size());
    if (end < 0) end = n;
    start = std::clamp(start, 0, n);
    end = std::clamp(end, 0, n);
    // Reversed bounds are swapped: "hello" from 4 to 1 gives "ell".
    if (start > end) std::swap(start, end);
    return std::string(s.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
}

std::string lpad(std::string_view s, char c, int length) {
    std::string out(s);
    while (static_cast<int>(out.size()) < length)
        out.insert(out.begin(), c);
    return out;
}

std::string stripBom(std::string_view s) {
    if (s.size() >= 3 && static_cast<unsigned char>(s[0]) == 0xEF &&
        static_cast<unsigned char>(s[1]) == 0xBB && static_cast<unsigned char>(s[2]) == 0xBF)
        return std::string(s.substr(3));
    return std::string(s);
}

namespace {
// Length of the well-formed sequence starting at s[i] (no overlong forms, no surrogates, at most U+10FFFF);
// 0 when none starts there.
size_t utf8SequenceAt(std::string_view s, size_t i) {
    auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = at(i);
    if (c < 0x80) return 1;
    size_t n;
    // The range allowed for the second byte narrows after four lead bytes: below A0 after E0 and
    // below 90 after F0 would be overlong, above 9F after ED a surrogate, and above 8F after F4
    // past U+10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF)
        n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else
        return 0;
    // Must come before the reads of the following bytes, which would otherwise run past the end.
    if (i + n > s.size()) return 0;
    if (at(i + 1) < lo || at(i + 1) > hi) return 0;
    for (size_t k = 2; k < n; ++k)
        if (at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
    return n;
}
} // namespace

std::string latin1Fallback(std::string_view s, size_t* repaired) {
    size_t bad = 0;
    std::string out;
    size_t copied = 0; // s[0, copied) is already in out, or nothing is bad yet
    for (size_t i = 0; i < s.size();) {
        size_t n = utf8SequenceAt(s, i);
        if (n) {
            i += n;
            continue;
        }
        if (bad++ == 0) out.reserve(s.size() + 16);
        out.append(s.substr(copied, i - copied));
        unsigned char c = static_cast<unsigned char>(s[i]);
        // c is at least 0x80 here, because ASCII always counts as well formed, so two bytes are
        // enough: E9 becomes C3 A9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
        // Only the one bad byte is consumed and the next is examined afresh, so in C3 41 the "A"
        // survives.
        copied = ++i;
    }
    if (repaired) *repaired = bad;
    if (!bad) return std::string(s);
    out.append(s.substr(copied));
    return out;
}

int utf8Length(std::string_view s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

} // namespace StringTools
