// Stage art (gameplay stage layer table), the character editor's backdrops (character editor) and the
// reflective stage props (stage props).
//
// Library placement: layers built as plain sprites name the library "shared", so they live in
// assets/shared/. Stage sprites (no library) used by every song live in shared as well; those
// that only "The-Vornhallow" builds (its past layers and the microphones) live in week1, the
// week's own library, which the path search tries first during that week.
#include <algorithm>
#include <cmath>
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

// Weighs red, green and blue into one brightness and rebuilds a warm tone from it, leaving alpha
// alone so translucent shapes stay translucent. White gives l = 1, so red 1.13 is capped to 1,
// green is 0.93 and blue 0.7; black becomes (0.06, 0.03, 0). Blue needs no cap because its factor
// is below 1.
Color sepia(Color c) {
    float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return {std::min(1.0f, l * 1.07f + 0.06f), std::min(1.0f, l * 0.9f + 0.03f), l * 0.7f, c.a};
}

// Both eras share one drawing: each colour goes through C, which applies sepia only when past is
// set, so a change of shape reaches the present and the past wall together.
Canvas backWall(int w, int h, bool past) {
    Canvas c(w, h);
    auto C = [&](uint32_t hex) { return past ? sepia(Color::hex(hex)) : Color::hex(hex); };
    c.verticalGradient(0, 0, float(w), float(h), C(0x2A1446), C(0x120A22));
    // Panels.
    for (int x = 0; x < w; x += 200)
        c.rect(float(x) + 90, 0, 20, float(h), C(0x3A1E5C));
    // A round emblem window.
    Vec2 ctr{w / 2.0f, h * 0.4f};
    // Radii follow the height alone, so the emblem stays round at any width. It is painted after
    // the panels and must stay so, or a panel stripe would cut through it.
    c.circle(ctr, h * 0.26f, C(0x4A2A74));
    c.ring(ctr, h * 0.26f, 24, C(0x6A4AA0));
    c.polygon(starShape(ctr, h * 0.16f, h * 0.07f, 6), C(0x8A6AC8), 6);
    c.rect(0, h - 60.0f, float(w), 60, C(0x0E0818));
    return c;
}

Canvas stageFloor(int w, int h, bool past) {
    Canvas c(w, h);
    auto C = [&](uint32_t hex) { return past ? sepia(Color::hex(hex)) : Color::hex(hex); };
    c.verticalGradient(0, 0, float(w), float(h), C(0x7A4A2A), C(0x3A2010));
    // Plank seams lie 56 pixels apart, starting at y 40. The joints below use the same start and
    // pitch, so the two must change together.
    for (int y = 40; y < h; y += 56)
        c.rect(0, float(y), float(w), 4, C(0x2A160A));
    // Places one upright joint per 160 pixels of width, stepping down a row each time and wrapping
    // after eight. The last of those rows covers y 432 to 488, which still fits the 500-high
    // floors; the i % 3 shift breaks up the even spacing.
    for (int i = 0; i < w / 160; ++i) {
        int y = 40 + (i % 8) * 56;
        c.rect(float(i * 160 + (i % 3) * 40), float(y), 4, 56, C(0x2A160A));
    }
    c.rect(0, 0, float(w), 18, C(0xB07A4A));
    return c;
}

// Each lamp is painted back to front: translucent beam, then housing, then bulb. Drawing the beam
// later would tint the housing.
Canvas lightsRig(int w, int h) {
    Canvas c(w, h);
    c.rect(0, 40, float(w), 34, Color::hex(0x2A2A34));
    for (int i = 0; i < 6; ++i) {
        float x = w * (i + 0.5f) / 6;
        // The beam widens from 60 to 520 pixels. At a width of 2000 the lamps stand about 333
        // apart, so neighbouring beams overlap, and the outer ones run past the canvas sides.
        c.polygon({{x - 30, 74}, {x + 30, 74}, {x + 260, float(h)}, {x - 260, float(h)}},
                  Color::hex(0xFFF4C0, 0.12f));
        c.rect(x - 34, 60, 68, 56, Color::hex(0x1A1A22), 12);
        c.circle({x, 110}, 24, Color::hex(0xFFF4C0));
    }
    return c;
}

Canvas vignette(int w, int h) {
    Canvas c(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Distances are measured from the pixel centre and scaled by half the width and
            // height, so the clear area is an ellipse that fits the canvas shape.
            float dx = (x + 0.5f - w / 2.0f) / (w / 2.0f), dy = (y + 0.5f - h / 2.0f) / (h / 2.0f);
            float d = std::sqrt(dx * dx * 0.8f + dy * dy * 0.8f);
            // Nothing darkens until d passes 0.55. The middle of a side has d of about 0.89,
            // giving a = 0.57 and a strength near 0.3 after squaring; a corner has d of about
            // 1.26, which clamps to 1 and gives the full 0.9.
            float a = std::clamp((d - 0.55f) / 0.6f, 0.0f, 1.0f);
            c.blend(x, y, Color::hex(0x05020A), a * a * 0.9f);
        }
    return c;
}

Canvas curtains(int w, int h, bool past) {
    Canvas c(w, h);
    auto C = [&](uint32_t hex) { return past ? sepia(Color::hex(hex)) : Color::hex(hex); };
    float side = w * 0.2f;
    for (int s = 0; s < 2; ++s) {
        float x0 = s == 0 ? 0 : w - side;
        c.rect(x0, 0, side, float(h), C(0x8A1020));
        for (int i = 0; i < 5; ++i) {
            float fx = x0 + side * (i + 0.5f) / 5;
            c.rect(fx - 10, 0, 20, float(h), C(0x6A0A18));
        }
    }
    // The top band covers the upper ends of the side drapes and their folds, so it has to come
    // after them.
    c.rect(0, 0, float(w), h * 0.16f, C(0xA01426));
    for (int i = 0; i < 12; ++i) {
        float x = w * (i + 0.5f) / 12;
        // The half width is w / 24 and the centres are w / 12 apart, so the scallops just touch:
        // at 2400 wide, radius 100 every 200 pixels.
        c.ellipse({x, h * 0.16f}, w / 24.0f, 34, C(0xA01426));
    }
    c.rect(0, h * 0.16f - 10, float(w), 12, C(0xE0B040));
    return c;
}

// Audience silhouettes bobbing in a row.
Canvas crowd(int w, int h, int n, float phase, bool armsUp, uint32_t colour, float headR) {
    Canvas c(w, h);
    Color col = Color::hex(colour);
    for (int i = 0; i < n; ++i) {
        float x = w * (i + 0.5f) / n;
        // A phase step of 1 is one full bob, so callers passing f / n for n frames get a loop that
        // closes. The 1.3 radian offset per figure keeps neighbours out of step.
        float bob = std::sin(2 * kPi * phase + i * 1.3f) * h * 0.04f;
        float top = h * 0.45f + bob + (i % 2) * h * 0.06f;
        // The body starts headR below top but is h - top tall, so it ends headR below the canvas
        // whatever the bob, and no gap opens under a rising figure.
        c.rect(x - headR * 1.3f, top + headR, headR * 2.6f, h - top, col, headR);
        c.circle({x, top}, headR, col);
        if (armsUp) {
            // The bob is added to this hand and subtracted from the other, so the raised arms wave
            // in opposite directions.
            c.capsule({x - headR * 1.1f, top + headR * 1.6f}, {x - headR * 1.8f, top - headR * 1.4f + bob},
                      headR * 0.3f, col);
            c.capsule({x + headR * 1.1f, top + headR * 1.6f}, {x + headR * 1.8f, top - headR * 1.4f - bob},
                      headR * 0.3f, col);
        }
    }
    return c;
}

Canvas globe(int w, int h, int f, bool kids) {
    Canvas c(w, h);
    Vec2 ctr{w / 2.0f, h * 0.55f};
    float r = h * 0.38f;
    c.circle(ctr, r + 6, Color::hex(0x0A1A2A));
    c.circle(ctr, r, Color::hex(0x2A6AC8));
    for (int i = 0; i < 4; ++i) {
        // Land turns by 0.25 radians a frame. The sine places it across the disc and the cosine
        // acts as depth: at zero or below it is behind the globe and skipped, and near zero it is
        // squeezed thin. In frame 0, patch 0 is full width, patch 1 (1.6 radians) is hidden and
        // patch 3 (4.8) is a sliver.
        float a = f * 0.25f + i * 1.6f;
        float x = ctr.x + std::sin(a) * r * 0.6f;
        float vis = std::cos(a);
        if (vis > 0)
            c.ellipse({x, ctr.y + (i - 1.5f) * r * 0.35f}, r * 0.3f * vis, r * 0.14f, Color::hex(0x3AB84A));
    }
    if (kids) {
        for (int k = 0; k < 5; ++k) {
            // Angles run from -2.2 to 2.2 radians measured from straight up, so k = 2 sits on top.
            // At r + 22 with radius 16, the heads just touch the globe's outline at r + 6.
            float a = -2.2f + k * 1.1f;
            Vec2 p = ctr + Vec2{std::sin(a) * (r + 22), -std::cos(a) * (r + 22)};
            c.circle(p, 16, Color::hex(0x1A1020));
            c.circle(p + Vec2{-5, -2}, 3.5f, Color::hex(0xFFE14D));
            c.circle(p + Vec2{5, -2}, 3.5f, Color::hex(0xFFE14D));
        }
    }
    return c;
}

Canvas eyesFrame(int w, int h, int f) {
    Canvas c(w, h);
    for (int i = 0; i < 5; ++i) {
        float x = w * (i + 0.5f) / 5, y = h * (0.35f + 0.3f * (i % 2));
        // Over the eight frames the callers draw, a pair closes for exactly one: pair 1 in frame
        // 6, pair 2 in frame 4, pair 3 in frame 2, and pairs 0 and 4 together in frame 0.
        bool blink = (f + i * 2) % 8 == 0;
        for (int s = -1; s <= 1; s += 2) {
            Vec2 e{x + s * 22.0f, y};
            if (blink) {
                c.capsule(e + Vec2{-12, 0}, e + Vec2{12, 0}, 3, Color::hex(0xFFE14D));
            } else {
                c.ellipse(e, 14, 10, Color::hex(0xFFE14D));
                c.circle(e, 5, Color::hex(0x2A0A1A));
            }
        }
    }
    return c;
}

Canvas mics(int w, int h) {
    Canvas c(w, h);
    for (float x : {w * 0.2f, w * 0.8f}) {
        c.capsule({x, 40}, {x, float(h) - 14}, 7, Color::hex(0x30303A));
        c.rect(x - 60, h - 18.0f, 120, 14, Color::hex(0x30303A), 6);
        c.capsule({x, 40}, {x + 40, 20}, 6, Color::hex(0x30303A));
        c.ellipse({x + 50, 18}, 18, 12, Color::hex(0x9A9AAA));
    }
    return c;
}

Canvas lightCone(int w, int h) {
    Canvas c(w, h);
    // Because sepia keeps alpha, the cone remains at 0.25 opacity.
    c.polygon({{w * 0.4f, 0}, {w * 0.6f, 0}, {float(w), float(h)}, {0, float(h)}},
              sepia(Color::hex(0xFFF4C0, 0.25f)));
    c.rect(w * 0.3f, 0, w * 0.4f, 40, sepia(Color::hex(0x3A3A3A)), 8);
    return c;
}

// Small pixel-art scenery for the character editor's pixel backdrop.
Canvas pixelScene(int w, int h, int kind) {
    // Kinds 1 and 2 leave their surroundings transparent, so they can be layered over the sky. Any
    // kind other than 0 or 1 draws the street.
    Canvas c(w, h);
    if (kind == 0) { // sky
        c.verticalGradient(0, 0, float(w), float(h), Color::hex(0xF0A8C8), Color::hex(0xFFE0B0));
        c.circle({w * 0.75f, h * 0.3f}, h * 0.12f, Color::hex(0xFFF4D0));
    } else if (kind == 1) { // school
        c.rect(w * 0.2f, h * 0.35f, w * 0.6f, h * 0.5f, Color::hex(0xE8D8C8));
        c.polygon({{w * 0.15f, h * 0.36f}, {w * 0.5f, h * 0.18f}, {w * 0.85f, h * 0.36f}},
                  Color::hex(0x8A3A3A));
        for (int i = 0; i < 5; ++i)
            c.rect(w * (0.25f + i * 0.11f), h * 0.45f, w * 0.06f, h * 0.08f, Color::hex(0x6AA8E8));
    } else { // street
        c.rect(0, h * 0.8f, float(w), h * 0.2f, Color::hex(0x9A9AA8));
        c.rect(0, h * 0.78f, float(w), h * 0.03f, Color::hex(0xD8D8E0));
    }
    c.binarizeAlpha();
    return c;
}

Canvas pixelTree(int f) {
    Canvas c(128, 160);
    // The sway completes one cycle in 19 frames, matching the frame loop in writeEditorBackdrops;
    // changing one count without the other makes the loop jump. Only the crown moves, by up to 4
    // pixels.
    float sway = std::sin(2 * kPi * f / 19) * 4;
    c.rect(58, 90, 12, 70, Color::hex(0x6A4A2A));
    c.circle({64 + sway, 70}, 40, Color::hex(0xF0A8C8));
    c.circle({44 + sway, 84}, 26, Color::hex(0xE888B0));
    c.circle({86 + sway, 84}, 26, Color::hex(0xE888B0));
    c.binarizeAlpha();
    return c;
}

} // namespace

// Nothing is drawn while the list is filled; the work happens when runParallel gets it at the end.
// Each job owns its atlas and frames, leaving pack as the one object they share.
void writeStage(Pack& pack) {
    std::vector<std::function<void()>> jobs;
    const std::string sh = "shared/images/vornhallow/", wk = "week1/images/vornhallow/";
    jobs.push_back([&, sh] {
        Atlas a;
        std::vector<Canvas> fr;
        for (int f = 0; f < 8; ++f)
            fr.push_back(eyesFrame(600, 300, f));
        a.addAnimation("worldeyes", fr);
        a.writeSparrow(pack, sh + "eyes.png", sh + "eyes.xml");
    });
    jobs.push_back([&, sh] {
        Atlas a;
        std::vector<Canvas> fr;
        for (int f = 0; f < 8; ++f)
            fr.push_back(globe(700, 420, f, true));
        a.addAnimation("Eyes", fr);
        a.writeSparrow(pack, sh + "TheWorldKids.png", sh + "TheWorldKids.xml");
    });
    // Same size and frame count as the sheet with the kids, so the globe sits and turns
    // identically in both.
    jobs.push_back([&, sh] {
        Atlas a;
        std::vector<Canvas> fr;
        for (int f = 0; f < 8; ++f)
            fr.push_back(globe(700, 420, f, false));
        a.addAnimation("nokids", fr);
        a.writeSparrow(pack, sh + "TheWorld.png", sh + "TheWorld.xml");
    });
    // The wall and the floor are the backing of the present-day stage: at its widest zoom (0.45, a view of
    // 2844 x 1600) with the camera anywhere between the singers they must reach every edge of the view,
    // with room to spare for a screen shake. The wall is centred on x 640 and drawn 1.1 wide; the floor
    // starts at (-1675, 675) and is drawn 1.3 wide.
    jobs.push_back([&, sh] { pack.writePng(sh + "stagewall.png", backWall(3300, 1400, false)); });
    // Drawn at 1.3, 3200 pixels become 4160, covering x -1675 to 2485.
    jobs.push_back([&, sh] { pack.writePng(sh + "stage.png", stageFloor(3200, 900, false)); });
    jobs.push_back([&, sh] { pack.writePng(sh + "stagelights.png", lightsRig(2000, 600)); });
    // Drawn 3.1 times its size around the screen centre, so its edge stays outside that view too.
    jobs.push_back([&, sh] { pack.writePng(sh + "vignette.png", vignette(1280, 768)); });
    jobs.push_back([&, sh] { pack.writePng(sh + "curtains.png", curtains(2400, 1100, false)); });
    jobs.push_back([&, sh] {
        Atlas a;
        std::vector<Canvas> idle, mom;
        for (int f = 0; f < 10; ++f)
            idle.push_back(crowd(800, 300, 9, f / 10.0f, false, 0x2A1A3A, 26));
        // Uses the same size, head count and phases as the idle set, so switching animation
        // changes arms and colour but not the figures' places.
        for (int f = 0; f < 10; ++f)
            mom.push_back(crowd(800, 300, 9, f / 10.0f, true, 0x4A1A4A, 26));
        a.addAnimation("people stage", idle);
        a.addAnimation("Dancers", mom);
        a.writeSparrow(pack, sh + "stagepeople.png", sh + "stagepeople.xml");
    });
    jobs.push_back([&, sh] {
        Atlas a;
        std::vector<Canvas> fr;
        for (int f = 0; f < 8; ++f)
            fr.push_back(crowd(1000, 250, 7, f / 8.0f, false, 0x0A0610, 46));
        a.addAnimation("people front", fr);
        a.writeSparrow(pack, sh + "frontpeople.png", sh + "frontpeople.xml");
    });
    // Week-1-only stage sprites.
    jobs.push_back([&, wk] { pack.writePng(wk + "mics.png", mics(1400, 220)); });
    // The past layers reuse the present-day painters with past set, at their own sizes.
    jobs.push_back([&, wk] { pack.writePng(wk + "stagebackpast.png", backWall(2600, 1300, true)); });
    jobs.push_back([&, wk] { pack.writePng(wk + "stagefrontpast.png", stageFloor(2800, 500, true)); });
    jobs.push_back([&, wk] { pack.writePng(wk + "stage_lightpast.png", lightCone(400, 900)); });
    jobs.push_back([&, wk] { pack.writePng(wk + "stagecurtainspast.png", curtains(2800, 1500, true)); });
    runParallel(jobs);
}

void writeEditorBackdrops(Pack& pack) {
    std::vector<std::function<void()>> jobs;
    jobs.push_back([&] { pack.writePng("shared/images/stageback.png", backWall(2400, 1300, false)); });
    jobs.push_back([&] { pack.writePng("shared/images/stagefront.png", stageFloor(2600, 500, false)); });
    jobs.push_back([&] { pack.writePng("shared/images/weeb/weebSky.png", pixelScene(256, 160, 0)); });
    jobs.push_back([&] { pack.writePng("shared/images/weeb/weebSchool.png", pixelScene(256, 160, 1)); });
    jobs.push_back([&] { pack.writePng("shared/images/weeb/weebStreet.png", pixelScene(256, 160, 2)); });
    jobs.push_back([&] {
        // A packer sheet: 19 frames, "treeLoop" plays frames 0 to 18.
        Atlas a(false);
        for (int f = 0; f < 19; ++f) {
            char name[32];
            // Two padded digits keep the names in numeric order, weebTrees_00 to weebTrees_18.
            std::snprintf(name, sizeof name, "weebTrees_%02d", f);
            a.addFrame(name, pixelTree(f));
        }
        a.writePacker(pack, "shared/images/weeb/weebTrees.png", "shared/images/weeb/weebTrees.txt");
    });
    runParallel(jobs);
}

void writeStageProps(Pack& pack) {
    std::vector<std::function<void()>> jobs;
    jobs.push_back([&] {
        Atlas a;
        FigureStyle s = styleFor("mom");
        // The style is held by value, so this new shirt colour stays within this job.
        s.shirt = Color::hex(0xFF6AD5);
        std::vector<Canvas> fr;
        for (int f = 0; f < 30; ++f) {
            int side = f < 15 ? -1 : 1;
            // Each half of 15 frames takes t from 0 to 1 inclusive. The sine is zero at both ends,
            // so the left and right sways join upright; they peak at frames 7 and 22 with a lean
            // of 3.
            float t = float(f % 15) / 14.0f;
            // The beat value drops from 1 to 0 in each half, quickly at first: at the midpoint it
            // is already 0.25.
            Pose p = idlePose(s, (1 - t) * (1 - t));
            p.lean = side * 3 * std::sin(kPi * t);
            p.hairSwing = side * 4 * std::sin(kPi * t);
            fr.push_back(drawFigure(s, p, 260, 420, 400));
        }
        a.addAnimation("bg dancer sketch PINK", fr);
        a.writeSparrow(pack, "images/limo/limoDancer.png", "images/limo/limoDancer.xml");
    });
    jobs.push_back([&] {
        Atlas a;
        for (int scared = 0; scared < 2; ++scared) {
            std::vector<Canvas> fr;
            for (int f = 0; f < 30; ++f) {
                // Dividing by 15 over 30 frames gives two bobs per loop. Arms are raised only in
                // the first, unscared pass.
                Canvas c = crowd(240, 90, 4, f / 15.0f, !scared, scared ? 0x6A6A8A : 0xE888B0, 10);
                c.binarizeAlpha();
                fr.push_back(c);
            }
            a.addAnimation(scared ? "BG fangirls dissuaded" : "BG girls group", fr);
        }
        a.writeSparrow(pack, "images/weeb/bgFreaks.png", "images/weeb/bgFreaks.xml");
    });
    jobs.push_back([&] {
        Atlas a;
        FigureStyle s = styleFor("senpai");
        std::vector<Canvas> fr;
        for (int f = 0; f < 20; ++f) {
            Pose p;
            p.mouth = f < 10 ? Mouth::Flat : Mouth::Scream;
            p.brows = Brows::Angry;
            p.shakeX = f % 2 ? 1.5f : -1.5f;
            // The tint's alpha climbs from 0 to 0.76 at frame 19, so the red never becomes opaque.
            p.tint = Color{0.9f, 0.1f, 0.1f, f / 25.0f};
            // The centre moves a pixel in the same direction as shakeX on each frame, right on odd
            // frames and left on even ones.
            Canvas c = drawPortrait(s, p, 80, 80, 20, {40 + (f % 2 ? 1.0f : -1.0f), 40});
            c.binarizeAlpha();
            fr.push_back(c);
        }
        a.addAnimation("Senpai Pre Explosion", fr);
        a.writeSparrow(pack, "images/weeb/senpaiCrazy.png", "images/weeb/senpaiCrazy.xml");
    });
    runParallel(jobs);
}

} // namespace ag
