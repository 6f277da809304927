#include <gtest/gtest.h>

#include <deque>
#include <random>

#include "platform/util/RingQueue.h"

namespace {

void expectSame(const RingQueue<int>& ring, const std::deque<int>& model, int step) {
    ASSERT_EQ(ring.size(), model.size()) << "step " << step;
    ASSERT_EQ(ring.empty(), model.empty()) << "step " << step;
    for (size_t i = 0; i < model.size(); ++i)
        ASSERT_EQ(ring[i], model[i]) << "step " << step << " index " << i;
    if (!model.empty()) {
        EXPECT_EQ(ring.front(), model.front());
        EXPECT_EQ(ring.back(), model.back());
    }
}

} // namespace

// Random pushes and pops at both ends against std::deque, across growth while the ring has wrapped, a
// reserve made with entries in it, and clears.
TEST(RingQueue, BehavesAsADeque) {
    RingQueue<int> ring;
    std::deque<int> model;
    std::mt19937 rng(3);
    for (int step = 0; step < 20000; ++step) {
        int op = static_cast<int>(rng() % 100);
        if (op < 50 || model.empty()) {
            ring.push_back(step);
            model.push_back(step);
        } else if (op < 80) {
            ring.pop_front();
            model.pop_front();
        } else if (op < 98) {
            ring.pop_back();
            model.pop_back();
        } else if (op < 99) {
            ring.reserve(ring.capacity() + 5);
        } else {
            ring.clear();
            model.clear();
        }
        expectSame(ring, model, step);
    }
}

// What audio needs of it: once it has held its most, moving along keeps the same storage.
TEST(RingQueue, KeepsItsStorage) {
    RingQueue<int> ring;
    ring.reserve(8);
    EXPECT_EQ(ring.capacity(), 8u);
    for (int i = 0; i < 1000; ++i) {
        ring.push_back(i);
        if (ring.size() > 8) ring.pop_front();
        if (ring.size() == 8) ring.pop_front();
    }
    ring.clear();
    EXPECT_EQ(ring.capacity(), 8u);
    EXPECT_TRUE(ring.empty());
}
