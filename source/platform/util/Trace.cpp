#include "platform/util/Trace.h"

#include <cstdio>
#include <mutex>

namespace {
std::mutex traceMutex;
TraceSink traceSink;
} // namespace

void setTraceSink(TraceSink sink) {
    std::lock_guard<std::mutex> lock(traceMutex);
    traceSink = std::move(sink);
}

void trace_detail::emit(const char* file, int line, const std::string& message) {
    std::string text = std::string(file) + ":" + std::to_string(line) + ": " + message;
    std::lock_guard<std::mutex> lock(traceMutex);
    if (traceSink) {
        traceSink(text);
        return;
    }
    // Diagnostics belong on stderr, apart from anything a program prints as its output.
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}
