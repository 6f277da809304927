#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <vector>

#include "platform/util/PointerSet.h"

// Random inserts and erases over a small range of addresses (long probe runs, many wrapped around the
// table's end) agree with std::set at every step.
TEST(PointerSet, AgreesWithAnOrderedSetThroughRandomInsertsAndErases) {
    std::vector<int> slots(300);
    std::set<const void*> want;
    PointerSet got;
    std::mt19937 rng(5);
    for (int step = 0; step < 20000; ++step) {
        const void* p = &slots[rng() % slots.size()];
        if (rng() % 3 == 0) {
            ASSERT_EQ(got.erase(p), want.erase(p) == 1) << step;
        } else {
            ASSERT_EQ(got.insert(p), want.insert(p).second) << step;
        }
        ASSERT_EQ(got.size(), want.size()) << step;
        if (step % 97 == 0)
            for (auto& s : slots)
                ASSERT_EQ(got.contains(&s), want.count(&s) == 1) << step;
    }
    got.clear();
    EXPECT_EQ(got.size(), 0u);
    EXPECT_FALSE(got.contains(&slots[0]));
    EXPECT_FALSE(got.insert(nullptr));
}

// The map form keeps each pointer's value through the same moves of its entries.
TEST(PointerMap, KeepsEachValueThroughRandomInsertsAndErases) {
    std::vector<int> slots(300);
    std::map<const void*, size_t> want;
    PointerMap<size_t> got;
    std::mt19937 rng(9);
    for (size_t step = 0; step < 20000; ++step) {
        const void* p = &slots[rng() % slots.size()];
        if (rng() % 3 == 0)
            ASSERT_EQ(got.erase(p), want.erase(p) == 1) << step;
        else
            ASSERT_EQ(got.emplace(p, step), want.emplace(p, step).second) << step;
        if (step % 97 == 0)
            for (auto& s : slots) {
                auto w = want.find(&s);
                const size_t* g = got.find(&s);
                ASSERT_EQ(g != nullptr, w != want.end()) << step;
                if (g) ASSERT_EQ(*g, w->second) << step;
            }
    }
}
