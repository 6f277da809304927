/*
 * Draws anti-aliased shapes into a float RGBA canvas, combines and resamples canvases, and
 * converts them to 8-bit pixels. Stored pixels have their colour multiplied by alpha, while the
 * Color values passed in are straight; blend does the conversion, and the shape methods all end
 * there. Except for the square-cornered rectangle, shapes are described by a signed distance in
 * pixels, negative inside, which fillSdfShaded samples. toRgba8 returns to straight colour, and
 * samePixels and hash compare canvases through it.
 */
#include "image.h"

#include <algorithm>

namespace ag {

// Interpolates straight colours, alpha included. t is not clamped, so callers keep it within 0..1.
Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Zero in all four channels makes a new canvas fully transparent.
Canvas::Canvas(int w, int h) : w_(w), h_(h), px_(size_t(w) * h * 4, 0.0f) {}

void Canvas::clear(Color c) {
    for (size_t i = 0; i < px_.size(); i += 4) {
        px_[i] = c.r * c.a;
        px_[i + 1] = c.g * c.a;
        px_[i + 2] = c.b * c.a;
        px_[i + 3] = c.a;
    }
}

// Source-over blending, with coverage scaling the colour's alpha. Red at alpha 0.5 over opaque
// white gives red 0.5 + 0.5 = 1, green 0 + 0.5 = 0.5 and alpha 1. Pixels off the canvas are
// ignored, so shapes may hang over its edges.
void Canvas::blend(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || coverage <= 0) return;
    float a = c.a * std::min(coverage, 1.0f);
    float* p = at(x, y);
    float k = 1 - a;
    p[0] = c.r * a + p[0] * k;
    p[1] = c.g * a + p[1] * k;
    p[2] = c.b * a + p[2] * k;
    p[3] = a + p[3] * k;
}

void Canvas::fillSdfShaded(float x0, float y0, float x1, float y1, const std::function<float(Vec2)>& sdf,
                           const std::function<Color(Vec2)>& shade) {
    // The box is widened by a pixel so that the soft edge isn't cut off, then clipped to the
    // canvas. It must enclose the shape, since sdf is not evaluated beyond it.
    int ix0 = std::max(0, int(std::floor(x0)) - 1), iy0 = std::max(0, int(std::floor(y0)) - 1);
    int ix1 = std::min(w_, int(std::ceil(x1)) + 1), iy1 = std::min(h_, int(std::ceil(y1)) + 1);
    for (int y = iy0; y < iy1; ++y) {
        for (int x = ix0; x < ix1; ++x) {
            Vec2 p{x + 0.5f, y + 0.5f};
            float d = sdf(p);
            // Coverage falls from 1 to 0 over the pixel around the edge: an edge through the
            // pixel's centre gives 0.5, one half a pixel further out gives 1.
            float cov = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (cov > 0) blend(x, y, shade(p), cov);
        }
    }
}

void Canvas::fillSdf(float x0, float y0, float x1, float y1, const std::function<float(Vec2)>& sdf, Color c) {
    fillSdfShaded(x0, y0, x1, y1, sdf, [c](Vec2) { return c; });
}

// The box is shrunk by the radius and the distance to that core is reduced by it again, which
// rounds the corners. Outside, the length term counts; inside, the min term does. With half size
// (10, 5) and radius 2, the centre has q = (-8, -3) and the result is -3 - 2 = -5, the distance to
// the nearest side.
float sdRoundBox(Vec2 p, Vec2 center, Vec2 half, float radius) {
    Vec2 q{std::fabs(p.x - center.x) - half.x + radius, std::fabs(p.y - center.y) - half.y + radius};
    Vec2 qm{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return length(qm) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float sdCircle(Vec2 p, Vec2 c, float r) {
    return length(p - c) - r;
}

float sdSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 pa = p - a, ba = b - a;
    float bb = dot(ba, ba);
    // Clamping keeps the nearest point between the ends, which gives capsules their round caps.
    // When a and b coincide, h is 0 and the result is the distance to that point.
    float h = bb > 0 ? std::clamp(dot(pa, ba) / bb, 0.0f, 1.0f) : 0.0f;
    return length(pa - ba * h);
}

float sdPolygon(Vec2 p, const std::vector<Vec2>& v) {
    size_t n = v.size();
    // Fewer than three points enclose nothing; the huge distance leaves every pixel uncovered.
    if (n < 3) return 1e9f;
    // d holds the squared distance until the end, so one square root is enough for all edges.
    float d = dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        Vec2 e = v[j] - v[i];
        Vec2 w = p - v[i];
        float ee = dot(e, e);
        // The nearest point on the edge from v[i] to v[j]; the check on ee avoids dividing by zero
        // when two neighbouring points are equal.
        Vec2 b = w - e * (ee > 0 ? std::clamp(dot(w, e) / ee, 0.0f, 1.0f) : 0.0f);
        d = std::min(d, dot(b, b));
        // Tests whether a horizontal ray from p crosses this edge. Every crossing flips the sign,
        // so an odd number means inside, and the points may run in either direction. The half-open
        // comparison in y keeps a vertex shared by two edges from being counted twice.
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

void Canvas::rect(float x, float y, float w, float h, Color c, float radius) {
    if (radius <= 0) {
        // Exact coverage for axis-aligned rectangles.
        int ix0 = std::max(0, int(std::floor(x))), iy0 = std::max(0, int(std::floor(y)));
        int ix1 = std::min(w_, int(std::ceil(x + w))), iy1 = std::min(h_, int(std::ceil(y + h)));
        for (int py = iy0; py < iy1; ++py) {
            // The part of the pixel row that the rectangle covers; cx below is the same for the
            // column. A rectangle from x = 1.25 to 3.25 covers pixels 1, 2 and 3 by 0.75, 1 and
            // 0.25.
            float cy = std::min<float>(py + 1, y + h) - std::max<float>(py, y);
            for (int px = ix0; px < ix1; ++px) {
                float cx = std::min<float>(px + 1, x + w) - std::max<float>(px, x);
                blend(px, py, c, cx * cy);
            }
        }
        return;
    }
    Vec2 ctr{x + w / 2, y + h / 2}, half{w / 2, h / 2};
    fillSdf(
        x, y, x + w, y + h, [=](Vec2 p) { return sdRoundBox(p, ctr, half, radius); }, c);
}

void Canvas::rectOutline(float x, float y, float w, float h, float t, Color c, float radius) {
    Vec2 ctr{x + w / 2, y + h / 2}, half{w / 2, h / 2};
    fillSdf(
        x, y, x + w, y + h,
        [=](Vec2 p) {
            float d = sdRoundBox(p, ctr, half, radius);
            // Keeps the band from the edge to t inside it, so the outline doesn't enlarge the
            // rectangle. With t = 3, d = -1 gives -1 and is drawn, while d = -4 gives 1 and is
            // left out.
            return std::max(d, -d - t);
        },
        c);
}

void Canvas::verticalGradient(float x, float y, float w, float h, Color top, Color bottom, float radius) {
    Vec2 ctr{x + w / 2, y + h / 2}, half{w / 2, h / 2};
    fillSdfShaded(
        x, y, x + w, y + h, [=](Vec2 p) { return sdRoundBox(p, ctr, half, radius); },
        [=](Vec2 p) { return mix(top, bottom, std::clamp((p.y - y) / h, 0.0f, 1.0f)); });
}

void Canvas::circle(Vec2 c, float r, Color col) {
    fillSdf(
        c.x - r, c.y - r, c.x + r, c.y + r, [=](Vec2 p) { return sdCircle(p, c, r); }, col);
}

// The band is centred on r: with r = 10 and t = 4 it runs from 8 to 12, so the bounds use the
// outer radius o.
void Canvas::ring(Vec2 c, float r, float t, Color col) {
    float o = r + t / 2;
    fillSdf(
        c.x - o, c.y - o, c.x + o, c.y + o, [=](Vec2 p) { return std::fabs(sdCircle(p, c, r)) - t / 2; },
        col);
}

void Canvas::ellipse(Vec2 c, float rx, float ry, Color col) {
    float m = std::min(rx, ry);
    fillSdf(
        c.x - rx, c.y - ry, c.x + rx, c.y + ry,
        [=](Vec2 p) {
            Vec2 q{(p.x - c.x) / rx, (p.y - c.y) / ry};
            // Exact for a circle, otherwise an approximation that is zero on the outline. Scaling
            // by the smaller radius makes the edge softer towards the ends of the long axis: with
            // radii 20 and 10, a point 1 pixel beyond the long end gets 0.5.
            return (length(q) - 1.0f) * m;
        },
        col);
}

void Canvas::capsule(Vec2 a, Vec2 b, float r, Color col) {
    fillSdf(
        std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r,
        [=](Vec2 p) { return sdSegment(p, a, b) - r; }, col);
}

// With no points the box stays inside out, so the fill loops never run.
static void boundsOf(const std::vector<Vec2>& pts, float pad, float& x0, float& y0, float& x1, float& y1) {
    x0 = y0 = 1e9f;
    x1 = y1 = -1e9f;
    for (auto& p : pts) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    x0 -= pad;
    y0 -= pad;
    x1 += pad;
    y1 += pad;
}

// Subtracting rounding moves the edge outwards by that many pixels and rounds the corners, so the
// shape grows beyond its points and the bounds must grow with it.
void Canvas::polygon(const std::vector<Vec2>& pts, Color col, float rounding) {
    float x0, y0, x1, y1;
    boundsOf(pts, rounding + 1, x0, y0, x1, y1);
    fillSdf(
        x0, y0, x1, y1, [&](Vec2 p) { return sdPolygon(p, pts) - rounding; }, col);
}

void Canvas::polygonOutlined(const std::vector<Vec2>& pts, Color fill, Color outline, float ow,
                             float rounding) {
    float x0, y0, x1, y1;
    boundsOf(pts, rounding + ow + 1, x0, y0, x1, y1);
    // The enlarged shape is painted whole and the fill goes on top, so the order matters, and a
    // translucent fill lets the outline colour show through.
    fillSdf(
        x0, y0, x1, y1, [&](Vec2 p) { return sdPolygon(p, pts) - rounding - ow; }, outline);
    fillSdf(
        x0, y0, x1, y1, [&](Vec2 p) { return sdPolygon(p, pts) - rounding; }, fill);
}

// Both canvases hold premultiplied colour, so the source is scaled by the extra alpha alone and
// not by its own alpha again. Parts that fall outside this canvas are clipped.
void Canvas::draw(const Canvas& src, int dx, int dy, float alpha) {
    for (int y = 0; y < src.h_; ++y) {
        int ty = y + dy;
        if (ty < 0 || ty >= h_) continue;
        for (int x = 0; x < src.w_; ++x) {
            int tx = x + dx;
            if (tx < 0 || tx >= w_) continue;
            const float* s = src.at(x, y);
            float* d = at(tx, ty);
            float a = s[3] * alpha;
            if (a <= 0) continue;
            float k = 1 - a;
            d[0] = s[0] * alpha + d[0] * k;
            d[1] = s[1] * alpha + d[1] * k;
            d[2] = s[2] * alpha + d[2] * k;
            d[3] = a + d[3] * k;
        }
    }
}

Canvas Canvas::scaledNearest(int f) const {
    Canvas out(w_ * f, h_ * f);
    for (int y = 0; y < out.h_; ++y)
        for (int x = 0; x < out.w_; ++x) {
            const float* s = at(x / f, y / f);
            std::copy(s, s + 4, out.at(x, y));
        }
    return out;
}

Canvas Canvas::resized(int w, int h) const {
    Canvas out(w, h);
    if (empty()) return out;
    for (int y = 0; y < h; ++y) {
        // Lines up pixel centres rather than corners. Halving a height of 4, row 0 maps to 0.5 and
        // averages source rows 0 and 1. Doubling a height of 2, row 0 maps to -0.25, and the
        // clamps make it repeat source row 0.
        float sy = (y + 0.5f) * h_ / h - 0.5f;
        int y0 = std::clamp(int(std::floor(sy)), 0, h_ - 1), y1 = std::min(y0 + 1, h_ - 1);
        float fy = std::clamp(sy - y0, 0.0f, 1.0f);
        for (int x = 0; x < w; ++x) {
            float sx = (x + 0.5f) * w_ / w - 0.5f;
            int x0 = std::clamp(int(std::floor(sx)), 0, w_ - 1), x1 = std::min(x0 + 1, w_ - 1);
            float fx = std::clamp(sx - x0, 0.0f, 1.0f);
            float* d = out.at(x, y);
            for (int c = 0; c < 4; ++c) {
                // Interpolating premultiplied values keeps the colour of transparent neighbours
                // from bleeding into the edges.
                float top = at(x0, y0)[c] * (1 - fx) + at(x1, y0)[c] * fx;
                float bot = at(x0, y1)[c] * (1 - fx) + at(x1, y1)[c] * fx;
                d[c] = top * (1 - fy) + bot * fy;
            }
        }
    }
    return out;
}

Canvas Canvas::flippedX() const {
    Canvas out(w_, h_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            const float* s = at(x, y);
            std::copy(s, s + 4, out.at(w_ - 1 - x, y));
        }
    return out;
}

// The result has the size of r even where r reaches beyond this canvas; that part stays
// transparent.
Canvas Canvas::sub(Rect r) const {
    Canvas out(r.w, r.h);
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            int sx = r.x + x, sy = r.y + y;
            if (sx < 0 || sy < 0 || sx >= w_ || sy >= h_) continue;
            const float* s = at(sx, sy);
            std::copy(s, s + 4, out.at(x, y));
        }
    return out;
}

// The target colour is multiplied by the pixel's alpha to match the stored form, and alpha itself
// is kept, so the silhouette doesn't change. An amount of 1 replaces the colour completely; t.a is
// not used.
void Canvas::tint(Color t, float amount) {
    for (size_t i = 0; i < px_.size(); i += 4) {
        float a = px_[i + 3];
        if (a <= 0) continue;
        px_[i] += (t.r * a - px_[i]) * amount;
        px_[i + 1] += (t.g * a - px_[i + 1]) * amount;
        px_[i + 2] += (t.b * a - px_[i + 2]) * amount;
    }
}

// The weighted sum is linear, so it works on premultiplied values directly and needs no division
// by alpha.
void Canvas::greyscale() {
    for (size_t i = 0; i < px_.size(); i += 4) {
        float l = 0.299f * px_[i] + 0.587f * px_[i + 1] + 0.114f * px_[i + 2];
        px_[i] = px_[i + 1] = px_[i + 2] = l;
    }
}

// Colour has to shrink along with alpha, or the pixels would no longer be premultiplied.
void Canvas::multiplyAlpha(float a) {
    for (float& v : px_)
        v *= a;
}

void Canvas::binarizeAlpha() {
    for (size_t i = 0; i < px_.size(); i += 4) {
        float a = px_[i + 3];
        if (a >= 0.5f) {
            for (int c = 0; c < 3; ++c)
                px_[i + c] = std::min(1.0f, px_[i + c] / a);
            px_[i + 3] = 1;
        } else {
            px_[i] = px_[i + 1] = px_[i + 2] = px_[i + 3] = 0;
        }
    }
}

// The threshold is half of one 8-bit step, so pixels whose alpha toRgba8 would round to 0 are not
// counted. The maxima are inclusive, hence the + 1 in the size; a canvas with nothing visible
// gives an empty Rect.
Rect Canvas::opaqueBounds() const {
    int x0 = w_, y0 = h_, x1 = -1, y1 = -1;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            if (at(x, y)[3] > 0.5f / 255.0f) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return {0, 0, 0, 0};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

std::vector<uint8_t> Canvas::toRgba8() const {
    std::vector<uint8_t> out(size_t(w_) * h_ * 4);
    for (size_t i = 0, n = size_t(w_) * h_; i < n; ++i) {
        float a = std::clamp(px_[i * 4 + 3], 0.0f, 1.0f);
        uint8_t a8 = uint8_t(std::lround(a * 255));
        out[i * 4 + 3] = a8;
        for (int c = 0; c < 3; ++c) {
            // Undoes the premultiplication: 0.25 at alpha 0.5 becomes 0.5 and is stored as 128.
            // Where alpha rounds to 0 the colour is set to 0 too, so invisible pixels compare
            // equal whatever they held.
            float v = a8 ? px_[i * 4 + c] / a : 0.0f;
            out[i * 4 + c] = a8 ? uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)) : 0;
        }
    }
    return out;
}

// The size check is needed because 2x8 and 4x4 canvases have equally many bytes.
bool Canvas::samePixels(const Canvas& o) const {
    return w_ == o.w_ && h_ == o.h_ && toRgba8() == o.toRgba8();
}

// Mixes in the size before the rounded pixels, so canvases that samePixels finds equal have equal
// hashes. The reverse isn't certain, as different images can collide.
uint64_t Canvas::hash() const {
    uint64_t h = 1469598103934665603ull;
    auto mixIn = [&](uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    mixIn(uint64_t(w_));
    mixIn(uint64_t(h_));
    for (uint8_t b : toRgba8())
        mixIn(b);
    return h;
}

std::vector<Vec2> arrowShape(Vec2 c, float size, int dir) {
    // Pointing up in unit space, then rotated to the lane's direction.
    static const Vec2 unit[] = {{0.0f, -0.5f}, {0.5f, 0.02f},  {0.2f, 0.02f}, {0.2f, 0.5f},
                                {-0.2f, 0.5f}, {-0.2f, 0.02f}, {-0.5f, 0.02f}};
    // One angle per lane in the order left, down, up, right. The mask keeps the index in range, so
    // dir 5 is drawn as 1.
    static const float angle[] = {-1.5707963f, 3.14159265f, 0.0f, 1.5707963f};
    std::vector<Vec2> out;
    for (auto u : unit)
        out.push_back(c + rotate(u * size, angle[dir & 3]));
    return out;
}

// Returns 2n points, alternating between the outer and inner radius. With n = 5 they are 36
// degrees apart; the quarter turn subtracted puts the first tip at the top when rot is 0, as y
// grows downwards.
std::vector<Vec2> starShape(Vec2 c, float ro, float ri, int n, float rot) {
    std::vector<Vec2> out;
    for (int i = 0; i < n * 2; ++i) {
        float a = rot + 3.14159265f * i / n - 1.5707963f;
        float r = (i % 2) ? ri : ro;
        out.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    return out;
}

// The first corner is at the top when rot is 0, so n = 4 gives a diamond rather than an upright
// square.
std::vector<Vec2> regularPolygon(Vec2 c, float r, int n, float rot) {
    std::vector<Vec2> out;
    for (int i = 0; i < n; ++i) {
        float a = rot + 6.2831853f * i / n - 1.5707963f;
        out.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    return out;
}

} // namespace ag
