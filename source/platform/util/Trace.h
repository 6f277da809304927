#pragma once
// Diagnostic lines in the form "path:line: message", joined from the string forms of the arguments.
#include <functional>
#include <sstream>
#include <string>

#include "platform/util/StringForm.h"

namespace trace_detail {
void emit(const char* file, int line, const std::string& message);

template <typename... Args> std::string join(const Args&... args) {
    std::string out;
    ((out += stdString(args)), ...);
    return out;
}
} // namespace trace_detail

// Lines go to stderr; tests install a sink to capture them, and nullptr restores stderr.
using TraceSink = std::function<void(const std::string& line)>;
void setTraceSink(TraceSink sink);

#define trace(...) ::trace_detail::emit(__FILE__, __LINE__, ::trace_detail::join(__VA_ARGS__))

// For warnings that would repeat every frame: only the first few lines of a call site get through.
#define traceLimited(...)                                                                                    \
    do {                                                                                                     \
        static int traceLimitedCount_ = 0;                                                                   \
        if (traceLimitedCount_ < 5) {                                                                        \
            ++traceLimitedCount_;                                                                            \
            trace(__VA_ARGS__);                                                                              \
        }                                                                                                    \
    } while (0)
