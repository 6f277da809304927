#pragma once
// The game's shared random generator (FlxG::random). Seeded from the clock at start; tests set the seed to
// get repeatable draws. int, float and bool are keywords in C++, hence the trailing underscores.
#include <cstdint>
#include <random>

class FlxRandom {
public:
    FlxRandom(); // seeded from the clock
    explicit FlxRandom(uint64_t seed) { setSeed(seed); }

    void setSeed(uint64_t seed);
    uint64_t initialSeed() const { return seed_; }
    // A fresh seed from the clock; returns it.
    uint64_t resetInitialSeed();

    // Uniform in [min, max], both ends included; the bounds may come in either order.
    int32_t int_(int32_t min = 0, int32_t max = INT32_MAX);
    // Uniform in [min, max); min when they are equal.
    double float_(double min = 0, double max = 1);
    // True with the given chance in percent.
    bool bool_(double chance = 50);

private:
    double unit(); // [0, 1)
    std::mt19937_64 engine_;
    uint64_t seed_ = 0;
};
