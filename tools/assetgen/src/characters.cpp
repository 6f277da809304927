/*
 * Draws the pack's character art from code and writes it out as PNG sheets, atlas XML and
 * character JSON. A name is turned into a FigureStyle by styleFor, the frame builders bend a Pose
 * for each frame, and a Drawer renders style and pose to a Canvas. For playable-scene characters,
 * the defs table and animsFor decide which animations exist, and writeCharacter packs them and
 * writes the matching JSON. Icons, menu figures and dialogue portraits reuse styleFor but have
 * their own drawing paths. The public write functions for characters, icons and menu figures build
 * a list of jobs and hand it to runParallel, with the Pack shared by reference.
 */
#include "characters.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

#include "atlas.h"
#include "font.h"
#include "pack.h"

namespace ag {

namespace {

constexpr float kPi = 3.14159265f;
const char* const kDirs[] = {"LEFT", "DOWN", "UP", "RIGHT"};

// Selects the animation set in animsFor. PixelPlayer also switches Drawer to its hard-edged path
// and sets the scale and no_antialiasing values in the JSON.
enum class Kind { Player, Girlfriend, Opponent, Ghost, PixelPlayer };

// One row per character. The name picks the style and the JSON file name, tag starts most atlas
// frame names, image is the path below images/ without its extension, and icon names the health
// icon. frameW and frameH are the canvas size of each frame, while figH is the figure height
// passed to drawFigure. The rows are filled by position, so a new field must go into every row at
// the same place.
struct CharDef {
    std::string name, tag, image, icon;
    Kind kind;
    int frameW, frameH;
    float figH;
    std::vector<float> position, camera;
    bool flipX;
    float singDuration;
    std::vector<int> colors;
    bool extras; // alternate animations, hey, idle-alt (opponents of the week)
};

// The table is built once and lives until the program ends, so references to its rows stay valid.
// writeCharacters relies on this when its jobs capture a row by reference.
const std::vector<CharDef>& defs() {
    static const std::vector<CharDef> d = {
        {"bf",
         "BF",
         "characters/BOYFRIEND",
         "bf",
         Kind::Player,
         460,
         420,
         392,
         {0, 350},
         {0, 0},
         true,
         4,
         {49, 176, 209},
         false},
        {"gf",
         "GF",
         "characters/GF_assets",
         "gf",
         Kind::Girlfriend,
         660,
         700,
         470,
         {0, 0},
         {0, 0},
         false,
         4,
         {165, 0, 77},
         false},
        {"pastgf",
         "PASTGF",
         "characters/PASTGF_assets",
         "pastgf",
         Kind::Girlfriend,
         660,
         700,
         470,
         {0, 0},
         {0, 0},
         false,
         4,
         {176, 122, 90},
         false},
        {"dad",
         "DAD",
         "characters/DADDY_DEAREST",
         "dad",
         Kind::Opponent,
         760,
         720,
         700,
         {0, 20},
         {0, 80},
         false,
         6.1f,
         {175, 102, 206},
         true},
        {"dudizor",
         "DUDIZOR",
         "characters/DUDIZOR",
         "dudizor",
         Kind::Opponent,
         760,
         720,
         700,
         {0, 20},
         {0, 80},
         false,
         6.1f,
         {96, 46, 140},
         true},
        {"dudizorduet",
         "DUET",
         "characters/DUDIZOR_DUET",
         "dudizorduet",
         Kind::Opponent,
         760,
         720,
         700,
         {0, 20},
         {0, 80},
         false,
         6.1f,
         {40, 150, 150},
         true},
        {"dudizorresist",
         "RESIST",
         "characters/DUDIZOR_RESIST",
         "dudizorresist",
         Kind::Opponent,
         760,
         720,
         700,
         {0, 20},
         {0, 80},
         false,
         6.1f,
         {200, 40, 60},
         true},
        {"dudizorend",
         "END",
         "characters/DUDIZOR_END",
         "dudizorend",
         Kind::Opponent,
         760,
         720,
         700,
         {0, 20},
         {0, 80},
         false,
         6.1f,
         {150, 150, 165},
         true},
        {"soul2",
         "SOUL",
         "characters/SOUL2",
         "soul2",
         Kind::Ghost,
         760,
         760,
         700,
         {40, 0},
         {0, 80},
         false,
         6.1f,
         {143, 227, 240},
         false},
        {"bf-pixel-dead",
         "BFPIXEL",
         "characters/bfPixelsDEAD",
         "bf-pixel",
         Kind::PixelPlayer,
         70,
         70,
         64,
         {0, 350},
         {0, 0},
         true,
         4,
         {123, 214, 246},
         false},
    };
    return d;
}

} // namespace

// Starts from the FigureStyle defaults and overrides only what a name needs, so fields not set in
// a branch, and names that match no branch, keep those defaults. Callers change the returned copy
// freely, for example to turn the figure or drop the speaker.
FigureStyle styleFor(const std::string& name) {
    FigureStyle s;
    if (name == "bf" || name == "bf-pixel-dead" || name == "bf-old") {
        s.facing = -1;
        s.microphone = true;
        s.legLen = 24;
        s.torsoLen = 25;
        s.headR = 16;
        if (name == "bf-old") {
            s.hair = Color::hex(0x6A86A8);
            s.accent = Color::hex(0x8898B8);
            s.pants = Color::hex(0x50607A);
        }
    } else if (name == "gf" || name == "pastgf") {
        s.headwear = Headwear::LongHair;
        s.dress = true;
        s.hair = Color::hex(name == "gf" ? 0x8E1A3C : 0x7A5238);
        s.shirt = Color::hex(name == "gf" ? 0xD22C5A : 0xB88A62);
        s.accent = Color::hex(name == "gf" ? 0x1E1E28 : 0x5A4030);
        s.pants = s.skin;
        s.shoes = Color::hex(name == "gf" ? 0xD22C5A : 0x8A6A4A);
        s.speaker = true;
        s.legLen = 25;
        s.torsoLen = 28;
        s.torsoW = 22;
        s.headR = 14;
        if (name == "pastgf") s.skin = Color::hex(0xE8CDB0);
    } else if (name == "dad") {
        s.headwear = Headwear::Hat;
        s.hair = Color::hex(0x201530);
        s.accent = Color::hex(0x2A1C3C);
        s.shirt = Color::hex(0x7A3FB0);
        s.pants = Color::hex(0x3E2266);
        s.shoes = Color::hex(0x1E1428);
        s.skin = Color::hex(0xEBD2F0);
        s.facing = 1;
        s.microphone = true;
        s.legLen = 33;
        s.torsoLen = 29;
        s.torsoW = 22;
        s.headR = 11;
        s.armLen = 25;
        s.limbR = 3.0f;
    } else if (name.rfind("dudizor", 0) == 0) {
        s.headwear = Headwear::Horns;
        s.facing = 1;
        s.microphone = true;
        s.legLen = 33;
        s.torsoLen = 29;
        s.torsoW = 23;
        s.headR = 11;
        s.armLen = 25;
        s.limbR = 3.0f;
        s.skin = Color::hex(0xC8B8DA);
        s.eyes = Color::hex(0x3A0A4A);
        uint32_t shirt = 0x3C1E5C, hair = 0x140A1E, acc = 0xFFC83A;
        if (name == "dudizorduet") shirt = 0x1E6C6C, acc = 0x9E5CE0;
        if (name == "dudizorresist") shirt = 0x8C1E2E, acc = 0xFFD0A0, hair = 0x2A0A0A;
        if (name == "dudizorend") shirt = 0x6A6A72, hair = 0xE8E8F0, acc = 0xFFFFFF;
        s.shirt = Color::hex(shirt);
        s.hair = Color::hex(hair);
        s.accent = Color::hex(acc);
        // Derived from the shirt after the variant is chosen, so the trousers follow each
        // variant's colour without a value of their own.
        s.pants = Color::hex(shirt).darker(0.45f);
        s.shoes = Color::hex(0x140A1E);
    } else if (name == "soul2") {
        s.headwear = Headwear::Spiky;
        s.ghost = true;
        s.facing = 1;
        s.hair = Color::hex(0x5FB8D8);
        s.shirt = Color::hex(0x8FE3F0);
        s.skin = Color::hex(0xD8F6FA);
        s.accent = Color::hex(0x5FB8D8);
        s.legLen = 33;
        s.torsoLen = 29;
        s.torsoW = 22;
        s.headR = 11;
        s.armLen = 24;
        s.limbR = 3.0f;
    } else if (name == "mom") {
        // Takes the whole gf style, long hair and dress included, then replaces some fields. A
        // change to the gf branch therefore changes this figure as well. The call goes one level
        // deep, since gf does not call back.
        s = styleFor("gf");
        s.speaker = false;
        s.hair = Color::hex(0xB01A2A);
        s.shirt = Color::hex(0x2A2A3A);
        s.facing = 1;
    } else if (name == "pico") {
        s.headwear = Headwear::Spiky;
        s.hair = Color::hex(0xF08A24);
        s.shirt = Color::hex(0x3A9A48);
        s.pants = Color::hex(0x2A2A3A);
        s.facing = 1;
    } else if (name == "senpai") {
        s.headwear = Headwear::Spiky;
        s.hair = Color::hex(0xF8D848);
        s.shirt = Color::hex(0x3A5AC8);
        s.facing = 1;
    } else if (name == "spooky") {
        s.headwear = Headwear::Bun;
        s.hair = Color::hex(0xE8E8E8);
        s.shirt = Color::hex(0xF08A24);
        s.pants = Color::hex(0x4A3A2A);
        s.headR = 17;
    } else if (name == "quorlic") {
        s.headwear = Headwear::Spiky;
        s.hair = Color::hex(0x3AC88A);
        s.shirt = Color::hex(0x1E3A5C);
        s.skin = Color::hex(0xF0D8C0);
        s.facing = -1;
    } else if (name == "face") {
        s.headwear = Headwear::None;
        s.skin = Color::hex(0xC8C8D2);
    }
    return s;
}

namespace {

// ---- Frame sequences per animation kind ----

std::vector<Canvas> frames(int n, const std::function<Canvas(int)>& f) {
    // Calls f in order from 0 to n - 1 and collects the results at once, so the builders' lambdas
    // may capture their locals by reference. An n of 0 gives an empty list.
    std::vector<Canvas> out;
    for (int i = 0; i < n; ++i)
        out.push_back(f(i));
    return out;
}

// Holds everything needed to render a pose, so a builder needs only this and its frame index. It
// is copied into the lambdas of animsFor, which run after that function has returned.
struct Drawer {
    FigureStyle style;
    int w, h;
    float figH;
    bool pixel = false;
    Canvas operator()(const Pose& p) const {
        if (!pixel) return drawFigure(style, p, w, h, figH);
        // The shoes reach the bottom of a pixel figure's canvas: drawn 2 px higher, they stay inside it.
        Canvas c(w, h);
        // The figure is rendered on a canvas 2 px shorter and copied to the top, which leaves the
        // last two rows empty. binarizeAlpha comes last so that it works on the finished frame.
        c.draw(drawFigure(style, p, w, h - 2, figH), 0, 0);
        c.binarizeAlpha();
        return c;
    }
};

// Used by deathConfirm to keep its hand formulas short. heyFrames declares a local float with the
// same name, which hides this function there.
float L(const Drawer& d) {
    return d.style.armLen;
}

// Strength of the sing pose per frame: it overshoots at 1.22 and settles at 1.0 from the third
// frame. singFrames indexes this with its frame number, so its frame count must not exceed the
// four entries.
const float kSingAmount[] = {1.22f, 1.08f, 1.0f, 1.0f};

std::vector<Canvas> idleFrames(const Drawer& d, int n, bool alt) {
    return frames(n, [&](int i) {
        // Runs from exactly 0 on the first frame to 1 on the last, so n must be at least 2 or this
        // divides by zero. The squared term falls quickly and then eases out: with 14 frames it is
        // 1 at frame 0, about 0.29 at frame 6 and 0 at frame 13.
        float t = float(i) / (n - 1);
        Pose p = idlePose(d.style, (1 - t) * (1 - t));
        if (alt) {
            // Hands on the hips, a flat mouth and angry brows: the alternate idle.
            p.handL = {-2, d.style.torsoLen * 0.85f};
            p.handR = {2, d.style.torsoLen * 0.85f};
            p.mouth = Mouth::Flat;
            p.brows = Brows::Angry;
            p.label = "ALT";
        }
        // The same curve as the body's bounce, so the speaker pulse and the body move in step.
        p.speakerPulse = (1 - t) * (1 - t);
        return d(p);
    });
}

// Miss and alt are layers over the same sing pose. The callers set at most one of them; with both,
// alt would win for mouth and brows while the miss tint, tear and shake stayed.
std::vector<Canvas> singFrames(const Drawer& d, int dir, bool miss, bool alt) {
    return frames(4, [&](int i) {
        // A miss reaches only 85 percent of the pose: the first frame gets 1.22 * 0.85, about
        // 1.04, and the last gets 0.85.
        Pose p = singPose(d.style, dir, kSingAmount[i] * (miss ? 0.85f : 1.0f));
        if (miss) {
            p.mouth = Mouth::Frown;
            p.brows = Brows::Sad;
            p.arrowMiss = true;
            p.tearDrop = 1;
            p.tint = Color{0.36f, 0.3f, 0.86f, 0.42f};
            // Shakes -0.8, 0.8, -0.8 and then 0, so the last frame rests in the centre and the
            // pose does not look displaced when it is held.
            p.shakeX = (i % 2 ? 0.8f : -0.8f) * (i < 3 ? 1.0f : 0.0f);
        }
        if (alt) {
            p.arrowAlt = true;
            p.mouth = Mouth::Grin;
            p.brows = Brows::Angry;
        }
        return d(p);
    });
}

std::vector<Canvas> heyFrames(const Drawer& d, const std::string& word) {
    return frames(6, [&](int i) {
        Pose p = idlePose(d.style, 0);
        // The arms overshoot and settle: 1.15 on frame 0, 1.07 on frame 1, then 1.0. Hand
        // positions scale with the arm length, so the gesture suits short and long figures alike.
        float a = i < 2 ? 1.15f - i * 0.08f : 1.0f;
        float L = d.style.armLen;
        p.handL = {-L * 0.7f * a, -L * 0.75f * a};
        p.handR = {L * 0.7f * a, -L * 0.75f * a};
        p.mouth = Mouth::Grin;
        p.look = {0, -0.5f};
        p.label = word;
        p.crouch = i == 0 ? 2 : 0;
        p.hairSwing = i % 2 ? 1.5f : -1.5f;
        return d(p);
    });
}

std::vector<Canvas> scaredFrames(const Drawer& d) {
    return frames(4, [&](int i) {
        Pose p = idlePose(d.style, 0);
        p.handL = {3, -d.style.headR * 0.9f};
        p.handR = {-3, -d.style.headR * 0.9f};
        p.mouth = Mouth::Scream;
        p.brows = Brows::Sad;
        p.label = "!!";
        // Alternates on every frame. With an even count, frame 3 is positive and frame 0 negative,
        // so the shake carries on across the seam when the animation loops.
        p.shakeX = (i % 2 ? 1.2f : -1.2f);
        p.crouch = 3;
        return d(p);
    });
}

std::vector<Canvas> hurtFrames(const Drawer& d) {
    return frames(4, [&](int i) {
        Pose p = idlePose(d.style, 0);
        // The hit fades over the four frames: the lean goes from 3.5 to 1.7 while the alpha of the
        // red tint below goes from 0.38 to 0.23.
        p.lean = 3.5f - i * 0.6f;
        p.eyesX = true;
        p.mouth = Mouth::Scream;
        p.tint = Color{0.95f, 0.15f, 0.15f, 0.38f - i * 0.05f};
        p.label = "OW";
        p.shakeX = i % 2 ? 1.0f : -1.0f;
        return d(p);
    });
}

std::vector<Canvas> sadFrames(const Drawer& d) {
    return frames(6, [&](int i) {
        Pose p = idlePose(d.style, 0);
        p.headOffset = {0, 2.5f};
        p.headTilt = 0.08f;
        p.mouth = Mouth::Frown;
        p.brows = Brows::Sad;
        // The eyes shut on frames 2 and 5, two blinks in six frames, while the tear grows from 0.6
        // to 1.1.
        p.eyesClosed = i % 3 == 2;
        p.tearDrop = 0.6f + 0.1f * i;
        p.handL = {2, d.style.armLen * 0.7f};
        p.handR = {-2, d.style.armLen * 0.7f};
        return d(p);
    });
}

// The girlfriend's alternating dance: frames 0-14 sway left, 15-29 sway right.
std::vector<Canvas> danceFrames(const Drawer& d) {
    // Both halves come out as one list under one atlas prefix; animsFor splits them into danceLeft
    // and danceRight by frame index. Changing the count of 30 means changing those index lists and
    // the 15 and 14 used below.
    return frames(30, [&](int i) {
        int side = i < 15 ? -1 : 1;
        float t = float(i % 15) / 14.0f;
        // The sway peaks near t = 0.38, between frames 5 and 6 of a half. The factor 1.3 with the
        // clamp brings it back to about zero by frame 11, so each half ends upright and the next
        // one can start from the centre without a jump.
        float sway = std::sin(kPi * std::min(1.0f, t * 1.3f));
        Pose p = idlePose(d.style, (1 - t) * (1 - t));
        p.lean = side * 3.0f * sway;
        p.hairSwing = side * 4.0f * sway;
        p.headTilt = side * 0.1f * sway;
        p.look = {float(side) * 0.7f, 0};
        // Both hands drift with the body, and the hand on the side of the sway also moves by up to
        // 6 units: handL in the left half, handR in the right half.
        p.handL = {-8 + side * 3 * sway, d.style.armLen * 0.75f - (side < 0 ? 6 * sway : 0)};
        p.handR = {8 + side * 3 * sway, d.style.armLen * 0.75f - (side > 0 ? 6 * sway : 0)};
        p.speakerPulse = (1 - t) * (1 - t);
        return d(p);
    });
}

std::vector<Canvas> deathFall(const Drawer& d) {
    return frames(30, [&](int i) {
        float t = float(i) / 29.0f;
        Pose p = idlePose(d.style, 0);
        // Ease-out: fast at first, slow at the end, so half the time already gives 0.75 of the
        // fall. At t = 1 crouch, head tilt, hands, mouth, eyes and greyscale reach the values that
        // deathLoop starts with, so the two must be changed together.
        float e = 1 - (1 - t) * (1 - t);
        p.crouch = 16 * e;
        p.lean = 3 * std::sin(kPi * t);
        p.headTilt = -0.35f * e;
        p.handL = {-10 * (1 - e) - 4, d.style.armLen * (0.9f - 0.5f * e)};
        p.handR = {10 * (1 - e) + 4, d.style.armLen * (0.9f - 0.5f * e)};
        p.mouth = i < 6 ? Mouth::Scream : Mouth::Frown;
        p.eyesX = i >= 8;
        // The colour drains faster than the fall: the clamp reaches full grey at frame 21 of 0 to
        // 29.
        p.greyscale = std::min(1.0f, t * 1.4f);
        p.shakeX = i < 6 ? (i % 2 ? 1.5f : -1.5f) : 0;
        return d(p);
    });
}

std::vector<Canvas> deathLoop(const Drawer& d) {
    return frames(12, [&](int i) {
        // Divides by the frame count and not by count - 1, because this animation loops. Frame 12
        // would equal frame 0, so leaving it out avoids showing the same picture twice at the
        // seam.
        float t = float(i) / 12.0f;
        Pose p = idlePose(d.style, 0);
        p.crouch = 16 + std::sin(2 * kPi * t) * 0.8f;
        p.headTilt = -0.35f;
        p.handL = {-4, d.style.armLen * 0.4f};
        p.handR = {4, d.style.armLen * 0.4f};
        p.mouth = Mouth::Frown;
        p.eyesX = true;
        p.greyscale = 1;
        p.glow = 0.5f + 0.5f * std::sin(2 * kPi * t);
        return d(p);
    });
}

std::vector<Canvas> deathConfirm(const Drawer& d) {
    return frames(16, [&](int i) {
        float t = float(i) / 15.0f;
        Pose p = idlePose(d.style, 0);
        // The rise finishes at t = 0.4, about frame 6, and the pose then holds while the glow and
        // the white flash keep fading. It starts at crouch 16 and full grey, where deathLoop sits,
        // and ends upright in full colour.
        float e = std::min(1.0f, t * 2.5f);
        p.crouch = 16 * (1 - e);
        // Blends two heights by e: 0.4 arm lengths at the start, as in deathLoop, and -0.7 arm
        // lengths when raised.
        p.handL = {-L(d) * 0.6f * e, -L(d) * 0.7f * e + L(d) * 0.4f * (1 - e)};
        p.handR = {L(d) * 0.6f * e, -L(d) * 0.7f * e + L(d) * 0.4f * (1 - e)};
        p.mouth = Mouth::Grin;
        p.greyscale = 1 - e;
        p.glow = 1 - t * 0.6f;
        p.tint = Color{1, 1, 1, 0.6f * (1 - t)};
        p.label = "RETRY";
        return d(p);
    });
}

// One animation entry as written to the JSON: anim is the name, prefix selects the atlas frames
// and indices picks among them. The entries in animsFor leave out offsets, so these take the
// default of two zeros.
struct AnimSpec {
    std::string anim, prefix;
    int fps;
    bool loop;
    std::vector<int> indices;
    std::function<std::vector<Canvas>()> make; // empty for animations sharing another's frames
    std::vector<float> offsets = {0, 0};
};

// Only describes the animations. Drawing waits until make is called, so characterTable can use
// this for the names without rendering anything. The lambdas capture by value because d and dir
// are gone or changed by the time they run.
std::vector<AnimSpec> animsFor(const CharDef& c) {
    FigureStyle st = styleFor(c.name);
    Drawer d{st, c.frameW, c.frameH, c.figH, c.kind == Kind::PixelPlayer};
    std::vector<AnimSpec> a;
    const std::string T = c.tag;
    // The pixel figure gets only an idle and the three death animations, and the early return
    // keeps the sing poses and the rest away from it.
    if (c.kind == Kind::PixelPlayer) {
        a.push_back({"idle", T + " idle dance", 24, false, {}, [=] { return idleFrames(d, 14, false); }});
        a.push_back({"firstDeath", T + " death fall", 24, false, {}, [=] { return deathFall(d); }});
        a.push_back({"deathLoop", T + " death loop", 24, true, {}, [=] { return deathLoop(d); }});
        a.push_back({"deathConfirm", T + " death confirm", 24, false, {}, [=] { return deathConfirm(d); }});
        return a;
    }
    if (c.kind == Kind::Girlfriend) {
        a.push_back({"danceLeft",
                     "GF Dancing Beat",
                     24,
                     false,
                     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
                     [=] { return danceFrames(d); }});
        // Shares the prefix of danceLeft and has no make, so the 30 frames are drawn and added to
        // the atlas once. A second make here would add them twice under the same name.
        a.push_back({"danceRight",
                     "GF Dancing Beat",
                     24,
                     false,
                     {15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29},
                     nullptr});
    } else {
        std::string idlePrefix = c.name == "bf" ? "BF idle dance" : T + " idle dance";
        a.push_back({"idle", idlePrefix, 24, false, {}, [=] { return idleFrames(d, 14, false); }});
    }
    // Runs for every kind that gets this far. For the tag DAD and the first direction it gives the
    // animation singLEFT with the prefix "DAD sing LEFT".
    for (int dir = 0; dir < 4; ++dir)
        a.push_back({std::string("sing") + kDirs[dir], T + " sing " + kDirs[dir], 24, false, {}, [=] {
                         return singFrames(d, dir, false, false);
                     }});
    if (c.kind == Kind::Player) {
        // The word miss stands before the direction in the prefix. With "BF sing LEFT miss" the
        // prefix "BF sing LEFT" would match the miss frames too, and the check in writeCharacter
        // would throw.
        for (int dir = 0; dir < 4; ++dir)
            a.push_back(
                {std::string("sing") + kDirs[dir] + "miss", T + " miss " + kDirs[dir], 24, false, {}, [=] {
                     return singFrames(d, dir, true, false);
                 }});
        a.push_back({"hey", T + " hey", 24, false, {}, [=] { return heyFrames(d, "HEY!"); }});
        a.push_back({"scared", T + " scared", 24, true, {}, [=] { return scaredFrames(d); }});
        a.push_back({"hurt", T + " hurt", 24, false, {}, [=] { return hurtFrames(d); }});
        a.push_back({"firstDeath", T + " death fall", 24, false, {}, [=] { return deathFall(d); }});
        a.push_back({"deathLoop", T + " death loop", 24, true, {}, [=] { return deathLoop(d); }});
        a.push_back({"deathConfirm", T + " death confirm", 24, false, {}, [=] { return deathConfirm(d); }});
    }
    if (c.kind == Kind::Girlfriend) {
        a.push_back({"cheer", T + " cheer", 24, false, {}, [=] { return heyFrames(d, "YAY!"); }});
        a.push_back({"sad", T + " sad", 24, false, {}, [=] { return sadFrames(d); }});
        a.push_back({"scared", T + " scared", 24, true, {}, [=] { return scaredFrames(d); }});
    }
    // The alternate set follows the same naming rule as the misses: "DAD alt sing LEFT" does not
    // begin with "DAD sing LEFT", although the animation name singLEFT-alt does begin with
    // singLEFT.
    if (c.extras) {
        for (int dir = 0; dir < 4; ++dir)
            a.push_back({std::string("sing") + kDirs[dir] + "-alt",
                         T + " alt sing " + kDirs[dir],
                         24,
                         false,
                         {},
                         [=] { return singFrames(d, dir, false, true); }});
        a.push_back({"idle-alt", T + " alt idle", 24, false, {}, [=] { return idleFrames(d, 14, true); }});
        a.push_back({"hey", T + " hey", 24, false, {}, [=] { return heyFrames(d, "HEY!"); }});
    }
    return a;
}

// Draws all frames, checks the prefixes, and only then writes the sheet and the JSON, so a name
// clash throws before any output of this character is written.
void writeCharacter(Pack& pack, const CharDef& c) {
    auto anims = animsFor(c);
    Atlas atlas;
    std::map<std::string, int> expected; // prefix -> frame count
    for (auto& an : anims) {
        // Entries that share another's frames add nothing to the atlas or to the expected counts,
        // but still get their own JSON entry further down.
        if (!an.make) continue;
        auto fr = an.make();
        atlas.addAnimation(an.prefix, fr);
        expected[an.prefix] = int(fr.size());
    }
    // Self-check: each prefix must select exactly its own frames (no prefix collisions).
    for (auto& [prefix, count] : expected) {
        // Counts all atlas frames whose name starts with this prefix. If "X a" and "X ab" had 4
        // frames each, "X a" would count 8 against an expected 4 and stop the run.
        int n = 0;
        for (auto& f : atlas.frames())
            if (f.name.compare(0, prefix.size(), prefix) == 0) ++n;
        if (n != count) throw std::runtime_error("prefix collision in " + c.name + ": " + prefix);
    }
    atlas.writeSparrow(pack, "images/" + c.image + ".png", "images/" + c.image + ".xml");

    // ordered_json keeps the keys in the order they are inserted, so the assignments below fix the
    // layout of the file.
    nlohmann::ordered_json animations = nlohmann::ordered_json::array();
    for (auto& an : anims) {
        nlohmann::ordered_json e;
        e["offsets"] = an.offsets;
        e["indices"] = an.indices;
        e["fps"] = an.fps;
        e["anim"] = an.anim;
        e["loop"] = an.loop;
        e["name"] = an.prefix;
        animations.push_back(e);
    }
    nlohmann::ordered_json j;
    j["animations"] = animations;
    j["no_antialiasing"] = c.kind == Kind::PixelPlayer;
    j["image"] = c.image;
    j["position"] = c.position;
    j["healthicon"] = c.icon;
    j["flip_x"] = c.flipX;
    j["healthbar_colors"] = c.colors;
    j["camera_position"] = c.camera;
    j["sing_duration"] = c.singDuration;
    // A pixel frame is 70 px, and 70 * 6 = 420 matches the frame height of bf. Change the scale
    // and the pixel frame size together.
    j["scale"] = c.kind == Kind::PixelPlayer ? 6 : 1;
    pack.writeText("characters/" + c.name + ".json", j.dump(1, '\t') + "\n");
}

// ---- Health icons: 300 x 150, two cells (normal, losing), drawn facing right ----

Canvas iconCell(const std::string& who, bool losing) {
    FigureStyle s = styleFor(who);
    // Overrides the facing of the style, so figures that look left in the scene, such as bf, still
    // look right on their icon.
    s.facing = 1;
    Pose p;
    p.mouth = losing ? Mouth::Frown : Mouth::Grin;
    p.brows = losing ? Brows::Sad : Brows::Normal;
    p.tearDrop = losing ? 1.0f : 0.0f;
    p.look = {losing ? -0.4f : 0.8f, losing ? 0.6f : 0.0f};
    if (losing) p.tint = Color{0.4f, 0.35f, 0.75f, 0.25f};
    if (who == "face") {
        p.mouth = losing ? Mouth::Frown : Mouth::Smile;
        p.look = {0, 0};
    }
    // Applies to the normal cell only; the losing cell keeps the sad brows set above.
    if (who.rfind("dudizor", 0) == 0 && !losing) p.brows = Brows::Angry;
    float r = 40;
    Canvas c = drawPortrait(s, p, 150, 150, r, {70, 86});
    // Pixel look: shrink the 150 px cell to 30, harden the alpha, then enlarge five times with
    // nearest sampling, which gives 150 again. The two factors must multiply back to the cell
    // size, or the icon no longer fills its half of the sheet.
    if (who == "bf-pixel") {
        Canvas small = c.resized(30, 30);
        small.binarizeAlpha();
        c = small.scaledNearest(5);
    }
    return c;
}

// The normal cell goes at x = 0 and the losing one at x = 150.
Canvas iconSheet(const std::string& who) {
    Canvas sheet(300, 150);
    sheet.draw(iconCell(who, false), 0, 0);
    sheet.draw(iconCell(who, true), 150, 0);
    return sheet;
}

} // namespace

// Built on first use and kept. The animation names come from animsFor, the same source
// writeCharacter uses, so this table and the JSON files cannot drift apart.
const std::vector<CharacterInfo>& characterTable() {
    static const std::vector<CharacterInfo> table = [] {
        std::vector<CharacterInfo> t;
        for (auto& d : defs()) {
            CharacterInfo info{d.name, d.icon, {}};
            for (auto& a : animsFor(d))
                info.animations.push_back(a.anim);
            t.push_back(info);
        }
        return t;
    }();
    return table;
}

void writeCharacters(Pack& pack) {
    std::vector<std::function<void()>> jobs;
    for (auto& d : defs())
        jobs.push_back([&pack, &d] { writeCharacter(pack, d); });
    runParallel(jobs);
}

void writeHealthIcons(Pack& pack) {
    // These two icons have no row in defs and are added by hand. Each name becomes one job that
    // writes one file, so a name listed twice would have two jobs writing the same path.
    std::vector<std::string> names = {"face", "bf-old"};
    for (auto& d : defs())
        names.push_back(d.icon);
    std::vector<std::function<void()>> jobs;
    for (auto& n : names)
        jobs.push_back([&pack, n] { pack.writePng("images/icons/icon-" + n + ".png", iconSheet(n)); });
    runParallel(jobs);
}

// ---- Story-menu characters (story menu characters) ----

namespace {

// Places one or more figures side by side in equal columns, all in the same pose. The speaker is
// switched off so that gf appears as a figure alone.
Canvas menuFigure(const std::vector<std::string>& who, const Pose& p, int w, int h) {
    Canvas c(w, h);
    int n = int(who.size());
    for (int i = 0; i < n; ++i) {
        FigureStyle s = styleFor(who[i]);
        s.speaker = false;
        float figH = n == 1 ? h * 0.92f : h * 0.78f;
        // Each figure is drawn 40 px wider than its column and shifted 20 px left, so arms can
        // reach past the column while the figure stays centred in it. With w = 360 and two names,
        // the canvases are 220 wide and start at -20 and 160, overlapping by 40 px.
        Canvas f = drawFigure(s, p, w / n + 40, h, figH);
        c.draw(f, i * w / n - 20, 0);
    }
    return c;
}

// Writes one menu sheet with a 12-frame idle and, if asked, a raised-arms animation.
void writeMenuCharacter(Pack& pack, const std::string& file, const std::string& idlePrefix,
                        const std::vector<std::string>& who, bool hey) {
    Atlas atlas;
    const int w = 360, h = 400;
    atlas.addAnimation(idlePrefix, frames(12, [&](int i) {
                           float t = float(i) / 11.0f;
                           // The pose comes from the style of the first name and is used for every
                           // figure in the group, so who must hold at least one name.
                           Pose p = idlePose(styleFor(who[0]), (1 - t) * (1 - t));
                           return menuFigure(who, p, w, h);
                       }));
    // The prefix of this animation is fixed, unlike the idle prefix, and bf is the one entry that
    // asks for it.
    if (hey)
        atlas.addAnimation("M bf HEY", frames(6, [&](int i) {
                               Pose p = idlePose(styleFor(who[0]), 0);
                               float L = styleFor(who[0]).armLen;
                               float a = i < 2 ? 1.15f : 1.0f;
                               p.handL = {-L * 0.7f * a, -L * 0.75f * a};
                               p.handR = {L * 0.7f * a, -L * 0.75f * a};
                               p.mouth = Mouth::Grin;
                               p.label = "HEY!";
                               return menuFigure(who, p, w, h);
                           }));
    atlas.writeSparrow(pack, "images/menucharacters/" + file + ".png",
                       "images/menucharacters/" + file + ".xml");
}

} // namespace

void writeMenuCharacters(Pack& pack) {
    // Each job writes its own pair of files. The lambdas hold pack by reference and build their
    // name lists when they run.
    std::vector<std::function<void()>> jobs = {
        [&] { writeMenuCharacter(pack, "Menu_BF", "M BF Idle", {"bf"}, true); },
        [&] { writeMenuCharacter(pack, "Menu_GF", "M GF Idle", {"gf"}, false); },
        [&] { writeMenuCharacter(pack, "Menu_Dad", "M Dad Idle", {"dad"}, false); },
        [&] { writeMenuCharacter(pack, "Menu_Mom", "M Mom Idle", {"mom"}, false); },
        [&] {
            writeMenuCharacter(pack, "Menu_Parents", "M Parents Idle", {"dad", "mom"}, false);
        },
        [&] { writeMenuCharacter(pack, "Menu_Pico", "M Pico Idle", {"pico"}, false); },
        [&] { writeMenuCharacter(pack, "Menu_Senpai", "M Senpai Idle", {"senpai"}, false); },
        [&] {
            writeMenuCharacter(pack, "Menu_Spooky_Kids", "M Spooky Kids Idle", {"spooky", "spooky"}, false);
        },
    };
    runParallel(jobs);
}

// ---- Dialogue portraits (pixel dialogue box, speech-bubble dialogue box) ----

namespace {

// Result of fitPortrait: the head radius and head centre to pass to drawPortrait, and the frame
// height. The width is chosen by the caller and must be the same one that was passed to
// fitPortrait.
struct PortraitFit {
    float headR;
    Vec2 head;
    int h;
};

// A frame tall enough for the whole bust, hair tips and the head's bob included, with a margin all
// round; the box's bubble hides its lower part. One fit serves every frame of a sheet, so the figure
// does not jump between them.
PortraitFit fitPortrait(const FigureStyle& s, int w, float headR) {
    // The bust is first drawn at a trial radius of 100 on a large canvas, measured, and then
    // scaled. The trial canvas must hold the whole bust, because anything cut off at its edge
    // would be missing from the measured bounds.
    const float r = 100;
    const Vec2 hc{600, 450};
    // Starts as an inverted box, so the first measured bounds replace all four values.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
    // These are the two head offsets talkPortrait uses. A different bob there needs the same value
    // here, or the moved head may leave the margin.
    for (float bob : {0.0f, -0.6f}) {
        Pose p;
        p.headOffset = {0, bob};
        Rect b = drawPortrait(s, p, 1200, 1400, r, hc).opaqueBounds();
        x0 = std::min(x0, b.x), y0 = std::min(y0, b.y);
        x1 = std::max(x1, b.x + b.w), y1 = std::max(y1, b.y + b.h);
    }
    const float margin = 0.04f * w;
    // Takes the wanted head size unless the bust would then be too wide. For w = 520 and headR =
    // 98.8 the wanted scale is 0.988; a bust 500 px wide at trial size has 478.4 px of room, so
    // the scale drops to about 0.957.
    float k = std::min(headR / r, (w - 2 * margin) / (x1 - x0));
    int h = int(std::ceil((y1 - y0) * k + 2 * margin));
    // Centres the bounds, not the head. If they ran from 400 to 900, their middle at 650 would be
    // 50 right of the trial head, so the head goes 50 * k left of the frame's centre. Vertically,
    // the top of the bounds lands on the margin.
    return {r * k, {w * 0.5f - ((x0 + x1) * 0.5f - hc.x) * k, margin + (hc.y - y0) * k}, h};
}

Canvas talkPortrait(const FigureStyle& s, const PortraitFit& fit, Mouth mouth, Brows brows, int frame,
                    int w) {
    Pose p;
    p.mouth = mouth;
    p.brows = brows;
    // Odd frames lift the head slightly, and the rest of the placement comes from the shared fit.
    p.headOffset = {0, frame % 2 ? -0.6f : 0.0f};
    return drawPortrait(s, p, w, fit.h, fit.headR, fit.head);
}

FigureStyle talkStyle(const std::string& who, bool faceLeft) {
    FigureStyle s = styleFor(who);
    s.facing = faceLeft ? -1 : 1;
    return s;
}

Canvas pixelPortrait(const std::string& who, int frame, int frames) {
    // Small pixel art (the box scales it by 5.4); it slides up into place as it enters.
    FigureStyle s = styleFor(who);
    s.facing = who == "bf" ? -1 : 1;
    Pose p;
    p.mouth = Mouth::Smile;
    // Needs at least two frames, or this divides by zero. With 6 frames the head centre moves from
    // y = 58 to y = 40 in steps of 3.6 px, so the last frame is the resting position.
    float t = float(frame) / (frames - 1);
    Canvas c = drawPortrait(s, p, 84, 84, 22, {42, 40 + (1 - t) * 18});
    c.binarizeAlpha();
    return c;
}

} // namespace

void writeDialoguePortraits(Pack& pack) {
    // Speech-bubble portraits.
    {
        Atlas a;
        const int w = 520;
        // Style and fit are worked out once and shared by both animations, so switching between
        // rest and talk does not move the figure.
        const FigureStyle s = talkStyle("bf", true);
        const PortraitFit fit = fitPortrait(s, w, w * 0.19f);
        a.addAnimation("BFTalk", frames(2, [&](int i) {
                           return talkPortrait(s, fit, Mouth::Smile, Brows::Normal, i, w);
                       }));
        // The mouth alternates wide and open, and the open frames are the odd ones that
        // talkPortrait lifts, so head and mouth move together.
        a.addAnimation("bftalkloop", frames(4, [&](int i) {
                           return talkPortrait(s, fit, i % 2 ? Mouth::Open : Mouth::Wide, Brows::Normal, i,
                                               w);
                       }));
        a.writeSparrow(pack, "images/dialogue/BF_Dialogue.png", "images/dialogue/BF_Dialogue.xml");
    }
    {
        Atlas a;
        const int w = 560;
        const FigureStyle s = talkStyle("quorlic", false);
        const PortraitFit fit = fitPortrait(s, w, w * 0.21f);
        struct Mood {
            const char* idle;
            const char* talk;
            Brows brows;
            Mouth rest;
        };
        // Each mood gives a two-frame rest and a four-frame talking loop. This path lacks the
        // prefix check of writeCharacter, so the names must be kept apart by hand: compared with
        // case, none of these six begins another.
        const Mood moods[] = {{"XULOtalk", "XULO loop", Brows::Normal, Mouth::Smile},
                              {"XULO angry", "XULO ANGRY loop", Brows::Angry, Mouth::Flat},
                              {"XULO unamused", "XULO UNAMUSED loop", Brows::Sad, Mouth::Flat}};
        for (auto& m : moods) {
            a.addAnimation(m.idle,
                           frames(2, [&](int i) { return talkPortrait(s, fit, m.rest, m.brows, i, w); }));
            a.addAnimation(m.talk, frames(4, [&](int i) {
                               return talkPortrait(s, fit, i % 2 ? Mouth::Open : Mouth::Wide, m.brows, i, w);
                           }));
        }
        a.writeSparrow(pack, "images/dialogue/Xulo_Dialogue.png", "images/dialogue/Xulo_Dialogue.xml");
    }
    // Pixel-box portraits.
    {
        Atlas a;
        a.addAnimation("Senpai Portrait Enter",
                       frames(6, [&](int i) { return pixelPortrait("senpai", i, 6); }));
        a.writeSparrow(pack, "images/weeb/senpaiPortrait.png", "images/weeb/senpaiPortrait.xml");
    }
    {
        Atlas a;
        a.addAnimation("Boyfriend portrait enter",
                       frames(6, [&](int i) { return pixelPortrait("bf", i, 6); }));
        a.writeSparrow(pack, "images/weeb/bfPortrait.png", "images/weeb/bfPortrait.xml");
    }
    {
        // Borrows the soul2 style as a solid figure with a red shirt. The result is a single still
        // image, so it is written as a plain PNG with no atlas.
        FigureStyle s = styleFor("soul2");
        s.ghost = false;
        s.shirt = Color::hex(0xC83A3A);
        Pose p;
        p.mouth = Mouth::Flat;
        p.brows = Brows::Angry;
        Canvas face = drawPortrait(s, p, 90, 90, 30, {45, 44});
        face.binarizeAlpha();
        pack.writePng("images/weeb/spiritFaceForward.png", face);
    }
}

} // namespace ag
