// Script sprites made one after another lie one after another in memory, however the heap was used before,
// so a frame over thousands of them reads memory in order; their memory is reused and given back.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "scripting/LuaSprite.h"

namespace {

uintptr_t at(const std::shared_ptr<LuaSprite>& s) {
    return reinterpret_cast<uintptr_t>(s.get());
}

// How many neighbours in making order lie right after each other.
size_t sideBySide(const std::vector<std::shared_ptr<LuaSprite>>& made) {
    size_t n = 0;
    for (size_t i = 1; i < made.size(); ++i) {
        uintptr_t gap = at(made[i]) - at(made[i - 1]);
        if (at(made[i]) > at(made[i - 1]) && gap < sizeof(LuaSprite) + 64) ++n;
    }
    return n;
}

} // namespace

TEST(LuaSpritePool, SpritesMadeInARowLieSideBySideInAHeapFullOfHoles) {
    // A heap with a sprite-sized hole between every two objects still in use.
    std::vector<std::shared_ptr<LuaSprite>> kept, freed;
    for (int i = 0; i < 4000; ++i)
        (i % 2 ? kept : freed).push_back(std::make_shared<LuaSprite>());
    freed.clear();

    std::vector<std::shared_ptr<LuaSprite>> made;
    for (int i = 0; i < 2000; ++i)
        made.push_back(LuaSprite::make(i, 0));
    EXPECT_GE(sideBySide(made), made.size() - 3);
    EXPECT_EQ(made[5]->x, 5);

    // Freed ones are made again in their place; more than a block's worth come and go.
    uintptr_t gone = at(made[100]);
    made[100].reset();
    EXPECT_EQ(at(LuaSprite::make()), gone);
    made.clear();
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 20000; ++i)
            made.push_back(LuaSprite::make());
        EXPECT_GE(sideBySide(made), made.size() - 8);
        made.clear();
    }
}
