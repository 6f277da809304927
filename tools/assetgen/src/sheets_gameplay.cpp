// Gameplay art: notes, receptors and splashes, the HUD bars, grade and combo digits, the
// countdown, the rare pause screen and the achievement icons.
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
// All three tables are indexed by lane, so their orders must stay in step: lane 0 is "purple",
// "LEFT" and "left", lane 3 is "red", "RIGHT" and "right". The strings become parts of animation
// names.
const char* const kColour[] = {"purple", "blue", "green", "red"};
const char* const kDirUpper[] = {"LEFT", "DOWN", "UP", "RIGHT"};
const char* const kDirLower[] = {"left", "down", "up", "right"};

const Color kOutline = Color::hex(0x16121E);

// Picks the colours in arrowFrame, while the arrow's direction comes from the lane. Static and
// Hurt look the same in colour on all four lanes; the other three looks start from laneColor.
enum class ArrowLook { Note, Static, Pressed, Confirm, Hurt };

// One arrow in a square frame of `frame` pixels; `scale` shrinks or grows it inside.
Canvas arrowFrame(int lane, ArrowLook look, int frame, float scale, float glow = 0) {
    Canvas c(frame, frame);
    Vec2 ctr{frame / 2.0f, frame / 2.0f};
    // At scale 1 the arrow is nominally 140 px, which leaves 10 px on each side of a 160 px frame
    // for the outline of 140 * 0.055 = 7.7 px. Outline, highlight and cross are all fractions of
    // this size, so they keep their proportions at any scale.
    float size = 140 * scale;
    if (glow > 0) {
        // The halo is six overlapping white discs, from 0.81 of the size down to 0.51, each at
        // most 6% opaque. Their alpha builds up towards the middle and so fades outwards. They go
        // down first so that the arrow covers their centre.
        for (int i = 6; i >= 1; --i)
            c.circle(ctr, size * (0.45f + 0.06f * i), Color::hex(0xFFFFFF, 0.06f * glow));
    }
    Color fill, inner, outline = kOutline;
    // Each case has to set fill and inner. The outline stays kOutline unless the case replaces it,
    // as Static, Confirm and Hurt do.
    switch (look) {
    case ArrowLook::Note:
        fill = laneColor(lane);
        inner = fill.lighter(0.45f);
        break;
    case ArrowLook::Static:
        fill = Color::hex(0x87A3AD);
        inner = Color::hex(0x6E8B97);
        outline = Color::hex(0x24303A);
        break;
    case ArrowLook::Pressed:
        fill = mix(laneColor(lane), Color::hex(0xB8C4CC), 0.55f);
        inner = fill.darker(0.12f);
        break;
    case ArrowLook::Confirm:
        fill = laneColor(lane).lighter(0.15f);
        inner = fill.lighter(0.6f);
        outline = Color::hex(0xFFFFFF);
        break;
    case ArrowLook::Hurt:
        fill = Color::hex(0x2A0A12);
        inner = Color::hex(0x55101E);
        outline = Color::hex(0xFF3048);
        break;
    }
    // One set of points serves the outline, the highlight and the fill, so the three stay
    // concentric.
    auto pts = arrowShape(ctr, size, lane);
    float ow = size * 0.055f;
    c.polygonOutlined(pts, fill, outline, ow, size * 0.06f);
    // Inner highlight: the same arrow, shrunk.
    c.fillSdf(
        0, 0, float(frame), float(frame), [&](Vec2 p) { return sdPolygon(p, pts) + size * 0.1f; }, inner);
    // The distance is negative inside the polygon, so adding to it moves the edge inwards. At size
    // 140 the highlight starts 14 px inside and this fill 22.4 px inside, which leaves a band of
    // the inner colour 8.4 px wide. Drawn before the highlight, it would be hidden.
    c.fillSdf(
        0, 0, float(frame), float(frame), [&](Vec2 p) { return sdPolygon(p, pts) + size * 0.16f; }, fill);
    if (look == ArrowLook::Hurt) {
        // The cross goes on last, over the fill; its arms reach 0.14 of the size from the centre,
        // 19.6 px at full scale.
        float e = size * 0.14f;
        Color red = Color::hex(0xFF3048);
        c.capsule(ctr + Vec2{-e, -e}, ctr + Vec2{e, e}, size * 0.035f, red);
        c.capsule(ctr + Vec2{-e, e}, ctr + Vec2{e, -e}, size * 0.035f, red);
    }
    return c;
}

// Hold pieces: 50 x 44 (middle, stretched by the code) and 50 x 64 (end, rounded).
Canvas holdPiece(Color col, bool end) {
    int h = end ? 64 : 44;
    Canvas c(50, h);
    // The band runs from x = 10 to 40 in the 50 px canvas and its outline from 7 to 43. Both
    // pieces use the same x and w, so an end lines up with the middle piece above it.
    float x = 25 - 15, w = 30;
    if (end) {
        // Starting 20 px above the canvas puts the rounded top corners out of sight, so the top
        // edge is straight and joins the middle piece. The bottoms are stepped: with h = 64 the
        // outline ends at y = 60, the colour at 54 and the light stripe at 40.
        c.rect(x - 3, -20, w + 6, h + 20 - 4, kOutline, 15);
        c.rect(x, -20, w, h + 20 - 10, col, 12);
        c.rect(x + 8, -20, 6, h + 20 - 24, col.lighter(0.45f), 3);
    } else {
        // The middle piece has outline at its sides but none at top or bottom; a dark edge there
        // would show as a bar across the hold at each joint.
        c.rect(x - 3, 0, w + 6, float(h), kOutline);
        c.rect(x, 0, w, float(h), col);
        c.rect(x + 8, 0, 6, float(h), col.lighter(0.45f));
    }
    return c;
}

// Adds three animations for each lane: the arrow, the hold piece and the hold end. The names don't
// depend on hurt, so both sheets answer to the same ones and differ in pictures alone.
void addNoteFrames(Atlas& a, bool hurt) {
    for (int lane = 0; lane < 4; ++lane) {
        a.addAnimation(std::string(kColour[lane]) + "0",
                       {arrowFrame(lane, hurt ? ArrowLook::Hurt : ArrowLook::Note, 160, 1)});
        // The hurt hold has the inner colour of the Hurt arrow, so its lane can't be told from the
        // colour.
        Color hc = hurt ? Color::hex(0x55101E) : laneColor(lane);
        a.addAnimation(std::string(kColour[lane]) + " hold piece", {holdPiece(hc, false)});
        // The purple end is spelled "pruple end hold" in the sheets, as the code asks.
        std::string end = lane == 0 ? "pruple end hold" : std::string(kColour[lane]) + " hold end";
        a.addAnimation(end, {holdPiece(hc, true)});
    }
}

// The normal sheet holds the notes and also the receptors: a resting arrow, a press and a confirm
// animation for each lane.
void writeNoteAssets(Pack& pack) {
    Atlas a;
    addNoteFrames(a, false);
    for (int lane = 0; lane < 4; ++lane) {
        a.addAnimation(std::string("arrow") + kDirUpper[lane], {arrowFrame(lane, ArrowLook::Static, 160, 1)});
        std::vector<Canvas> press, confirm;
        // A press shrinks the arrow to 0.82 of its size, then lets it grow back to 0.88; it stays
        // smaller than the resting receptor.
        const float ps[] = {0.86f, 0.82f, 0.85f, 0.88f};
        for (float s : ps)
            press.push_back(arrowFrame(lane, ArrowLook::Pressed, 160, s));
        // A confirm starts 10% too large and settles at full size, while the glow falls from 1
        // through 0.78 and 0.56 to 0.34, so the last frame is still lit. The frame is 232 px
        // instead of 160 to give the halo room.
        const float cs[] = {1.1f, 1.06f, 1.02f, 1.0f};
        for (int i = 0; i < 4; ++i)
            confirm.push_back(arrowFrame(lane, ArrowLook::Confirm, 232, cs[i], 1.0f - i * 0.22f));
        a.addAnimation(std::string(kDirLower[lane]) + " press", press);
        a.addAnimation(std::string(kDirLower[lane]) + " confirm", confirm);
    }
    a.writeSparrow(pack, "images/NOTE_assets.png", "images/NOTE_assets.xml");
}

// This sheet has notes and holds but no receptors.
void writeHurtNoteAssets(Pack& pack) {
    Atlas a;
    addNoteFrames(a, true);
    a.writeSparrow(pack, "images/HURTNOTE_assets.png", "images/HURTNOTE_assets.xml");
}

// Splash frames (344 x 344, centred on the receptor): an expanding ring of petals.
Canvas splashFrame(int lane, int variant, int f, bool hurt) {
    const int S = 344;
    Canvas c(S, S);
    Vec2 ctr{S / 2.0f, S / 2.0f};
    // Runs from 0 on the first of four frames to 1 on the last, and drives size, fade and turn
    // together. A different frame count in writeSplashes needs a different divisor here.
    float t = f / 3.0f;
    Color col = hurt ? Color::hex(0xB0102A) : laneColor(lane);
    float alpha = 1.0f - 0.65f * t;
    // The petals' tips move from 60 to 150 px off the centre. On the last frame the thicker petals
    // add 9 * 1.25 + 3 = 14.25 px, which makes about 164 and stays within the 172 px half frame.
    float r = 60 + 90 * t;
    // Variant 1 has eight slim petals, the other six that are a quarter thicker and turned by 30
    // degrees, so the two are easy to tell apart.
    int petals = variant == 1 ? 8 : 6;
    float rot = variant == 1 ? 0.0f : kPi / 6;
    for (int i = 0; i < petals; ++i) {
        // The last term turns the whole ring by 0.3 radians, about 17 degrees, over the animation.
        float a = rot + 2 * kPi * i / petals + t * 0.3f;
        Vec2 d{std::cos(a), std::sin(a)};
        Vec2 p0 = ctr + d * (r * 0.55f), p1 = ctr + d * r;
        float pr = (18 - 9 * t) * (variant == 1 ? 1.0f : 1.25f);
        // The darker capsule is 3 px larger and comes first, so what remains visible of it forms
        // the petal's outline.
        c.capsule(p0, p1, pr + 3, (hurt ? Color::hex(0x000000) : col.darker(0.3f)).withAlpha(alpha));
        c.capsule(p0, p1, pr, col.lighter(0.25f).withAlpha(alpha));
    }
    c.ring(ctr, r * 0.5f, 10 - 6 * t, col.lighter(0.6f).withAlpha(alpha));
    if (f == 0) c.circle(ctr, 36, Color::hex(0xFFFFFF, 0.8f));
    return c;
}

// Makes eight animations of four frames, one for each lane and variant; the variants count from 1
// because the number is part of the name.
void writeSplashes(Pack& pack, bool hurt) {
    Atlas a;
    for (int lane = 0; lane < 4; ++lane)
        for (int v = 1; v <= 2; ++v) {
            std::vector<Canvas> fr;
            for (int f = 0; f < 4; ++f)
                fr.push_back(splashFrame(lane, v, f, hurt));
            // Prefix "note splash <colour> " followed by the variant number.
            a.addAnimation(std::string("note splash ") + kColour[lane] + " " + std::to_string(v), fr);
        }
    // One key names both files, so the picture and its XML can't drift apart.
    std::string key = hurt ? "HURTnoteSplashes" : "noteSplashes";
    a.writeSparrow(pack, "images/" + key + ".png", "images/" + key + ".xml");
}

// The returned canvas takes its size from the text, so callers measure it and centre it on a
// canvas of their own. Without a font it uses the bold one.
Canvas bigText(const std::string& text, float size, Color fill, Color outline, float ow,
               const Font* f = nullptr) {
    TextStyle st;
    st.size = size;
    st.fill = fill;
    st.outline = outline;
    st.outlineWidth = ow;
    return renderText(f ? *f : *fonts().bold, text, st, 6);
}

// targetH is the font size, not the exact height of the picture, since outline and margin come on
// top. Binarizing the alpha removes half-transparent edge pixels, which would turn into blurry
// blocks when enlarged.
Canvas pixelText(const std::string& text, Color fill, int targetH) {
    // Small crisp text, upscaled by the game (daPixelZoom).
    TextStyle st;
    st.size = float(targetH);
    st.fill = fill;
    st.outline = Color::hex(0x000000);
    st.outlineWidth = 1;
    Canvas c = renderText(*fonts().mono, text, st, 1);
    c.binarizeAlpha();
    return c;
}

} // namespace

// Each job builds its own atlas and writes its own file names, so the order in which they finish
// doesn't matter; what they share is the pack.
void writeNoteSheets(Pack& pack) {
    std::vector<std::function<void()>> jobs = {
        [&] { writeNoteAssets(pack); }, [&] { writeHurtNoteAssets(pack); },
        [&] { writeSplashes(pack, false); }, [&] { writeSplashes(pack, true); }};
    runParallel(jobs);
}

void writePixelNoteSheets(Pack& pack) {
    // 4 columns x 5 rows of 17 x 17: static, note, pressed, confirm 1, confirm 2.
    std::vector<Canvas> cells;
    // The order here is the row order in the sheet. Cells are added row by row, so a cell's index
    // is r * 4 + lane: Pressed in lane 2 is cell 10.
    const ArrowLook rows[] = {ArrowLook::Static, ArrowLook::Note, ArrowLook::Pressed, ArrowLook::Confirm,
                              ArrowLook::Confirm};
    for (int r = 0; r < 5; ++r)
        for (int lane = 0; lane < 4; ++lane) {
            // Drawn large and then shrunk, so the pixel arrows follow any change to arrowFrame.
            // The last two rows are both Confirm with the same glow; the 5% larger arrow in row 4
            // is what makes them two different frames.
            Canvas big = arrowFrame(lane, rows[r], 160, r == 4 ? 1.05f : 1.0f, r >= 3 ? 0.6f : 0.0f);
            Canvas small = big.resized(17, 17);
            small.binarizeAlpha();
            cells.push_back(small);
        }
    pack.writePng("images/weeb/pixelUI/NOTE_assets.png", gridSheet(cells, 4, 17, 17));
    // 4 x 2 of 7 x 6: hold pieces, then hold ends.
    std::vector<Canvas> ends;
    for (int r = 0; r < 2; ++r)
        for (int lane = 0; lane < 4; ++lane) {
            // A band 5 px wide with 1 px free on each side. The middle piece fills all 6 rows so
            // that it joins when repeated; the end fills 4, adds a row 3 px wide as a taper and
            // leaves the last row empty.
            Canvas c(7, 6);
            c.rect(1, 0, 5, r == 0 ? 6.0f : 4.0f, laneColor(lane));
            if (r == 1) c.rect(2, 4, 3, 1, laneColor(lane));
            ends.push_back(c);
        }
    pack.writePng("images/weeb/pixelUI/NOTE_assetsENDS.png", gridSheet(ends, 4, 7, 6));
}

void writeHud(Pack& pack) {
    std::vector<std::function<void()>> jobs;
    // Health bar (601 x 19) and time bar (400 x 19): the bar is drawn inside, 4 px in.
    auto bar = [](int w, int h) {
        Canvas c(w, h);
        c.rect(0, 0, float(w), float(h), Color::hex(0x000000), 4);
        c.rectOutline(1, 1, w - 2.0f, h - 2.0f, 1.5f, Color::hex(0x3A3A4A), 3);
        return c;
    };
    // The health bar's inside is white: gameplay covers it with the bar, and the character editor tints the
    // whole image with the character's colour, which has to show.
    jobs.push_back([&pack, bar] {
        Canvas c = bar(601, 19);
        c.rect(4, 4, 601 - 8.0f, 19 - 8.0f, Color::hex(0xFFFFFF));
        pack.writePng("images/healthBar.png", c);
    });
    // The jobs are stored and run at the end of the function, so each takes its own copy of bar.
    jobs.push_back([&pack, bar] { pack.writePng("images/timeBar.png", bar(400, 19)); });
    // Grades.
    struct Grade {
        // key gives both file names: "sick" becomes images/sick.png and the pixel picture
        // sick-pixel.png. Both share text and fill colour.
        const char* key;
        const char* text;
        uint32_t fill, outline;
    };
    const Grade grades[] = {{"sick", "SICK!!", 0x7CF4FF, 0x3A1A7A},
                            {"good", "GOOD!", 0x7CFF6A, 0x0E4A1E},
                            {"bad", "BAD", 0xFFB040, 0x5A2A08},
                            {"shit", "SHIT", 0xB08A6A, 0x2A1A10}};
    for (const Grade& g : grades) {
        jobs.push_back([&pack, g] {
            Canvas t = bigText(g.text, 130, Color::hex(g.fill), Color::hex(g.outline), 10);
            // The width is at least 420 px and grows with the text, but the height is fixed at
            // 170, so a larger font size needs a larger canvas here.
            Canvas c(std::max(420, t.width()), 170);
            c.draw(t, (c.width() - t.width()) / 2, (170 - t.height()) / 2 + 4);
            pack.writePng(std::string("images/") + g.key + ".png", c);
            Canvas px = pixelText(g.text, Color::hex(g.fill), 12);
            pack.writePng(std::string("images/weeb/pixelUI/") + g.key + "-pixel.png", px);
        });
    }
    // Combo digits num0..num9 (and the pixel ones).
    for (int d = 0; d <= 9; ++d) {
        // d is copied into the job: the jobs run after this loop has ended, when a reference to
        // the loop variable would no longer be valid.
        jobs.push_back([&pack, d] {
            std::string s = std::to_string(d);
            Canvas t = bigText(s, 120, Color::hex(0xFFFFFF), Color::hex(0x1A1030), 9);
            Canvas c(100, 124);
            // Every digit is centred on the same 100 x 124 canvas, so a narrow 1 takes as much
            // room as an 8 and a row of digits keeps even steps.
            c.draw(t, (100 - t.width()) / 2, (124 - t.height()) / 2 + 4);
            pack.writePng("images/num" + s + ".png", c);
            pack.writePng("images/weeb/pixelUI/num" + s + "-pixel.png",
                          pixelText(s, Color::hex(0xFFFFFF), 10));
        });
    }
    // Countdown.
    struct Count {
        // The pixel picture has a key and text of its own because they don't follow from the
        // normal ones: "go" is paired with "date-pixel", which reads "DATE!".
        const char* key;
        const char* text;
        uint32_t fill;
        const char* pixelKey;
        const char* pixelText;
    };
    const Count counts[] = {{"ready", "READY?", 0xFFE14D, "ready-pixel", "READY?"},
                            {"set", "SET...", 0x7CF4FF, "set-pixel", "SET"},
                            {"go", "GO!", 0xFF6AD5, "date-pixel", "DATE!"}};
    for (const Count& k : counts) {
        jobs.push_back([&pack, k] {
            Canvas t = bigText(k.text, 190, Color::hex(k.fill), Color::hex(0x1A1030), 14);
            Canvas c(std::max(600, t.width() + 20), 260);
            c.draw(t, (c.width() - t.width()) / 2, (260 - t.height()) / 2 + 6);
            pack.writePng(std::string("images/") + k.key + ".png", c);
            pack.writePng(std::string("images/weeb/pixelUI/") + k.pixelKey + ".png",
                          pixelText(k.pixelText, Color::hex(k.fill), 16));
        });
    }
    runParallel(jobs);
}

void writePauseAndGameOver(Pack& pack) {
    // The rare pause screen (rare pause screen).
    {
        Canvas bg(1280, 720);
        bg.verticalGradient(0, 0, 1280, 720, Color::hex(0x1A2A6A), Color::hex(0x0A0A24));
        // Fourteen faint stars from x = 60 to 1256, with y stepping through 90, 290 and 490 and
        // each turned a little further than the one before.
        for (int i = 0; i < 14; ++i) {
            float x = 60.0f + i * 92, y = 90.0f + (i % 3) * 200;
            bg.polygon(starShape({x, y}, 22, 9, 5, 0.2f * i), Color::hex(0xFFFFFF, 0.18f));
        }
        TextStyle st;
        st.size = 64;
        st.fill = Color::hex(0xFFE14D);
        st.outline = Color::hex(0x000000);
        st.outlineWidth = 5;
        fonts().bold->drawCentered(bg, "WHOOPS! A RARE PAUSE", 640, 120, st);
        pack.writePng("images/pauseAlt/pauseBG.png", bg);
    }
    {
        Atlas a;
        FigureStyle s = styleFor("bf");
        std::vector<Canvas> fr;
        for (int i = 0; i < 8; ++i) {
            Pose p = idlePose(s, 0);
            // One full sine period over eight frames. Frame 8 would equal frame 0 and is left out,
            // so the loop runs on without a doubled frame.
            float sw = std::sin(2 * kPi * i / 8);
            p.lean = 4 * sw;
            // Both hands get the same shift, so they swing together, opposite in sign to the lean:
            // at i = 2, sw is 1, the lean is 4 and the hands' x values are -18 and 6.
            p.handL = {-12 - 6 * sw, -s.armLen * 0.6f};
            p.handR = {12 - 6 * sw, -s.armLen * 0.6f};
            p.mouth = Mouth::Grin;
            p.label = "LOL";
            fr.push_back(drawFigure(s, p, 420, 420, 392));
        }
        a.addAnimation("funnyThing", fr);
        a.writeSparrow(pack, "images/pauseAlt/bfLol.png", "images/pauseAlt/bfLol.xml");
    }
    {
        Atlas a;
        auto button = [](const std::string& text, uint32_t fill, uint32_t ink) {
            Canvas c(300, 110);
            c.rect(4, 4, 292, 102, Color::hex(0x000000), 22);
            c.rect(10, 10, 280, 90, Color::hex(fill), 18);
            TextStyle st;
            st.size = 54;
            st.fill = Color::hex(ink);
            st.outline = Color::hex(0x000000);
            st.outlineWidth = 3;
            fonts().bold->drawCentered(c, text, 150, 55, st);
            return c;
        };
        a.addAnimation("bluereplay", {button("REPLAY", 0x2A5AD8, 0xFFFFFF)});
        a.addAnimation("yellowreplay", {button("REPLAY", 0xFFD030, 0x202020)});
        a.addAnimation("bluecancel", {button("CANCEL", 0x2A5AD8, 0xFFFFFF)});
        a.addAnimation("cancelyellow", {button("CANCEL", 0xFFD030, 0x202020)});
        a.writeSparrow(pack, "images/pauseAlt/pauseUI.png", "images/pauseAlt/pauseUI.xml");
    }
}

void writeAchievements(Pack& pack) {
    // 16 achievements, 150 x 150 cells numbered row by row, four to a row.
    const uint32_t colours[] = {0xFF6AD5, 0x7C5CFF, 0x5C8CFF, 0x3AB8FF, 0x3AD8C8, 0x3AD86A,
                                0x9AD83A, 0xE8D83A, 0xFFA83A, 0xFF6A3A, 0xFF3A5A, 0xC83AFF,
                                0x8A8AFF, 0x3AE8FF, 0xB0B0C0, 0xFFFFFF};
    Canvas grid(600, 600);
    // The id gives the cell: id 6 is column 2, row 1, so its corner is at (300, 150). It also
    // indexes colours, which therefore needs 16 entries.
    for (int id = 0; id < 16; ++id) {
        float x = float(id % 4) * 150, y = float(id / 4) * 150;
        Color c = Color::hex(colours[id]);
        grid.rect(x + 6, y + 6, 138, 138, Color::hex(0x101018), 24);
        grid.rect(x + 12, y + 12, 126, 126, c.darker(0.35f), 20);
        grid.polygon(starShape({x + 75, y + 66}, 44, 20, 5), c.lighter(0.3f), 3);
        TextStyle st;
        st.size = 38;
        st.fill = Color::hex(0xFFFFFF);
        st.outline = Color::hex(0x000000);
        st.outlineWidth = 3;
        fonts().bold->drawCentered(grid, std::to_string(id), x + 75, y + 118, st);
    }
    pack.writePng("images/achievementgrid.png", grid);
    Canvas locked(150, 150);
    locked.rect(6, 6, 138, 138, Color::hex(0x101018), 24);
    locked.rect(12, 12, 126, 126, Color::hex(0x3A3A48), 20);
    // The shackle is a full ring; the body drawn after it hides the lower part, and the keyhole
    // goes on top of both.
    locked.ring({75, 62}, 22, 9, Color::hex(0xB0B0C0));
    locked.rect(43, 66, 64, 50, Color::hex(0xB0B0C0), 8);
    locked.circle({75, 88}, 7, Color::hex(0x3A3A48));
    pack.writePng("images/lockedachievement.png", locked);
}

} // namespace ag
