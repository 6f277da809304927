/*
 * Draws cartoon characters from a FigureStyle, which holds looks and proportions, and a Pose,
 * which holds the momentary posture. idlePose and singPose make poses, drawFigure paints a whole
 * body and drawPortrait a head with shoulders. Both painters work in abstract units that Ctx turns
 * into pixels, and share drawHead and the outline helpers. Parts are painted from back to front,
 * so the order of the calls decides what covers what, and tint, grey and transparency come last,
 * over the finished picture.
 */
#include "figure.h"

#include <algorithm>
#include <cmath>

#include "font.h"

namespace ag {

Color laneColor(int lane) {
    static const uint32_t c[] = {0xC24B99, 0x00C8F0, 0x12D605, 0xF9393F};
    // The mask keeps the index in the table, so lane 4 gives the colour of lane 0.
    return Color::hex(c[lane & 3]);
}

namespace {

// Maps units to pixels, with y growing downwards. With u = 4 and ox = 200, unit x = 10 lands on
// pixel 240. It refers to the canvas without owning it, and drawFigure moves oy midway to lift the
// body.
struct Ctx {
    Canvas& c;
    float u;  // pixels per unit
    float ox; // pixel x of the figure's centre line
    float oy; // pixel y of unit 0 (top)
    Vec2 P(float x, float y) const { return {ox + x * u, oy + y * u}; }
    Vec2 P(Vec2 v) const { return P(v.x, v.y); }
};

// Paints a larger shape in the outline colour and then the fill over it, so the outline adds to
// the radius. Overlapping limbs each keep their own border.
void outlinedCapsule(Ctx& k, Vec2 a, Vec2 b, float r, Color fill, Color outline) {
    // The outline scales with the figure but stays at least 1.5 pixels wide: 3.6 pixels at u = 4,
    // 1.5 at u = 1.
    float ow = std::max(1.5f, k.u * 0.9f);
    k.c.capsule(k.P(a), k.P(b), r * k.u + ow, outline);
    k.c.capsule(k.P(a), k.P(b), r * k.u, fill);
}

void outlinedCircle(Ctx& k, Vec2 c, float r, Color fill, Color outline) {
    float ow = std::max(1.5f, k.u * 0.9f);
    k.c.circle(k.P(c), r * k.u + ow, outline);
    k.c.circle(k.P(c), r * k.u, fill);
}

// Points and rounding are in units here, while the outline width is worked out in pixels.
void outlinedPoly(Ctx& k, const std::vector<Vec2>& unitPts, Color fill, Color outline,
                  float rounding = 0.8f) {
    std::vector<Vec2> pts;
    for (auto v : unitPts)
        pts.push_back(k.P(v));
    k.c.polygonOutlined(pts, fill, outline, std::max(1.5f, k.u * 0.9f), rounding * k.u);
}

// Face features drawn around a head centre hc (units) with radius r.
void drawFace(Ctx& k, const FigureStyle& s, const Pose& p, Vec2 hc, float r) {
    // Turns an offset from the head centre by the head tilt, so features placed through it move
    // with the head.
    auto R = [&](Vec2 v) { return hc + rotate(v, p.headTilt); };
    // Without a sideways look the eyes drift towards the side the figure faces. A pose looking
    // straight up therefore still has a horizontal gaze of 0.6 times facing.
    float gaze = p.look.x != 0 ? p.look.x : float(s.facing) * 0.6f;
    float eyeDX = r * 0.36f, eyeY = -r * 0.08f;
    Vec2 eyeCentreShift{gaze * r * 0.14f, p.look.y * r * 0.08f};
    for (int side : {-1, 1}) {
        Vec2 ec = R(Vec2{side * eyeDX, eyeY} + eyeCentreShift * 0.6f);
        // Crossed eyes win over closed ones when a pose sets both.
        if (p.eyesX) {
            float e = r * 0.16f;
            k.c.capsule(k.P(ec + Vec2{-e, -e}), k.P(ec + Vec2{e, e}), k.u * r * 0.05f, s.eyes);
            k.c.capsule(k.P(ec + Vec2{-e, e}), k.P(ec + Vec2{e, -e}), k.u * r * 0.05f, s.eyes);
        } else if (p.eyesClosed) {
            k.c.capsule(k.P(ec + Vec2{-r * 0.15f, 0}), k.P(ec + Vec2{r * 0.15f, 0}), k.u * r * 0.045f,
                        s.eyes);
        } else {
            k.c.ellipse(k.P(ec), k.u * r * 0.17f, k.u * r * 0.22f, Color::hex(0xFFFFFF));
            // The pupil shifts further than its white, which makes the gaze readable. This shift
            // and the highlight's are added after the tilt, so they follow the picture's axes.
            Vec2 pc = ec + Vec2{gaze * r * 0.07f, p.look.y * r * 0.09f};
            k.c.circle(k.P(pc), k.u * r * 0.1f, s.eyes);
            k.c.circle(k.P(pc + Vec2{r * 0.03f, -r * 0.04f}), k.u * r * 0.035f, Color::hex(0xFFFFFF));
        }
        // Brows.
        if (p.brows != Brows::None) {
            // As y points down, a positive value lowers the inner end of the brow and raises the
            // outer one, giving the angry slant; the sad brow is its mirror.
            float inner = p.brows == Brows::Angry ? 0.09f : p.brows == Brows::Sad ? -0.09f : 0.0f;
            Vec2 b0 =
                R(Vec2{side * (eyeDX - r * 0.17f), eyeY - r * 0.34f + inner * r} + eyeCentreShift * 0.6f);
            Vec2 b1 =
                R(Vec2{side * (eyeDX + r * 0.17f), eyeY - r * 0.34f - inner * r} + eyeCentreShift * 0.6f);
            k.c.capsule(k.P(b0), k.P(b1), k.u * r * 0.045f, s.outline);
        }
    }
    // Mouth.
    Vec2 mc = R(Vec2{gaze * r * 0.1f, r * 0.45f});
    Color dark = Color::hex(0x5A1020);
    switch (p.mouth) {
    case Mouth::Smile:
    case Mouth::Grin: {
        float w = p.mouth == Mouth::Grin ? 0.34f : 0.24f;
        std::vector<Vec2> arc;
        for (int i = 0; i <= 8; ++i) {
            float t = -1 + 2 * i / 8.0f;
            // A parabola over t from -1 to 1: the corners sit at -0.04 r and the middle at 0.12 r,
            // lower on the screen, which reads as a smile.
            arc.push_back(k.P(mc + rotate(Vec2{t * r * w, (1 - t * t) * r * 0.16f - r * 0.04f}, p.headTilt)));
        }
        // The grin closes the same curve with one point above the left corner and fills it,
        // whereas the smile strokes it in short capsules.
        if (p.mouth == Mouth::Grin) {
            arc.push_back(k.P(mc + rotate(Vec2{-r * w, -r * 0.06f}, p.headTilt)));
            std::reverse(arc.begin(), arc.end());
            k.c.polygon(arc, dark, 0.5f);
        } else {
            for (size_t i = 1; i < arc.size(); ++i)
                k.c.capsule(arc[i - 1], arc[i], k.u * r * 0.05f, dark);
        }
        break;
    }
    case Mouth::Open:
        k.c.ellipse(k.P(mc), k.u * r * 0.16f, k.u * r * 0.2f, dark);
        break;
    case Mouth::Wide:
        k.c.ellipse(k.P(mc), k.u * r * 0.24f, k.u * r * 0.24f, dark);
        k.c.ellipse(k.P(mc + Vec2{0, r * 0.1f}), k.u * r * 0.14f, k.u * r * 0.08f, Color::hex(0xE85A70));
        break;
    case Mouth::Scream:
        k.c.ellipse(k.P(mc + Vec2{0, r * 0.05f}), k.u * r * 0.2f, k.u * r * 0.3f, dark);
        break;
    case Mouth::Frown: {
        std::vector<Vec2> arc;
        for (int i = 0; i <= 8; ++i) {
            float t = -1 + 2 * i / 8.0f;
            // The curve is turned over: the middle is at -0.04 r and the corners hang at 0.08 r.
            arc.push_back(
                k.P(mc + rotate(Vec2{t * r * 0.22f, -(1 - t * t) * r * 0.12f + r * 0.08f}, p.headTilt)));
        }
        for (size_t i = 1; i < arc.size(); ++i)
            k.c.capsule(arc[i - 1], arc[i], k.u * r * 0.05f, dark);
        break;
    }
    case Mouth::Flat:
        k.c.capsule(k.P(mc + Vec2{-r * 0.18f, 0}), k.P(mc + Vec2{r * 0.18f, 0}), k.u * r * 0.05f, dark);
        break;
    }
    if (p.tearDrop > 0) {
        Vec2 tc = R(Vec2{-eyeDX - r * 0.1f, eyeY + r * 0.35f});
        // tearDrop scales the whole drop, and the triangle above the circle gives it its point. It
        // hangs below the left eye only.
        float tr = r * 0.12f * p.tearDrop;
        k.c.polygon({k.P(tc + Vec2{0, -tr * 2.2f}), k.P(tc + Vec2{tr, 0}), k.P(tc + Vec2{-tr, 0})},
                    Color::hex(0x7FD4FF), 0);
        k.c.circle(k.P(tc), tr * k.u, Color::hex(0x7FD4FF));
    }
}

// Separate from drawHead because drawFigure needs this hair before the torso, while the face comes
// much later.
void drawBackHair(Ctx& k, const FigureStyle& s, const Pose& p, Vec2 hc, float r) {
    if (s.headwear != Headwear::LongHair) return;
    auto R = [&](Vec2 v) { return hc + rotate(v, p.headTilt); };
    // The swing moves only the two lower corners, so the hair sways from a fixed top.
    float sw = p.hairSwing;
    outlinedPoly(k,
                 {R({-r * 1.05f, -r * 0.3f}), R({r * 1.05f, -r * 0.3f}), R({r * 1.1f + sw, r * 1.45f}),
                  R({-r * 1.1f + sw, r * 1.45f})},
                 s.hair, s.outline, 2.0f);
}

// Pass backHair as false when the back hair has been painted already; otherwise it would cover the
// body drawn since.
void drawHead(Ctx& k, const FigureStyle& s, const Pose& p, Vec2 hc, float r, bool backHair = true) {
    auto R = [&](Vec2 v) { return hc + rotate(v, p.headTilt); };
    if (backHair) drawBackHair(k, s, p, hc, r);
    // Painted before the head circle, which hides the lower part of the bun.
    if (s.headwear == Headwear::Bun) outlinedCircle(k, R({0, -r * 1.05f}), r * 0.45f, s.hair, s.outline);
    outlinedCircle(k, hc, r, s.skin, s.outline);
    switch (s.headwear) {
    case Headwear::Cap: {
        outlinedPoly(k,
                     {R({-r * 0.98f, -r * 0.15f}), R({-r * 0.8f, -r * 0.8f}), R({0, -r * 1.08f}),
                      R({r * 0.8f, -r * 0.8f}), R({r * 0.98f, -r * 0.15f})},
                     s.accent, s.outline, 1.0f);
        // A figure facing neither way gets its visor on the right, since a direction of 0 would
        // collapse it.
        float dir = s.facing == 0 ? 1.0f : float(s.facing);
        outlinedPoly(k,
                     {R({dir * r * 0.2f, -r * 0.3f}), R({dir * r * 1.55f, -r * 0.22f}),
                      R({dir * r * 1.5f, -r * 0.05f}), R({dir * r * 0.2f, -r * 0.08f})},
                     s.accent.darker(0.25f), s.outline, 0.6f);
        // Hair tufts under the cap.
        for (int i = -1; i <= 1; i += 2)
            outlinedPoly(
                k,
                {R({i * r * 0.95f, -r * 0.2f}), R({i * r * 1.25f, r * 0.25f}), R({i * r * 0.8f, r * 0.1f})},
                s.hair, s.outline, 0.4f);
        break;
    }
    case Headwear::Hat:
        outlinedPoly(k,
                     {R({-r * 1.4f, -r * 0.7f}), R({r * 1.4f, -r * 0.7f}), R({r * 1.4f, -r * 0.52f}),
                      R({-r * 1.4f, -r * 0.52f})},
                     s.accent, s.outline, 0.4f);
        outlinedPoly(k,
                     {R({-r * 0.8f, -r * 0.7f}), R({-r * 0.7f, -r * 1.7f}), R({r * 0.7f, -r * 1.7f}),
                      R({r * 0.8f, -r * 0.7f})},
                     s.accent, s.outline, 0.6f);
        // The hat band takes the hair colour, so it stands out from a hat painted in the accent
        // colour.
        k.c.capsule(k.P(R({-r * 0.76f, -r * 0.86f})), k.P(R({r * 0.76f, -r * 0.86f})), k.u * r * 0.09f,
                    s.hair);
        break;
    case Headwear::Horns:
        for (int i = -1; i <= 1; i += 2)
            outlinedPoly(k,
                         {R({i * r * 0.35f, -r * 0.85f}), R({i * r * 0.75f, -r * 0.6f}),
                          R({i * r * 1.05f, -r * 1.75f})},
                         s.hair, s.outline, 0.5f);
        // This hairline comes after the horns and covers their bases.
        outlinedPoly(k,
                     {R({-r * 0.95f, -r * 0.25f}), R({-r * 0.7f, -r * 0.85f}), R({0, -r * 1.02f}),
                      R({r * 0.7f, -r * 0.85f}), R({r * 0.95f, -r * 0.25f}), R({r * 0.4f, -r * 0.55f}),
                      R({-r * 0.4f, -r * 0.55f})},
                     s.hair.darker(0.2f), s.outline, 0.8f);
        break;
    case Headwear::Spiky:
        // Five spikes fan out from -1 to 1 radian around the top of the head, half a radian apart.
        // Each base lies inside the head and its tip at 1.6 radii.
        for (int i = 0; i < 5; ++i) {
            float a = -1.0f + i * 0.5f;
            Vec2 base = Vec2{std::sin(a) * r, -std::cos(a) * r};
            outlinedPoly(
                k,
                {R(base * 0.7f + Vec2{-r * 0.25f, 0}), R(base * 1.6f), R(base * 0.7f + Vec2{r * 0.25f, 0})},
                s.hair, s.outline, 0.4f);
        }
        break;
    case Headwear::LongHair:
    case Headwear::Bun:
        outlinedPoly(k,
                     {R({-r * 1.0f, -r * 0.05f}), R({-r * 0.75f, -r * 0.8f}), R({0, -r * 1.08f}),
                      R({r * 0.75f, -r * 0.8f}), R({r * 1.0f, -r * 0.05f}), R({r * 0.55f, -r * 0.5f}),
                      R({-r * 0.55f, -r * 0.5f})},
                     s.hair, s.outline, 0.8f);
        break;
    case Headwear::None:
        break;
    }
    // The face goes on last, so brows and eyes stay visible over a fringe or cap.
    drawFace(k, s, p, hc, r);
}

void drawArrowEmblem(Ctx& k, Vec2 c, float size, const Pose& p) {
    // A negative arrow means the pose shows no direction.
    if (p.arrow < 0) return;
    Color col = p.arrowMiss ? Color::hex(0x8A8A9A) : laneColor(p.arrow);
    std::vector<Vec2> pts = arrowShape(k.P(c), size * k.u, p.arrow);
    float ow = std::max(1.5f, k.u * 0.9f);
    // The star is drawn first and stays behind the arrow as a backing for alternate notes.
    if (p.arrowAlt) {
        auto star = starShape(k.P(c), size * 0.75f * k.u, size * 0.35f * k.u, 5);
        k.c.polygonOutlined(star, Color::hex(0xFFE14D), Color::hex(0xFFFFFF), ow * 1.2f, 0);
    }
    k.c.polygonOutlined(pts, col, Color::hex(0xFFFFFF), ow * 1.2f, size * k.u * 0.06f);
    // A miss is shown twice, by the grey arrow and by this red cross over it.
    if (p.arrowMiss) {
        float e = size * 0.45f;
        Color red = Color::hex(0xE0213A);
        k.c.capsule(k.P(c + Vec2{-e, -e}), k.P(c + Vec2{e, e}), k.u * size * 0.07f, red);
        k.c.capsule(k.P(c + Vec2{-e, e}), k.P(c + Vec2{e, -e}), k.u * size * 0.07f, red);
    }
}

} // namespace

// bob sinks the body by up to 2.2 units at 1, and the head by a further 0.6. Hands are offsets
// from their shoulders, so a positive y lets them hang.
Pose idlePose(const FigureStyle& s, float bob) {
    Pose p;
    p.crouch = 2.2f * bob;
    p.handL = {-6, s.armLen * 0.92f};
    p.handR = {6, s.armLen * 0.92f};
    // Bends the right arm to hold the microphone in front of the body.
    if (s.microphone) p.handR = {-2, s.armLen * 0.55f};
    p.headOffset = {0, 0.6f * bob};
    p.mouth = Mouth::Smile;
    return p;
}

// Blends from a hanging arm at a = 0 to the full gesture at a = 1. With an arm of 30 units, the
// left hand goes from (-4, 27) to (-30, -4.5). The blend is linear, so a value above 1 overshoots
// the pose.
Pose singPose(const FigureStyle& s, int dir, float a) {
    Pose p = idlePose(s, 0);
    p.mouth = Mouth::Open;
    p.arrow = dir;
    float L = s.armLen;
    // Lane numbers run left, down, up, right. Any other number keeps the idle posture with an open
    // mouth.
    switch (dir) {
    case 0: // left
        p.lean = -4.5f * a;
        p.handL = {-L * 1.0f * a - 4 * (1 - a), -L * 0.15f * a + L * 0.9f * (1 - a)};
        p.look = {-1, 0};
        p.headTilt = -0.12f * a;
        break;
    case 3: // right
        p.lean = 4.5f * a;
        p.handR = {L * 1.0f * a + 4 * (1 - a), -L * 0.15f * a + L * 0.9f * (1 - a)};
        p.look = {1, 0};
        p.headTilt = 0.12f * a;
        break;
    case 2: // up
        // A negative crouch lifts the hips, so the figure stretches while its feet stay put.
        p.crouch = -2.5f * a;
        p.handL = {-L * 0.35f, -L * 0.95f * a + L * 0.9f * (1 - a)};
        p.handR = {L * 0.35f, -L * 0.95f * a + L * 0.9f * (1 - a)};
        p.look = {0, -1};
        p.headOffset = {0, -2.0f * a};
        p.mouth = Mouth::Wide;
        break;
    case 1: // down
        p.crouch = 7.0f * a;
        // Unlike in the other directions, the hands take their full position at once; a drives
        // only the crouch and the head.
        p.handL = {-L * 0.75f, L * 0.55f};
        p.handR = {L * 0.75f, L * 0.55f};
        p.look = {0, 1};
        p.headOffset = {0, 1.5f * a};
        p.headTilt = 0;
        p.mouth = Mouth::Wide;
        break;
    }
    return p;
}

Canvas drawFigure(const FigureStyle& s, const Pose& p, int w, int h, float figH) {
    Canvas c(w, h);
    // The figure's height is divided into 100 units, so styles are independent of the pixel size.
    // At figH = 400 a unit is 4 pixels.
    float u = figH / 100.0f;
    // Unit 100 lies two units above the frame's lower edge, which puts the foot line at 97 five
    // units above it. Shaking shifts the centre line only.
    Ctx k{c, u, w / 2.0f + p.shakeX * u, float(h) - figH - 2 * u};
    const float foot = 97;
    float crouch = p.crouch;
    // The feet are fixed and the hips move, so a crouch lowers everything from the hips up.
    float hipY = foot - s.legLen + crouch;
    float shoulderY = hipY - s.torsoLen;
    float lean = p.lean;
    // The hips take 30% of the lean and the shoulders all of it, so the body tilts from the feet.
    Vec2 hipC{lean * 0.3f, hipY};
    Vec2 shC{lean, shoulderY};

    if (p.glow > 0) {
        // A soft halo behind the figure. It fades to nothing before the frame's edges too, so on the black
        // of the game-over screen the frame never shows as a rectangle.
        Vec2 gc = k.P(shC.x, (shoulderY + foot) / 2);
        const float r = 68 * u, band = 20 * u;
        const Color halo = Color::hex(0x9FD8FF);
        // The loops cover only the part of the halo inside the frame, so the pixel access needs no
        // further bounds check.
        for (int y = std::max(0, int(gc.y - r)); y < std::min(h, int(gc.y + r) + 1); ++y)
            for (int x = std::max(0, int(gc.x - r)); x < std::min(w, int(gc.x + r) + 1); ++x) {
                float px = x + 0.5f, py = y + 0.5f;
                float d = std::hypot(px - gc.x, py - gc.y) / r;
                if (d >= 1) continue;
                // Distance to the nearest frame edge as a share of the band: a pixel 10 units from
                // the edge keeps half its strength.
                float edge = std::min({px, w - px, py, h - py}) / band;
                float a = 0.3f * p.glow * (1 - d) * (1 - d) * std::clamp(edge, 0.0f, 1.0f);
                c.blend(x, y, halo, a);
            }
    }

    if (s.speaker) {
        // The loudspeaker she stands on.
        float top = foot + 1;
        Canvas& cv = c;
        float bw = 62 * u, bh = 24 * u;
        // The box is placed from the frame's centre and the unmoved oy, so it spans units 74 to 98
        // and does not take part in the shaking.
        float bx = w / 2.0f - bw / 2, by = k.oy + (top - 24) * u;
        cv.rect(bx - u, by - u, bw + 2 * u, bh + 2 * u, s.outline, 3 * u);
        cv.rect(bx, by, bw, bh, Color::hex(0x3A3A48), 2.5f * u);
        for (int i = -1; i <= 1; i += 2) {
            Vec2 cc{w / 2.0f + i * 17 * u, by + bh / 2};
            float pr = (8.5f + p.speakerPulse * 1.2f) * u;
            cv.circle(cc, pr + u, s.outline);
            cv.circle(cc, pr, Color::hex(0x22222C));
            cv.circle(cc, pr * 0.45f, Color::hex(0x55556A));
        }
        cv.circle({w / 2.0f, by + bh * 0.5f}, 2.2f * u, Color::hex(0x7CFF8A));
        // This must follow the box, which uses the old origin. The body rises by 24 units, so the
        // canvas needs that much room above the figure as well.
        k.oy -= 24 * u; // the figure stands on top
    }

    // Legs.
    if (s.ghost) {
        // A ghost has no feet: its body tapers into a short tail in a darker shirt colour.
        outlinedPoly(k,
                     {Vec2{-s.torsoW * 0.5f + lean * 0.3f, hipY - 2},
                      Vec2{s.torsoW * 0.5f + lean * 0.3f, hipY - 2}, Vec2{s.torsoW * 0.2f, foot - 6},
                      Vec2{lean * 0.1f + 3, foot}, Vec2{-s.torsoW * 0.2f, foot - 8}},
                     s.shirt.darker(0.15f), s.outline, 2.0f);
    } else {
        for (int side : {-1, 1}) {
            Vec2 hip{hipC.x + side * s.torsoW * 0.22f, hipY};
            Vec2 ft{side * s.torsoW * 0.3f, foot - 2};
            // The knee is the midpoint of hip and foot, pushed outwards by the crouch. A crouch of
            // 7 moves it 2.45 units; a negative one pulls it inwards.
            Vec2 knee = (hip + ft) * 0.5f + Vec2{side * crouch * 0.35f, 0};
            outlinedCapsule(k, hip, knee, s.limbR * 1.15f, s.pants, s.outline);
            outlinedCapsule(k, knee, ft, s.limbR * 1.1f, s.pants, s.outline);
            outlinedPoly(k,
                         {ft + Vec2{-4.5f, -1.5f}, ft + Vec2{4.5f + side * 2, -1.5f},
                          ft + Vec2{4.5f + side * 2, 2.2f}, ft + Vec2{-4.5f, 2.2f}},
                         s.shoes, s.outline, 1.2f);
        }
    }

    // Long hair falls behind the body.
    Vec2 hc = Vec2{shC.x + p.headOffset.x, shoulderY - 2 - s.headR + p.headOffset.y};
    drawBackHair(k, s, p, hc, s.headR);

    // Both arms are drawn in front of the torso, for readability.
    // Torso.
    float tw = s.torsoW;
    std::vector<Vec2> torso = {Vec2{shC.x - tw * 0.5f, shoulderY + 1}, Vec2{shC.x + tw * 0.5f, shoulderY + 1},
                               Vec2{hipC.x + tw * 0.42f, hipY + 1}, Vec2{hipC.x - tw * 0.42f, hipY + 1}};
    // A dress flares to almost twice its shoulder width and ends below the hips, covering the tops
    // of the legs already drawn.
    if (s.dress)
        torso = {Vec2{shC.x - tw * 0.42f, shoulderY + 1}, Vec2{shC.x + tw * 0.42f, shoulderY + 1},
                 Vec2{hipC.x + tw * 0.8f, hipY + 6}, Vec2{hipC.x - tw * 0.8f, hipY + 6}};
    outlinedPoly(k, torso, s.shirt, s.outline, 2.2f);
    if (s.dress)
        k.c.capsule(k.P(hipC.x - tw * 0.75f, hipY + 5), k.P(hipC.x + tw * 0.75f, hipY + 5), 1.2f * u,
                    s.accent);
    else
        k.c.capsule(k.P(hipC.x - tw * 0.4f, hipY - 1), k.P(hipC.x + tw * 0.4f, hipY - 1), 1.4f * u, s.accent);

    // Chest emblem.
    Vec2 chest{(shC.x + hipC.x) / 2, (shoulderY + hipY) / 2 - 1};
    drawArrowEmblem(k, chest, std::min(tw * 0.62f, s.torsoLen * 0.62f), p);
    if (!p.label.empty()) {
        TextStyle st;
        st.size = tw * 0.36f * u;
        st.fill = Color::hex(0xFFE14D);
        st.outline = s.outline;
        st.outlineWidth = std::max(1.5f, u * 0.9f);
        // Shrinks the label if needed so that it stays within 92% of the torso width.
        st = fonts().bold->fit(p.label, st, tw * 0.92f * u);
        fonts().bold->drawCentered(c, p.label, k.P(chest).x, k.P(chest).y, st);
    }

    // Arms.
    for (int side : {-1, 1}) {
        Vec2 sh{shC.x + side * tw * 0.46f, shoulderY + 2.5f};
        Vec2 hand = sh + (side < 0 ? p.handL : p.handR);
        Vec2 mid = (sh + hand) * 0.5f;
        // Bend the elbow outward a little.
        Vec2 d = hand - sh;
        float len = length(d);
        // With the hand exactly on the shoulder there is no direction to bend in, and the division
        // would fail; the elbow then stays at the midpoint.
        if (len > 0) {
            Vec2 n{-d.y / len, d.x / len};
            // Flips the perpendicular so that each elbow points away from the body.
            if (n.x * side < 0) n = n * -1;
            // Half of the unused arm length becomes the bend: an arm of 30 reaching 20 units bends
            // by 5, and a stretched one stays straight.
            float bend = std::max(0.0f, s.armLen - len) * 0.5f;
            mid = mid + n * bend;
        }
        outlinedCapsule(k, sh, mid, s.limbR, s.shirt, s.outline);
        outlinedCapsule(k, mid, hand, s.limbR * 0.9f, s.skin, s.outline);
        outlinedCircle(k, hand, s.limbR * 1.15f, s.skin, s.outline);
        if (s.microphone && side > 0) {
            Vec2 top = hand + Vec2{0, -5};
            outlinedCapsule(k, hand + Vec2{0, 1.5f}, top, 1.1f, Color::hex(0x30303A), s.outline);
            outlinedCircle(k, top, 2.2f, Color::hex(0x9A9AAA), s.outline);
        }
    }

    // Neck and head.
    outlinedCapsule(k, Vec2{shC.x, shoulderY + 1}, Vec2{shC.x, shoulderY - 3}, s.limbR, s.skin, s.outline);
    // Comes after the arms, so the head covers hands raised beside it. The back hair is already
    // behind the torso.
    drawHead(k, s, p, hc, s.headR, false);

    if (p.greyscale > 0) {
        // A full copy is needed, because the blend mixes each colour value with its grey
        // counterpart. Alpha is left alone, so the silhouette does not change.
        Canvas g = c;
        g.greyscale();
        // Blend the grey copy over the colour one.
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) {
                float* d = c.at(x, y);
                const float* gs = g.at(x, y);
                for (int i = 0; i < 3; ++i)
                    d[i] += (gs[i] - d[i]) * p.greyscale;
            }
    }
    // The alpha of the tint serves as its strength, and the colour itself is passed as opaque.
    // Coming after the grey step, the tint keeps its colour on a grey figure.
    if (p.tint.a > 0) c.tint(p.tint.withAlpha(1), p.tint.a);
    if (s.ghost) c.multiplyAlpha(0.8f);
    // Multiplies with the ghost's own transparency: a ghost at alpha 0.5 ends at 0.4.
    if (p.alpha < 1) c.multiplyAlpha(p.alpha);
    return c;
}

// Uses only the head, tint and grey parts of the pose; lean, hands, arrow, label and alpha have no
// effect here.
Canvas drawPortrait(const FigureStyle& s, const Pose& p, int w, int h, float headR, Vec2 hcPx) {
    Canvas c(w, h);
    // The scale follows from the wanted head radius in pixels, so the style's headR must not be
    // zero.
    float u = headR / s.headR;
    // Here unit (0, 0) is the centre of the head, unlike in drawFigure, where y = 0 is the top of
    // the figure.
    Ctx k{c, u, hcPx.x, hcPx.y};
    // Shoulders.
    float tw = s.torsoW;
    Vec2 hc{p.headOffset.x, p.headOffset.y};
    float shY = s.headR + 2;
    outlinedPoly(k,
                 {Vec2{-tw * 0.55f, shY + 2}, Vec2{tw * 0.55f, shY + 2}, Vec2{tw * 0.7f, shY + 40},
                  Vec2{-tw * 0.7f, shY + 40}},
                 s.shirt, s.outline, 3.0f);
    outlinedCapsule(k, Vec2{0, shY + 2}, Vec2{0, shY - 4}, s.limbR, s.skin, s.outline);
    // Back hair is included by default, so long hair falls over the shoulders instead of behind
    // them.
    drawHead(k, s, p, hc, s.headR);
    // The tint comes before the grey step, the reverse of drawFigure, so a fully grey portrait
    // loses the tint's hue too.
    if (p.tint.a > 0) c.tint(p.tint.withAlpha(1), p.tint.a);
    if (p.greyscale > 0) {
        Canvas g = c;
        g.greyscale();
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) {
                float* d = c.at(x, y);
                const float* gs = g.at(x, y);
                for (int i = 0; i < 3; ++i)
                    d[i] += (gs[i] - d[i]) * p.greyscale;
            }
    }
    if (s.ghost) c.multiplyAlpha(0.85f);
    return c;
}

} // namespace ag
