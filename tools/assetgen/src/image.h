// A small software canvas for flat, antialiased placeholder art.
//
// Pixels are premultiplied RGBA floats. Every shape is drawn from a signed distance
// function (negative inside), so edges get one pixel of antialiasing and nothing else:
// the generator never draws noise.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ag {

struct Vec2 {
    float x = 0, y = 0;
};
inline Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, float s) {
    return {a.x * s, a.y * s};
}
inline float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
inline float length(Vec2 a) {
    return std::sqrt(dot(a, a));
}
inline Vec2 rotate(Vec2 p, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

// Straight (not premultiplied) colour, components 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    static Color hex(uint32_t rgb, float alpha = 1.0f) {
        return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, alpha};
    }
    Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    Color lighter(float t) const { return {r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t, a}; }
    Color darker(float t) const { return {r * (1 - t), g * (1 - t), b * (1 - t), a}; }
};
Color mix(Color a, Color b, float t);

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

class Canvas {
public:
    Canvas() = default;
    Canvas(int w, int h);

    int width() const { return w_; }
    int height() const { return h_; }
    bool empty() const { return w_ == 0 || h_ == 0; }

    // Premultiplied pixel access.
    float* at(int x, int y) { return &px_[(size_t(y) * w_ + x) * 4]; }
    const float* at(int x, int y) const { return &px_[(size_t(y) * w_ + x) * 4]; }

    void clear(Color c);
    // Composite a premultiplied source colour with coverage onto pixel (x, y).
    void blend(int x, int y, Color c, float coverage);

    // Fill where sdf(x, y) < 0, antialiased over one pixel; bbox limits the work.
    void fillSdf(float x0, float y0, float x1, float y1, const std::function<float(Vec2)>& sdf, Color c);
    void fillSdfShaded(float x0, float y0, float x1, float y1, const std::function<float(Vec2)>& sdf,
                       const std::function<Color(Vec2)>& shade);

    void rect(float x, float y, float w, float h, Color c, float radius = 0);
    void rectOutline(float x, float y, float w, float h, float thickness, Color c, float radius = 0);
    void verticalGradient(float x, float y, float w, float h, Color top, Color bottom, float radius = 0);
    void circle(Vec2 c, float r, Color col);
    void ring(Vec2 c, float r, float thickness, Color col);
    void ellipse(Vec2 c, float rx, float ry, Color col);
    void capsule(Vec2 a, Vec2 b, float r, Color col);
    void polygon(const std::vector<Vec2>& pts, Color col, float rounding = 0);
    // Polygon with an outline drawn outside the fill.
    void polygonOutlined(const std::vector<Vec2>& pts, Color fill, Color outline, float outlineWidth,
                         float rounding = 0);

    // Copy src onto this canvas at (dx, dy) with source-over compositing.
    void draw(const Canvas& src, int dx, int dy, float alpha = 1.0f);
    // Nearest-neighbour scaled copy (pixel-art upscaling).
    Canvas scaledNearest(int factor) const;
    // Bilinear resample to a new size.
    Canvas resized(int w, int h) const;
    Canvas flippedX() const;
    Canvas sub(Rect r) const;

    // Colour operations on the whole canvas.
    void tint(Color target, float amount); // blend every pixel's colour toward target
    void greyscale();
    void multiplyAlpha(float a);
    // Snap alpha to 0 or 1 (crisp pixel art).
    void binarizeAlpha();

    // Smallest rectangle holding every pixel with alpha > 0; {0,0,0,0} when empty.
    Rect opaqueBounds() const;

    // 8-bit straight RGBA, row-major.
    std::vector<uint8_t> toRgba8() const;
    bool samePixels(const Canvas& o) const;
    uint64_t hash() const;

private:
    int w_ = 0, h_ = 0;
    std::vector<float> px_;
};

// Signed distance helpers (negative inside).
float sdRoundBox(Vec2 p, Vec2 center, Vec2 halfSize, float radius);
float sdCircle(Vec2 p, Vec2 c, float r);
float sdSegment(Vec2 p, Vec2 a, Vec2 b);
float sdPolygon(Vec2 p, const std::vector<Vec2>& v);

// Shape builders.
// An arrow of the note lanes: dir 0 left, 1 down, 2 up, 3 right; `size` is its full height.
std::vector<Vec2> arrowShape(Vec2 center, float size, int dir);
std::vector<Vec2> starShape(Vec2 center, float outerR, float innerR, int points, float rotation = 0);
std::vector<Vec2> regularPolygon(Vec2 center, float r, int sides, float rotation = 0);

} // namespace ag
