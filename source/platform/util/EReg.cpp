// Compiles a PCRE2 pattern once in the constructor; match() then runs it over a private copy of
// the subject and records each group as a start and length for matched() to cut out later. A
// failed match leaves no groups, so matched() then throws for group 0 too. The width macro must
// stand before pcre2.h, which picks its 8-bit function names by it.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "platform/util/EReg.h"

#include <pcre2.h>

struct EReg::Impl {
    pcre2_code* code = nullptr;
    pcre2_match_data* data = nullptr;
};

EReg::EReg(std::string_view pattern, std::string_view options) : impl_(std::make_unique<Impl>()) {
    uint32_t flags = PCRE2_UTF;
    for (char c : options) {
        if (c == 'i')
            flags |= PCRE2_CASELESS;
        else if (c == 'm')
            flags |= PCRE2_MULTILINE;
        else if (c == 's')
            flags |= PCRE2_DOTALL;
    }
    int err = 0;
    PCRE2_SIZE offset = 0;
    impl_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags, &err,
                                &offset, nullptr);
    if (!impl_->code) {
        PCRE2_UCHAR buf[256];
        pcre2_get_error_message(err, buf, sizeof buf);
        throw std::invalid_argument("bad pattern \"" + std::string(pattern) +
                                    "\": " + reinterpret_cast<const char*>(buf));
    }
    impl_->data = pcre2_match_data_create_from_pattern(impl_->code, nullptr);
}

EReg::~EReg() {
    if (impl_->data) pcre2_match_data_free(impl_->data);
    if (impl_->code) pcre2_code_free(impl_->code);
}

bool EReg::match(std::string_view s) {
    // The group offsets index this copy, so matched() works after the caller's text is gone.
    subject_.assign(s);
    groups_.clear();
    lastPos_ = -1;
    int rc = pcre2_match(impl_->code, reinterpret_cast<PCRE2_SPTR>(subject_.data()), subject_.size(), 0, 0,
                         impl_->data, nullptr);
    if (rc < 0) return false;
    PCRE2_SIZE* ov = pcre2_get_ovector_pointer(impl_->data);
    uint32_t n = pcre2_get_ovector_count(impl_->data);
    for (uint32_t i = 0; i < n; ++i) {
        // An unset group keeps its slot so that later numbers hold: (a)|(b) on "b" gives (0,1),
        // unset, (0,1).
        if (ov[2 * i] == PCRE2_UNSET)
            groups_.push_back({std::string::npos, 0});
        else
            groups_.push_back({ov[2 * i], ov[2 * i + 1] - ov[2 * i]});
    }
    // A byte offset into the UTF-8 text, not a character count.
    lastPos_ = static_cast<int>(ov[0]);
    return true;
}

std::string EReg::matched(int n) const {
    if (n < 0 || static_cast<size_t>(n) >= groups_.size()) throw std::out_of_range("no such group");
    auto [start, len] = groups_[static_cast<size_t>(n)];
    return start == std::string::npos ? std::string() : subject_.substr(start, len);
}
