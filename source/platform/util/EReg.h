#pragma once
// Regular expressions (PCRE2, UTF-8). Options: "i" ignore case, "m" multi-line, "s" dot matches newlines,
// "g" is accepted and ignored by match().
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class EReg {
public:
    // Throws std::invalid_argument for a pattern that does not compile.
    EReg(std::string_view pattern, std::string_view options = "");
    ~EReg();
    EReg(const EReg&) = delete;
    EReg& operator=(const EReg&) = delete;

    bool match(std::string_view s);
    // Group n of the last match; "" for a group that did not take part. Throws std::out_of_range past the
    // groups.
    std::string matched(int n) const;
    int matchedPos() const { return lastPos_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string subject_;
    std::vector<std::pair<size_t, size_t>> groups_; // (start, length); start npos when unset
    int lastPos_ = -1;
};
