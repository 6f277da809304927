// Front-end art: the title screen, the main menu, the story menu and its week pictures, credits,
// options, the loading picture, the editors' UI skins and the two dialogue boxes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "atlas.h"
#include "characters.h"
#include "figure.h"
#include "font.h"
#include "pack.h"
#include "sheets.h"

namespace ag {

namespace {

constexpr float kPi = 3.14159265f;

// Without an outline width the outline colour is made fully transparent too, so style(28,
// 0x000000) gives plain letters with no edge.
TextStyle style(float size, uint32_t fill, uint32_t outline = 0x000000, float ow = 0) {
    TextStyle st;
    st.size = size;
    st.fill = Color::hex(fill);
    st.outline = Color::hex(outline, ow > 0 ? 1.0f : 0.0f);
    st.outlineWidth = ow;
    return st;
}

// Calls f with 0 to n - 1 in order and returns the frames in that order. It finishes before
// returning, so callers can pass lambdas that capture their locals by reference.
std::vector<Canvas> seq(int n, const std::function<Canvas(int)>& f) {
    std::vector<Canvas> v;
    for (int i = 0; i < n; ++i)
        v.push_back(f(i));
    return v;
}

// The game's logo: "TEMBRASIL" over "VORNHALLOW" on a rounded badge.
Canvas logo(int w, int h, float pulse) {
    Canvas c(w, h);
    // pulse runs from 0 at rest to 1 at the peak, where everything is 6% larger. The canvas stays
    // the same: at 720 px the badge grows from about 619 to 656 px wide and still has a margin.
    float s = 1 + 0.06f * pulse;
    float bw = w * 0.86f * s, bh = h * 0.7f * s;
    c.rect((w - bw) / 2, (h - bh) / 2, bw, bh, Color::hex(0x120A22), bh * 0.18f);
    c.rect((w - bw) / 2 + 10, (h - bh) / 2 + 10, bw - 20, bh - 20, Color::hex(0x4A1E7A), bh * 0.15f);
    for (int i = 0; i < 4; ++i) {
        // Spreads the four lane arrows evenly, the first and last 40 px inside the badge's edges.
        // The positions derive from bw, so they move outwards with the pulse.
        Vec2 p{(w - bw) / 2 + 40 + i * (bw - 80) / 3, (h - bh) / 2 + 28};
        c.polygon(arrowShape(p, 40 * s, i), laneColor(i), 3);
    }
    const Font& f = *fonts().bold;
    // Size and width limit both contain the pulse, so the words grow along with the badge. The
    // centre heights below depend on h alone, so each line swells around a fixed point.
    TextStyle top = f.fit("TEMBRASIL", style(h * 0.17f * s, 0xFFE14D, 0x000000, 7), bw * 0.8f);
    f.drawCentered(c, "TEMBRASIL", w / 2.0f, h * 0.42f, top);
    TextStyle bot = f.fit("VORNHALLOW", style(h * 0.2f * s, 0xFFFFFF, 0x000000, 8), bw * 0.9f);
    f.drawCentered(c, "VORNHALLOW", w / 2.0f, h * 0.66f, bot);
    return c;
}

Canvas menuButton(const std::string& text, int w, int h, bool selected, int frame) {
    Canvas c(w, h);
    // Over frames 0, 1 and 2 the sine gives 0, 1 and about 0, so a selected label 150 px high goes
    // from size 93 to 97 and back before fitting. Unselected buttons ignore the frame.
    float wob = selected ? std::sin(kPi * frame / 2) * 4 : 0;
    TextStyle st = style(h * 0.62f + wob, selected ? 0xFFFFFF : 0xFFA32E, selected ? 0xFF3A9A : 0x3A1A00,
                         selected ? 9.0f : 7.0f);
    st = fonts().bold->fit(text, st, w - 20.0f);
    if (selected) {
        // Copied after the fit, so glow and label have the same letter size. The glow's outline is
        // 8 wider and it is drawn first, which leaves it showing around the label.
        TextStyle glow = st;
        glow.fill = Color::hex(0xFFD0F0, 0.5f);
        glow.outline = Color::hex(0xFF3A9A, 0.35f);
        glow.outlineWidth = st.outlineWidth + 8;
        fonts().bold->drawCentered(c, text, w / 2.0f, h / 2.0f, glow);
    }
    fonts().bold->drawCentered(c, text, w / 2.0f, h / 2.0f, st);
    return c;
}

// Both versions share all their geometry; desat swaps the colours for greys and nothing else.
Canvas menuBackground(int w, int h, bool desat) {
    Canvas c(w, h);
    c.verticalGradient(0, 0, float(w), float(h), Color::hex(desat ? 0xE0E0E0 : 0xFDE871),
                       Color::hex(desat ? 0x9A9A9A : 0xF5A623));
    Color stripe = Color::hex(desat ? 0xFFFFFF : 0xFFF4B0, 0.35f);
    // Each stripe leans right by 0.6 of the height. The range starts at x = -960 and ends at 2080,
    // well past a 1286 px canvas on both sides, so the lean leaves no bare corner at top left or
    // bottom right.
    for (int i = -6; i < 14; ++i) {
        float x = i * 160.0f;
        c.polygon({{x, float(h)}, {x + 60, float(h)}, {x + 60 + h * 0.6f, 0}, {x + h * 0.6f, 0}}, stripe);
    }
    for (int i = 0; i < 4; ++i) {
        // The arrows stand at 15, 38, 61 and 84% of the width, so they keep their spacing at other
        // canvas sizes.
        Vec2 p{w * (0.15f + 0.23f * i), h * 0.82f};
        Color col = desat ? Color::hex(0xB8B8B8) : laneColor(i).lighter(0.35f);
        c.polygon(arrowShape(p, 120, i), col.withAlpha(0.5f), 10);
    }
    return c;
}

// The font size starts at the full box height and the outline is 9% of it, about 7.6 px for a box
// 84 px high.
Canvas wordImage(const std::string& text, int w, int h, uint32_t fill, uint32_t outline) {
    return renderTextBox(*fonts().bold, text, style(float(h), fill, outline, h * 0.09f), w, h);
}

Canvas arrowButton(bool right, bool pushed) {
    Canvas c(56, 86);
    float s = pushed ? 0.85f : 1.0f;
    std::vector<Vec2> pts;
    // The points are offsets from the arrow's centre. Scaling and mirroring must happen before the
    // centre (28, 43) is added: the tip at (22, 0) then lands at (50, 43) for right and (6, 43)
    // for left. Mirrored afterwards it would fall outside the canvas.
    for (Vec2 p : {Vec2{-18, -34}, Vec2{22, 0}, Vec2{-18, 34}}) {
        Vec2 q = p * s;
        if (!right) q.x = -q.x;
        pts.push_back(q + Vec2{28, 43});
    }
    c.polygonOutlined(pts, Color::hex(pushed ? 0xFFFFFF : 0xFFE14D), Color::hex(0x000000), 4, 6);
    return c;
}

Canvas lockIcon() {
    Canvas c(54, 66);
    // The shackle comes first because the body has to cover its lower half; the slightly larger
    // black box then leaves a 3 px outline around the body.
    c.ring({27, 24}, 14, 7, Color::hex(0xD8D8E0));
    c.rect(5, 26, 44, 36, Color::hex(0x000000), 7);
    c.rect(8, 29, 38, 30, Color::hex(0xD8D8E0), 5);
    c.circle({27, 42}, 5, Color::hex(0x3A3A48));
    return c;
}

// The rim of a burst: a blunt oval (a superellipse of exponent 3, so that it holds a wide line of
// text) with a spike between every two points on it, spaced evenly along its length. A spike sits on
// each end, where the oval is short; those are the longest, and all of them splay a little outward.
std::vector<Vec2> burstShape(Vec2 c, float a, float b, int spikes, float spikeLen) {
    // The curve is first sampled far more finely than there are spikes, because equal steps of the
    // angle are not equal steps along the rim. The fine points make it possible to measure the
    // length and place the spikes by it.
    const int dense = 1440;
    // Raises the size of v to 2/3 and puts the sign back, as pow gives no number for a negative
    // base with a fractional exponent. At 45 degrees the result is 0.79 where a plain ellipse has
    // 0.71, which is what makes the oval blunt.
    auto root = [](float v) { return std::copysign(std::pow(std::fabs(v), 2.0f / 3.0f), v); };
    std::vector<Vec2> curve;
    for (int i = 0; i < dense; ++i) {
        float t = 2 * kPi * i / dense;
        curve.push_back({c.x + a * root(std::cos(t)), c.y + b * root(std::sin(t))});
    }
    // arc[i] is the length of the rim up to point i. The extra entry closes the loop from the last
    // point to the first, so arc[dense] is the whole length.
    std::vector<float> arc(dense + 1, 0.0f);
    for (int i = 0; i < dense; ++i)
        arc[i + 1] = arc[i] + length(curve[(i + 1) % dense] - curve[i]);
    std::vector<Vec2> out;
    int j = 0;
    for (int k = 0; k < spikes * 2; ++k) {
        // Splits the rim into two steps for each spike: even k become tips, odd k stay on the rim
        // as the valleys between them.
        float target = arc[dense] * k / (spikes * 2);
        // The targets only grow, so j carries on from where it was and the search passes over the
        // curve once. The bound keeps arc[j + 1] and the segment after the last point in range.
        while (j < dense - 1 && arc[j + 1] < target)
            ++j;
        Vec2 p0 = curve[j], p1 = curve[(j + 1) % dense];
        // The target is interpolated within its segment; a segment of zero length would divide by
        // zero, so it uses its start point.
        float seg = arc[j + 1] - arc[j];
        Vec2 p = p0 + (p1 - p0) * (seg > 0 ? (target - arc[j]) / seg : 0.0f);
        if (k % 2 == 0) {
            Vec2 d = (p1 - p0) * (1 / std::max(seg, 1e-6f));
            // The curve runs from the right end towards larger y, and turning its direction this
            // way points outwards: at the right end d is (0, 1) and n is (1, 0).
            Vec2 n{d.y, -d.x};
            Vec2 dir = n + Vec2{(p.x - c.x) / a, 0} * 0.35f;
            // Back to unit length, so the splay changes where a spike points but not how long it
            // is.
            dir = dir * (1 / length(dir));
            // Long and short spikes in turn look less mechanical.
            float len = spikeLen * (1 + 0.5f * n.x * n.x) * ((k / 2) % 2 ? 0.75f : 1.0f);
            // With 20 spikes, k = 0 and k = 20 fall on the two ends and both count as long ones:
            // 44 * 1.5 = 66 px. The count has to be a multiple of four for this; with 18, the left
            // end would get a short spike.
            p = p + dir * len;
        }
        out.push_back(p);
    }
    return out;
}

// Draws one frame of the bubble on a canvas that is the same size for every kind and stage. The
// shape is described by distance functions at full size, scaled about its centre, and drawn in two
// passes.
Canvas speechBubble(bool angry, bool middle, float open) {
    // open: 0..1 while the bubble opens; 1 when resting.
    const int W = 1200, H = 360;
    Canvas c(W, H);
    // Eased so that the bubble has nearly its full size when the first letter is typed.
    float e = 1 - (1 - open) * (1 - open) * (1 - open);
    // The first of five opening frames has open = 0.2, so e is about 0.49 and the bubble already
    // has 0.67 of its size. At open = 1 the scale is exactly 1, the same picture as the resting
    // one.
    float s = 0.35f + 0.65f * e;
    const float ow = 8;
    Color outline = Color::hex(0x000000), fill = Color::hex(0xFFFFFF);

    // The box types its line at a fixed screen place, offsets each kind differently and mirrors a side
    // bubble for a left speaker: each body is sized so that the line stays inside it either way round.
    // The portraits stand above the bubble; the side tail leans up to a right speaker, and mirrored, to a
    // left one.
    Vec2 ctr;
    // Two points inside the body and a tip above it. The base has to lie within the body so that
    // the union below leaves no gap, and the tip has to stay under the canvas's top edge with its
    // outline.
    std::vector<Vec2> tail;
    if (angry) {
        ctr = middle ? Vec2{605, 177} : Vec2{605, 216};
        tail = middle ? std::vector<Vec2>{{572, 160}, {692, 160}, {632, 22}}
                      : std::vector<Vec2>{{870, 200}, {990, 200}, {1022, 24}};
    } else {
        ctr = {605, 170};
        tail = middle ? std::vector<Vec2>{{530, 130}, {650, 130}, {590, 20}}
                      : std::vector<Vec2>{{830, 130}, {975, 130}, {1018, 20}};
    }
    // Scales a point about the bubble's centre. Tail and corners both go through it, so they keep
    // their place relative to the body while it opens.
    auto place = [&](Vec2 p) { return ctr + (p - ctr) * s; };
    for (auto& p : tail)
        p = place(p);

    std::vector<Vec2> rim;
    if (angry) {
        // At full size the end spikes reach 505 + 66 px from the centre; with 2 px of growth and 8
        // px of outline the burst spans about 24 to 1186 of the 1200 px canvas.
        rim = burstShape(ctr, 505 * s, 75 * s, 20, 44 * s);
    } else {
        // A rounded box, as its four corners, for the bounds below.
        rim = {place({45, 72}), place({1165, 72}), place({1165, 268}), place({45, 268})};
    }
    auto body = [&](Vec2 p) {
        // Subtracting from a distance grows the shape and rounds its points, here by 2 px at full
        // size.
        if (angry) return sdPolygon(p, rim) - 2 * s;
        // The half size of 560 x 98 around (605, 170) gives exactly the corners listed in rim, 45
        // to 1165 and 72 to 268. Change the two together, or the bounds will cut the box off.
        return sdRoundBox(p, ctr, Vec2{560, 98} * s, 88 * s);
    };
    // Body and tail are one shape: both outlines first, then both fills, so no seam shows where they meet.
    auto shape = [&](Vec2 p) { return std::min(body(p), sdPolygon(p, tail) - 3 * s); };
    // The bounds start inside out, so that the first point replaces all four values.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto* pts : {&rim, &tail})
        for (const Vec2& p : *pts) {
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
    // The points in rim and tail leave out the rounding of up to 3 px and the outline of 8, so the
    // bounds need 14 px more to keep them from being clipped.
    const float pad = ow + 6;
    c.fillSdf(
        x0 - pad, y0 - pad, x1 + pad, y1 + pad, [&](Vec2 p) { return shape(p) - ow; }, outline);
    // The fill uses the same shape without the 8 px growth and covers the middle of the black
    // pass, which leaves the outline standing around it.
    c.fillSdf(x0 - pad, y0 - pad, x1 + pad, y1 + pad, shape, fill);
    return c;
}

Canvas pixelBox(int f, int frames, uint32_t fill, uint32_t border, bool spiky) {
    const int W = 220, H = 110;
    Canvas c(W, H);
    // Counting from f + 1 makes the first frame visible and the last one full: with 5 frames t
    // goes from 0.2 to 1. The cast keeps the division from rounding down to 0.
    float t = std::min(1.0f, float(f + 1) / frames);
    float w = 200 * t, h = 70 * (0.4f + 0.6f * t);
    // The bottom edge stays at y = 100 while the box grows upwards: the first of five frames is 40
    // x 36.4 with its top at 63.6, the last 200 x 70 with its top at 30.
    float x = (W - w) / 2, y = 30 + (70 - h);
    if (spiky) {
        auto st = starShape({W / 2.0f, y + h / 2}, w * 0.55f, w * 0.45f, 14);
        // The star comes out round, so its heights are squeezed around the centre line by h / w,
        // 0.35 on the last frame, to give a wide burst.
        for (auto& p : st)
            p.y = y + h / 2 + (p.y - (y + h / 2)) * (h / w);
        c.polygonOutlined(st, Color::hex(fill), Color::hex(border), 3, 0);
    } else {
        c.rect(x - 3, y - 3, w + 6, h + 6, Color::hex(border));
        c.rect(x, y, w, h, Color::hex(fill));
    }
    // Hard edges in place of smoothed ones, so that the box looks like pixel art when enlarged.
    c.binarizeAlpha();
    return c;
}

} // namespace

// Five independent jobs, each with an atlas or canvas of its own. Their lambdas capture by
// reference, which holds because pack is all they use from outside; a job added in a loop would
// have to copy the loop variable.
void writeTitle(Pack& pack) {
    std::vector<std::function<void()>> jobs;
    jobs.push_back([&] {
        Atlas a;
        FigureStyle s = styleFor("dad");
        a.addAnimation("Dad Beat", seq(14, [&](int i) {
                           float t = i / 13.0f;
                           // The beat is strongest on frame 0 and fades quadratically: 1 at first,
                           // about 0.21 at frame 7 and 0 on the last, so the move is quick at
                           // first and then settles. The logo below pulses by the same curve.
                           Pose p = idlePose(s, (1 - t) * (1 - t));
                           p.mouth = Mouth::Grin;
                           return drawFigure(s, p, 700, 640, 620);
                       }));
        a.addAnimation("Dad Press ENTER", seq(6, [&](int i) {
                           Pose p = idlePose(s, 0);
                           p.handL = {-s.armLen * 0.7f, -s.armLen * 0.8f};
                           p.handR = {s.armLen * 0.7f, -s.armLen * 0.8f};
                           p.mouth = Mouth::Wide;
                           p.label = "GO!";
                           // The glow switches between 0.4 and 1 on every other frame, which makes
                           // the pose flash.
                           p.glow = i % 2 ? 1.0f : 0.4f;
                           return drawFigure(s, p, 700, 640, 620);
                       }));
        a.writeSparrow(pack, "images/Dad_Start.png", "images/Dad_Start.xml");
    });
    jobs.push_back([&] {
        Atlas a;
        // 14 frames at 24 fps is one beat of the 102-BPM menu music: a pulse per beat.
        a.addAnimation("logo bumpin", seq(14, [&](int i) {
                           float t = i / 13.0f;
                           return logo(720, 500, (1 - t) * (1 - t));
                       }));
        a.writeSparrow(pack, "images/logoBumpin.png", "images/logoBumpin.xml");
    });
    jobs.push_back([&] {
        Atlas a;
        auto banner = [](uint32_t fill, uint32_t outline, float glow, const char* text) {
            Canvas c(1100, 130);
            TextStyle st = style(84, fill, outline, 6);
            if (glow > 0) {
                // The same letters with a wide, half-transparent white outline, drawn underneath.
                // With glow at 0 this pass is skipped.
                TextStyle g = st;
                g.fill = Color::hex(0xFFFFFF, 0.4f * glow);
                g.outline = Color::hex(0xFFFFFF, 0.25f * glow);
                g.outlineWidth = 16;
                fonts().bold->drawCentered(c, text, 550, 65, g);
            }
            fonts().bold->drawCentered(c, text, 550, 65, st);
            return c;
        };
        a.addAnimation("Press Enter to Begin", seq(8, [&](int i) {
                           // A full cosine period over eight frames, brightest at frame 0 and dark
                           // at frame 4; the next loop starts where frame 8 would have been.
                           float pulse = 0.5f + 0.5f * std::cos(2 * kPi * i / 8);
                           return banner(0x33FFFF, 0x003A5A, pulse, "PRESS ENTER TO BEGIN");
                       }));
        a.addAnimation("ENTER PRESSED", seq(4, [&](int i) {
                           return banner(i % 2 ? 0xFFFFFF : 0xFFE14D, 0x3A1A00, 1, "PRESS ENTER TO BEGIN");
                       }));
        a.writeSparrow(pack, "images/titleEnter.png", "images/titleEnter.xml");
    });
    jobs.push_back([&] { pack.writePng("images/titlelogo.png", logo(800, 420, 0)); });
    jobs.push_back([&] {
        // The loading screen's picture (loading screen), shown at the game's height.
        Canvas c(960, 720);
        c.verticalGradient(0, 0, 960, 720, Color::hex(0x2A1446), Color::hex(0x0A0614));
        // The logo is 720 px wide, so x = 120 centres it in the 960 px picture.
        c.draw(logo(720, 500, 0), 120, 60);
        TextStyle st = style(60, 0xFFFFFF, 0x000000, 4);
        fonts().bold->drawCentered(c, "LOADING...", 480, 640, st);
        pack.writePng("images/tembray.png", c);
    });
    runParallel(jobs);
}

void writeMenus(Pack& pack) {
    std::vector<std::function<void()>> jobs;
    jobs.push_back([&] { pack.writePng("images/menuBG.png", menuBackground(1286, 730, false)); });
    jobs.push_back([&] { pack.writePng("images/menuDesat.png", menuBackground(1286, 730, true)); });
    // name goes into the animation and file names, label is the text drawn, and w is the width the
    // label is fitted into.
    struct Entry {
        const char* name;
        const char* label;
        int w;
    };
    const Entry entries[] = {
        {"story_mode", "STORY MODE", 620}, {"credits", "CREDITS", 500}, {"options", "OPTIONS", 500}};
    for (const Entry& e : entries)
        jobs.push_back([&pack, e] {
            Atlas a;
            // The three "basic" frames are identical, as menuButton moves selected labels alone;
            // the "white" ones wobble.
            a.addAnimation(std::string(e.name) + " basic",
                           seq(3, [&](int i) { return menuButton(e.label, e.w, 150, false, i); }));
            a.addAnimation(std::string(e.name) + " white",
                           seq(3, [&](int i) { return menuButton(e.label, e.w, 150, true, i); }));
            std::string key = std::string("images/mainmenu/menu_") + e.name;
            a.writeSparrow(pack, key + ".png", key + ".xml");
        });
    runParallel(jobs);
}

void writeStoryMenu(Pack& pack) {
    std::vector<std::function<void()>> jobs;
    jobs.push_back([&] {
        // All arrows are 56 x 86 whether pushed or not: the pushed one shrinks inside its frame,
        // so it stays centred.
        Atlas a;
        a.addAnimation("lock", {lockIcon()});
        a.addAnimation("arrow left", {arrowButton(false, false)});
        a.addAnimation("arrow push left", {arrowButton(false, true)});
        a.addAnimation("arrow right", {arrowButton(true, false)});
        a.addAnimation("arrow push right", {arrowButton(true, true)});
        a.writeSparrow(pack, "images/campaign_menu_UI_assets.png", "images/campaign_menu_UI_assets.xml");
    });
    jobs.push_back([&] {
        Canvas c(1280, 400);
        c.verticalGradient(0, 0, 1280, 400, Color::hex(0xF9CF51), Color::hex(0xF5A623));
        c.rect(0, 300, 1280, 100, Color::hex(0x7A4A2A));
        c.rect(0, 300, 1280, 12, Color::hex(0xB07A4A));
        for (int i = 0; i < 8; ++i)
            c.rect(i * 170.0f + 40, 40, 90, 200, Color::hex(0xFFFFFF, 0.12f), 20);
        pack.writePng("images/menubackgrounds/menu_stage.png", c);
    });
    jobs.push_back([&] {
        pack.writePng("images/menudifficulties/canon.png", wordImage("CANON", 300, 84, 0x7CFF6A, 0x0E3A18));
    });
    jobs.push_back([&] {
        pack.writePng("images/menudifficulties/evil.png", wordImage("EVIL", 300, 84, 0xFF3A5A, 0x3A0A12));
    });
    jobs.push_back(
        [&] { pack.writePng("images/Menu_Tracks.png", wordImage("TRACKS", 210, 44, 0xE55777, 0x000000)); });
    jobs.push_back([&] {
        pack.writePng("images/storymenu/week0.png", wordImage("TUTORIAL", 450, 90, 0xFFFFFF, 0x000000));
    });
    jobs.push_back([&] {
        pack.writePng("images/storymenu/week1.png", wordImage("WEEK 1", 450, 90, 0xFFFFFF, 0x000000));
    });
    runParallel(jobs);
}

// The order matters: writeCredits uses a key's position to choose its colour and glyph.
std::vector<std::string> creditIconKeys() {
    return {"lead",   "programmer", "artist", "animator",  "composer", "charter",
            "writer", "tester",     "thanks", "community", "face"};
}

void writeCredits(Pack& pack) {
    const uint32_t colours[] = {0xFF6AD5, 0x5C8CFF, 0xFFA83A, 0xE8D83A, 0x3AD86A, 0xC83AFF,
                                0x3AB8FF, 0xFF6A3A, 0xFF3A5A, 0x3AE8FF, 0xB0B0C0};
    const char* glyph[] = {"*", "</>", "A", "~", "#", "<>", "\"", "?", "+", "@", ":)"};
    auto keys = creditIconKeys();
    // Keys, colours and glyphs are read with the same index and have 11 entries each. A new key
    // needs a new entry in both arrays, or the loop reads past their ends.
    for (size_t i = 0; i < keys.size(); ++i) {
        // The picture's top follows its row's top, and the row's letters sit 58 to 96 px below it: the
        // badge stands beside them, so it ends well above a description line under its row.
        Canvas c(100, 100);
        Color col = Color::hex(colours[i]);
        const Vec2 at{40, 66};
        c.circle(at, 28, Color::hex(0x000000));
        c.circle(at, 25, col);
        c.circle(at, 19, col.lighter(0.3f));
        TextStyle st = style(20, 0xFFFFFF, 0x000000, 2);
        // 38 px is the diameter of the inner disc of radius 19, so wide glyphs such as "</>" are
        // fitted to stay within it.
        st = fonts().bold->fit(glyph[i], st, 38);
        fonts().bold->drawCentered(c, glyph[i], at.x, at.y, st);
        pack.writePng("images/credits/" + keys[i] + ".png", c);
    }
}

void writeOptions(Pack& pack) {
    Atlas a;
    // Drawn at 0.6 of the frame, 130 px left of and 30 px below its row's corner: the box stands level with
    // the row's letters (57 to 96 px below the row's top) and no taller, so it keeps clear of the description
    // line the preferences page shows between the rows.
    auto box = [](float check, float squash) {
        Canvas c(200, 200);
        const Vec2 ctr{150, 77};
        const float k = 64.0f / 150; // of the tick's first drawing, a 150 px box
        // A squash of 1 shrinks the box to 0.88, from 58 to about 51 px, around its own centre.
        float s = 1 - 0.12f * squash;
        float bw = 58 * s;
        c.rect(ctr.x - bw / 2 - 3, ctr.y - bw / 2 - 3, bw + 6, bw + 6, Color::hex(0x000000), 10);
        c.rect(ctr.x - bw / 2, ctr.y - bw / 2, bw, bw, Color::hex(0xFFFFFF), 8);
        if (check > 0) {
            // The tick grows stroke by stroke.
            auto P = [&](float x, float y) { return ctr + Vec2{(x - 100) * k, (y - 100) * k}; };
            // The tick's points are given around (100, 100) and P moves them to the box's centre
            // at a smaller scale: (58, 102) becomes about (132, 78).
            Vec2 p0 = P(58, 102), p1 = P(88, 134), p2 = P(146, 62);
            // The first half of check draws the short stroke, the second half the long one: at
            // 0.25 half of the first is there, at 0.75 all of the first and half of the second.
            float t1 = std::min(1.0f, check * 2), t2 = std::max(0.0f, check * 2 - 1);
            c.capsule(p0, p0 + (p1 - p0) * t1, 12 * k, Color::hex(0x2AC84A));
            if (t2 > 0) c.capsule(p1, p1 + (p2 - p1) * t2, 12 * k, Color::hex(0x2AC84A));
        }
        return c;
    };
    a.addAnimation("Check Box unselected", {box(0, 0), box(0, 0)});
    a.addAnimation("Check Box selecting animation", seq(10, [&](int i) {
                       float t = i / 9.0f;
                       // The factor 1.4 completes the tick before the animation ends: check is
                       // 0.93 at frame 6 and capped at 1 from frame 7, so the last three frames
                       // rest. The squash fades over frames 0 to 2 and is gone at frame 3.
                       return box(std::min(1.0f, t * 1.4f), i < 3 ? 1.0f - i / 3.0f : 0.0f);
                   }));
    a.writeSparrow(pack, "images/checkboxThingie.png", "images/checkboxThingie.xml");
}

void writeEditorUi(Pack& pack) {
    // The chart editor's event marker.
    {
        Canvas c(40, 40);
        c.rect(1, 1, 38, 38, Color::hex(0x000000), 8);
        c.rect(4, 4, 32, 32, Color::hex(0xFFE14D), 6);
        TextStyle st = style(28, 0x000000);
        fonts().bold->drawCentered(c, "E", 20, 20, st);
        pack.writePng("images/eventArrow.png", c);
    }
    // Editor widget skins, our own drawings with the sizes and nine-slice grids of editor widgets:
    // box 15x15 (slices 1,1,14,14), button_thin 18x54 (three 18x18 states, slices 6,6,11,11),
    // dropdown_mark 12x12, invis and hilight 4x4 (slices 1,1,3,3).
    const std::string ui = "images/ui/";
    {
        Canvas c(15, 15);
        c.rect(0, 0, 15, 15, Color::hex(0x4A4A5A));
        c.rect(1, 1, 13, 13, Color::hex(0xFFFFFF));
        pack.writePng(ui + "box.png", c);
    }
    {
        Canvas c(18, 54);
        const uint32_t faces[] = {0xE8E8EE, 0xFFFFFF, 0xC8C8D4};
        // The states are stacked from top to bottom, 18 px each, and differ in the face colour
        // alone, so the one set of slices fits all three.
        for (int s = 0; s < 3; ++s) {
            c.rect(0, s * 18.0f, 18, 18, Color::hex(0x4A4A5A), 3);
            c.rect(1, s * 18.0f + 1, 16, 16, Color::hex(faces[s]), 2);
        }
        pack.writePng(ui + "button_thin.png", c);
    }
    {
        Canvas c(12, 12);
        c.polygon({{2, 4}, {10, 4}, {6, 9}}, Color::hex(0x202028), 0.5f);
        pack.writePng(ui + "dropdown_mark.png", c);
    }
    // Nothing is drawn on this canvas.
    pack.writePng(ui + "invis.png", Canvas(4, 4));
    {
        Canvas c(4, 4);
        c.rect(0, 0, 4, 4, Color::hex(0x3A6AD8));
        pack.writePng(ui + "hilight.png", c);
    }
    {
        Canvas c(15, 15);
        c.rect(7, 0, 1, 15, Color::hex(0xFFFFFF));
        c.rect(0, 7, 15, 1, Color::hex(0xFFFFFF));
        c.rect(6, 6, 3, 3, Color::hex(0x000000, 0.0f));
        pack.writePng(ui + "cursorCross.png", c);
    }
}

void writeDialogueBoxes(Pack& pack) {
    std::vector<std::function<void()>> jobs;
    jobs.push_back([&] {
        Atlas a;
        // Two equal frames make up each resting animation.
        auto rest = [](bool angry, bool mid) {
            return std::vector<Canvas>{speechBubble(angry, mid, 1), speechBubble(angry, mid, 1)};
        };
        // Opening animations need at least four frames: they play backwards when the bubble closes.
        auto open = [](bool angry, bool mid) {
            // The last frame has open = 5 / 5 = 1 and so equals the resting picture; the change
            // from opening to resting shows no jump.
            return seq(5, [&](int i) { return speechBubble(angry, mid, (i + 1) / 5.0f); });
        };
        a.addAnimation("speech bubble normal", rest(false, false));
        a.addAnimation("Speech Bubble Normal Open", open(false, false));
        a.addAnimation("AHH speech bubble", rest(true, false));
        a.addAnimation("speech bubble loud open", open(true, false));
        a.addAnimation("speech bubble middle", rest(false, true));
        a.addAnimation("Speech Bubble Middle Open", open(false, true));
        a.addAnimation("AHH Speech Bubble middle", rest(true, true));
        a.addAnimation("speech bubble Middle loud open", open(true, true));
        a.writeSparrow(pack, "images/speech_bubble.png", "images/speech_bubble.xml");
    });
    jobs.push_back([&] {
        Atlas a;
        // The count given to seq and the one given to pixelBox must agree, here 5 and 5 and
        // further down 12 and 12. With a larger number in pixelBox the box would never reach its
        // full size.
        a.addAnimation("Text Box Appear instance 1",
                       seq(5, [](int i) { return pixelBox(i, 5, 0xF8F0E0, 0x3F2021, false); }));
        a.writeSparrow(pack, "images/weeb/pixelUI/dialogueBox-pixel.png",
                       "images/weeb/pixelUI/dialogueBox-pixel.xml");
    });
    jobs.push_back([&] {
        Atlas a;
        a.addAnimation("SENPAI ANGRY IMPACT SPEECH instance 1",
                       seq(5, [](int i) { return pixelBox(i, 5, 0xF8E0E0, 0xA01426, true); }));
        a.writeSparrow(pack, "images/weeb/pixelUI/dialogueBox-senpaiMad.png",
                       "images/weeb/pixelUI/dialogueBox-senpaiMad.xml");
    });
    jobs.push_back([&] {
        Atlas a;
        a.addAnimation("Spirit Textbox spawn instance 1",
                       seq(12, [](int i) { return pixelBox(i, 12, 0x101018, 0xC83A3A, false); }));
        a.writeSparrow(pack, "images/weeb/pixelUI/dialogueBox-evil.png",
                       "images/weeb/pixelUI/dialogueBox-evil.xml");
    });
    jobs.push_back([&] {
        Canvas c(12, 10);
        // A small triangle pointing right.
        c.polygon({{1, 1}, {11, 5}, {1, 9}}, Color::hex(0x3F2021), 0);
        c.binarizeAlpha();
        pack.writePng("images/weeb/pixelUI/hand_textbox.png", c);
    });
    runParallel(jobs);
}

} // namespace ag
