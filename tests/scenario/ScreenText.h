#pragma once
// What a screen shows in words: its visible texts, as a player reads them.
#include <memory>
#include <string>

#include "platform/display/FlxGroup.h"
#include "platform/text/FlxText.h"

// The first visible text among the screen's own members that holds the words, or null.
template <typename Screen>
std::shared_ptr<FlxText> textShown(const Screen& screen, const std::string& words) {
    for (const auto& m : screen.members) {
        auto t = std::dynamic_pointer_cast<FlxText>(m);
        if (t && t->visible && t->exists && t->alpha > 0 && t->text.find(words) != std::string::npos)
            return t;
    }
    return nullptr;
}
