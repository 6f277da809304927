#pragma once
// Counts heap allocations made through operator new while counting is on. Include it in exactly one source
// file of a benchmark program: it replaces the global allocation functions. MORRIK_ALLOC_TRACE=1 prints the
// call stack of each counted allocation (module+offset, for addr2line), to find who allocates.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <new>
#include <unistd.h>

namespace alloc_counter {
inline std::atomic<long> count{0};
inline std::atomic<bool> counting{false};
inline bool traceEach() {
    static const bool on = [] {
        const char* v = std::getenv("MORRIK_ALLOC_TRACE");
        return v && *v && *v != '0';
    }();
    return on;
}
inline void* allocate(std::size_t n) {
    if (counting.load(std::memory_order_relaxed)) {
        count.fetch_add(1, std::memory_order_relaxed);
        if (traceEach()) {
            counting = false; // the trace itself must not count
            void* frames[24];
            int depth = backtrace(frames, 24);
            dprintf(2, "--- allocation of %zu bytes\n", n);
            backtrace_symbols_fd(frames, depth, 2);
            counting = true;
        }
    }
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

// Allocations made between construction and value().
class Scope {
public:
    Scope() : start_(count.load()) { counting = true; }
    ~Scope() { counting = false; }
    long value() const { return count.load() - start_; }

private:
    long start_;
};
} // namespace alloc_counter

void* operator new(std::size_t n) {
    return alloc_counter::allocate(n);
}
void* operator new[](std::size_t n) {
    return alloc_counter::allocate(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return alloc_counter::allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return alloc_counter::allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
