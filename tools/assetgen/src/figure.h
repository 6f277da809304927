// Simple stage figures for the placeholder characters: flat shapes, a face, and a pose per
// animation, so that a viewer can tell which animation plays (direction, miss, hey, death...).
#pragma once

#include <string>

#include "image.h"

namespace ag {

enum class Headwear { None, Cap, Hat, Horns, LongHair, Spiky, Bun };

struct FigureStyle {
    Color skin = Color::hex(0xF2D2B6);
    Color hair = Color::hex(0x2F6FD6);
    Color shirt = Color::hex(0xF2F2F2);
    Color pants = Color::hex(0x3B5BDB);
    Color shoes = Color::hex(0xE23A3A);
    Color accent = Color::hex(0xE23A3A); // cap, tie, dress trim
    Color eyes = Color::hex(0x1B1B2F);
    Color outline = Color::hex(0x17121F);
    Headwear headwear = Headwear::Cap;
    bool dress = false;      // a skirt instead of trousers
    bool ghost = false;      // a tapering tail instead of legs, translucent
    bool speaker = false;    // stands on a loudspeaker (the girlfriend)
    bool microphone = false; // holds a microphone in the right hand
    int facing = 0;          // idle gaze: -1 left, 0 front, 1 right
    // Proportions in figure units (the figure is 100 units tall).
    float legLen = 26, torsoLen = 27, torsoW = 25, headR = 14, armLen = 22, limbR = 3.6f;
};

enum class Mouth { Smile, Open, Wide, Frown, Grin, Scream, Flat };
enum class Brows { None, Normal, Angry, Sad };

struct Pose {
    float crouch = 0;    // units the body is lowered
    float lean = 0;      // units the upper body is shifted sideways
    Vec2 handL{-13, 20}; // left hand relative to the left shoulder (units)
    Vec2 handR{13, 20};  // right hand relative to the right shoulder
    Vec2 headOffset{0, 0};
    float headTilt = 0; // radians
    Vec2 look{0, 0};    // pupils, -1..1
    Mouth mouth = Mouth::Smile;
    Brows brows = Brows::Normal;
    bool eyesX = false; // knocked out
    bool eyesClosed = false;
    int arrow = -1;         // lane arrow emblem on the chest: 0 left .. 3 right
    bool arrowAlt = false;  // the alternate-animation emblem (a ringed star)
    bool arrowMiss = false; // greyed arrow with a cross
    std::string label;      // a word on the chest ("HEY!")
    float hairSwing = 0;    // units (long hair sway)
    float greyscale = 0;    // 0..1
    Color tint{0, 0, 0, 0}; // tint colour; a = amount
    float alpha = 1;
    float glow = 0;         // 0..1, a soft ring behind the figure
    float shakeX = 0;       // units
    float tearDrop = 0;     // 0..1 size of a sweat/tear drop
    float speakerPulse = 0; // 0..1 speaker cone bump
};

// Draws the figure into a canvas; the figure's feet stand at the bottom centre.
Canvas drawFigure(const FigureStyle& s, const Pose& p, int w, int h, float figureHeightPx);

// A head-and-shoulders portrait (health icons, dialogue portraits, menu art).
Canvas drawPortrait(const FigureStyle& s, const Pose& p, int w, int h, float headRadiusPx, Vec2 headCenter);

// The standard pose of a sing direction (0 left .. 3 right), scaled by `amount` from idle.
Pose singPose(const FigureStyle& s, int dir, float amount);
Pose idlePose(const FigureStyle& s, float bob);

// Lane colours: purple, blue, green, red (left, down, up, right).
Color laneColor(int lane);

} // namespace ag
