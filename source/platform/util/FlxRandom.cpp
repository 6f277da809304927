#include "platform/util/FlxRandom.h"

#include <chrono>
#include <utility>

namespace {
uint64_t clockSeed() {
    auto now = std::chrono::system_clock::now().time_since_epoch().count();
    auto mono = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<uint64_t>(now) ^ (static_cast<uint64_t>(mono) << 21);
}
} // namespace

FlxRandom::FlxRandom() {
    setSeed(clockSeed());
}

void FlxRandom::setSeed(uint64_t seed) {
    seed_ = seed;
    engine_.seed(seed);
}

uint64_t FlxRandom::resetInitialSeed() {
    setSeed(clockSeed());
    return seed_;
}

// The engine's output is the same everywhere; the standard distributions are not, so the mapping is ours.
double FlxRandom::unit() {
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

int32_t FlxRandom::int_(int32_t min, int32_t max) {
    if (min > max) std::swap(min, max);
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min) + 1;
    // Rejection keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do
        r = engine_();
    while (r >= limit);
    return static_cast<int32_t>(static_cast<int64_t>(min) + static_cast<int64_t>(r % span));
}

double FlxRandom::float_(double min, double max) {
    if (min == max) return min;
    double v = min + (max - min) * unit();
    // Rounding can land on max for wide ranges; keep the half-open promise.
    return v < max || min > max ? v : min;
}

bool FlxRandom::bool_(double chance) {
    return float_(0, 100) < chance;
}
