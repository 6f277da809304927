#pragma once
// The frame-rate counter: "FPS: N", the frames drawn during the last second, in window pixels above the game.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/util/Object.h"

class FPS : public Object {
public:
    FPS(double x = 10, double y = 10, uint32_t color = 0x000000) : x(x), y(y), textColor(color) {}
    const char* className() const override { return "openfl.display.FPS"; }

    double x, y;
    uint32_t textColor; // RGB
    bool visible = true;
    int currentFPS = 0;
    int size = 12;

    // Called once per drawn frame with the game's clock in milliseconds.
    void frameDrawn(double nowMs);
    std::string text() const { return "FPS: " + std::to_string(currentFPS); }

private:
    // The draw times of the last second, oldest at head_: a ring that only grows when the rate does. It
    // starts with room for rates far above any display's, so that an unthrottled loop counts its frames
    // without allocating in them.
    std::vector<double> times_ = std::vector<double>(8192);
    size_t head_ = 0, count_ = 0;
};
