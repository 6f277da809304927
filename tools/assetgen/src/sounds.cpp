// Every sound and music track the game plays, synthesised. Music loops are cut to a whole
// number of beats with their tails wrapped to the start, so they loop without a click.
#include "sounds.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "audio.h"
#include "pack.h"

namespace ag {

namespace {

// Only these five fields are set here; glide, vibrato and harmonics keep the defaults of ToneOpts,
// and callers that need them change the returned struct. In the argument list release comes before
// decay.
ToneOpts opts(Wave w, float amp, float attack = 0.003f, float release = 0.05f, float decay = 0) {
    ToneOpts o;
    o.wave = w;
    o.amp = amp;
    o.attack = attack;
    o.release = release;
    o.decay = decay;
    return o;
}

// The clip is taken by value, so normalising works on this function's own copy. Because the whole
// mix is scaled to one peak, the amplitudes used in the builders set the balance between layers,
// not the loudness of the file. The hash of the path gives each file a value that stays the same
// from run to run but changes if it is renamed.
void write(Pack& pack, const std::string& path, Audio a, float peak = 0.85f) {
    normalize(a, peak);
    pack.writeBinary(path, encodeOgg(a, 0.1f, fnv1a(path)));
}

// ---- Menu and game sounds ----

Audio scrollMenu() {
    Audio a = Audio::seconds(0.12);
    addTone(a, 0, 40, 880, opts(Wave::Square, 0.3f, 0.002f, 0.03f, 20));
    addTone(a, 35, 40, 1320, opts(Wave::Square, 0.25f, 0.002f, 0.03f, 25));
    return a;
}

Audio confirmMenu() {
    Audio a = Audio::seconds(0.75);
    // A major chord, started 70 ms apart with 220 ms notes so that they overlap. The higher note
    // 88 enters at 280 ms, one more step later, and ends at 580 ms, inside the 750 ms buffer.
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        addTone(a, i * 70.0, 220, noteFreq(notes[i]), opts(Wave::Square, 0.22f, 0.002f, 0.2f, 4));
    addTone(a, 280, 300, noteFreq(88), opts(Wave::Triangle, 0.3f, 0.002f, 0.15f, 5));
    return a;
}

Audio cancelMenu() {
    Audio a = Audio::seconds(0.35);
    addTone(a, 0, 110, noteFreq(76), opts(Wave::Square, 0.25f, 0.002f, 0.04f, 8));
    addTone(a, 110, 170, noteFreq(69), opts(Wave::Square, 0.25f, 0.002f, 0.06f, 8));
    return a;
}

// The go variant is longer, decays more slowly and adds a second tone seven semitones up, a fifth:
// midi 76 sounds together with 83.
Audio countdown(int midi, bool pixel, bool go) {
    Audio a = Audio::seconds(go ? 0.7 : 0.45);
    Wave w = pixel ? Wave::Square : Wave::Triangle;
    addTone(a, 0, go ? 420 : 250, noteFreq(midi), opts(w, 0.35f, 0.003f, 0.12f, go ? 2.5f : 6));
    if (go) addTone(a, 0, 420, noteFreq(midi + 7), opts(w, 0.22f, 0.003f, 0.12f, 2.5f));
    addKick(a, 0, 0.5f);
    return a;
}

// The index moves the pitch up two semitones at a time, so 1, 2 and 3 give notes 47, 49 and 51.
// The second tone is 6% higher, about a semitone, which makes the pair clash.
Audio missNote(int i) {
    Audio a = Audio::seconds(0.4);
    ToneOpts o = opts(Wave::Saw, 0.3f, 0.002f, 0.05f, 6);
    o.glide = -5;
    addTone(a, 0, 260, noteFreq(45 + i * 2), o);
    addTone(a, 0, 260, noteFreq(45 + i * 2) * 1.06, o);
    return a;
}

Audio blip(double freq, double ms, Wave w, float decay) {
    // The extra 50 ms leaves room for the 20 ms release after the tone.
    Audio a = Audio::seconds(ms / 1000.0 + 0.05);
    addTone(a, 0, ms, freq, opts(w, 0.3f, 0.001f, 0.02f, decay));
    return a;
}

// Filtered noise with an optional low body under it. A lowFreq of zero leaves the body out;
// otherwise it lasts 80% of the noise, so 2200 ms of noise gets a 1760 ms body.
Audio noiseHit(double ms, float c0, float c1, uint32_t seed, double lowFreq) {
    Audio a = Audio::seconds(ms / 1000.0 + 0.1);
    addNoiseSweep(a, 0, ms, 0.8f, c0, c1, seed);
    if (lowFreq > 0) {
        ToneOpts o = opts(Wave::Sine, 0.5f, 0.002f, 0.1f, 4);
        o.glide = -12;
        addTone(a, 0, ms * 0.8, lowFreq, o);
    }
    return a;
}

Audio lossSfx(bool pixel) {
    Audio a = Audio::seconds(1.8);
    ToneOpts o = opts(pixel ? Wave::Square : Wave::Saw, 0.3f, 0.005f, 0.3f, 1.2f);
    o.glide = -14;
    addTone(a, 0, 1300, noteFreq(64), o);
    o.amp = 0.2f;
    addTone(a, 0, 1300, noteFreq(67), o);
    addKick(a, 0, 0.9f);
    return a;
}

// ---- Music loops ----

struct Loop {
    double bpm;
    // Keep this a multiple of 4. The bar count is an integer division, so leftover beats would get
    // bass and percussion but no pad or arpeggio.
    int beats;
    // Must not be empty, since the bar number is taken modulo its size. A short list repeats: 32
    // beats are 8 bars, so four roots play twice.
    std::vector<int> roots; // one chord root per bar
    Wave lead;
    bool drums;
    float swing = 0;
    bool minor = true;
};

// Builds the loop in two passes over the same buffer: pad and arpeggio bar by bar, then percussion
// and bass beat by beat. Times are in milliseconds.
Audio renderLoop(const Loop& L, uint32_t seed) {
    double beat = 60000.0 / L.bpm;
    // No room is added for tails, unlike in the one-shot sounds, because here they wrap. At 102
    // BPM a beat is about 588.24 ms, so 32 beats make about 18,824 ms.
    Audio a(size_t(msToFrame(beat * L.beats)), true);
    int bars = L.beats / 4;
    for (int bar = 0; bar < bars; ++bar) {
        int root = L.roots[size_t(bar) % L.roots.size()];
        double t0 = bar * 4 * beat;
        int third = L.minor ? 3 : 4;
        ToneOpts pad = opts(Wave::Triangle, 0.05f, 0.04f, 0.2f);
        for (int k : {0, third, 7})
            addTone(a, t0, 4 * beat - 40, noteFreq(root + k), pad);
        // An arpeggio on eighths.
        const int arp[] = {0, 7, 12, third + 12, 12, 7, third, 7};
        // Eight steps of half a beat fill the bar exactly, so the table needs eight entries. For a
        // minor root of 57 the notes are 69, 76, 81, 84, 81, 76, 72, 76.
        for (int e = 0; e < 8; ++e)
            addTone(a, t0 + e * beat / 2, beat * 0.4, noteFreq(root + 12 + arp[e]),
                    opts(L.lead, 0.11f, 0.003f, 0.05f, 5));
    }
    for (int b = 0; b < L.beats; ++b) {
        double t = b * beat;
        if (L.drums) {
            addKick(a, t, b % 4 == 0 ? 0.8f : 0.6f);
            // Counting from zero, odd beats are the second and fourth of the bar. Adding the beat
            // number to the seed varies the noise between hits while keeping the result
            // repeatable.
            if (b % 2 == 1) addSnare(a, t, 0.25f, seed + uint32_t(b));
            addHat(a, t + beat / 2, 0.18f, seed * 3 + uint32_t(b));
        } else {
            addClick(a, t, b % 4 == 0 ? 1760 : 1320, 0.12f);
        }
        ToneOpts bass = opts(Wave::Saw, 0.14f, 0.004f, 0.04f, 3);
        bass.harmonics = 6;
        // Must pick the same bar as the first pass, or the bass leaves the chord. Beat 5 is in bar
        // 1, so a root of 53 there gives bass note 41.
        int root = L.roots[size_t(b / 4) % L.roots.size()] - 12;
        addTone(a, t, beat * 0.45, noteFreq(root), bass);
    }
    return a;
}

Audio gameOverEnd(bool pixel) {
    Audio a = Audio::seconds(3.5);
    Wave w = pixel ? Wave::Square : Wave::Triangle;
    const int notes[] = {60, 64, 67, 72};
    for (int i = 0; i < 4; ++i)
        addTone(a, i * 90.0, 2200, noteFreq(notes[i]), opts(w, 0.18f, 0.01f, 0.6f, 0.8f));
    addKick(a, 0, 0.8f);
    return a;
}

} // namespace

// These names are kept by hand and have to match the ones queued in writeSounds, including those
// it builds from a number or suffix.
std::vector<std::string> soundNames() {
    return {"scrollMenu",    "confirmMenu",   "cancelMenu",         "intro3",         "intro2",
            "intro1",        "introGo",       "intro3-pixel",       "intro2-pixel",   "intro1-pixel",
            "introGo-pixel", "missnote1",     "missnote2",          "missnote3",      "dialogue",
            "dialogueClose", "pixelText",     "clickText",          "ANGRY_TEXT_BOX", "ANGRY",
            "crack",         "thunder_1",     "thunder_2",          "Lights_Turn_On", "Lights_Shut_off",
            "Senpai_Dies",   "tmb_loss_sfx",  "tmb_loss_sfx-pixel", "GF_1",           "GF_2",
            "GF_3",          "GF_4",          "Charting_1",         "Charting_2",     "Charting_3",
            "Charting_4",    "Metronome_Tick"};
}

std::vector<std::string> musicNames() {
    return {"freakyMenu",  "breakfast",         "gameOver", "gameOver-pixel",
            "gameOverEnd", "gameOverEnd-pixel", "Lunchbox", "LunchboxScary"};
}

void writeSounds(Pack& pack) {
    std::vector<std::function<void()>> jobs;
    auto S = [&](const std::string& name, std::function<Audio()> make) {
        // Name and builder are copied because the job runs after this call has returned. The pack
        // is shared by reference, so its writeBinary has to cope with jobs running at the same
        // time.
        jobs.push_back([&pack, name, make] { write(pack, "sounds/" + name + ".ogg", make()); });
    };
    auto M = [&](const std::string& name, std::function<Audio()> make) {
        jobs.push_back([&pack, name, make] { write(pack, "music/" + name + ".ogg", make(), 0.8f); });
    };
    S("scrollMenu", scrollMenu);
    S("confirmMenu", confirmMenu);
    S("cancelMenu", cancelMenu);
    // The count runs down while the pitch rises: intro3 gets 64, intro2 gets 67, intro1 gets 71,
    // and introGo tops them with 76.
    const int introNotes[] = {64, 67, 71};
    for (int px = 0; px < 2; ++px) {
        std::string suf = px ? "-pixel" : "";
        for (int i = 0; i < 3; ++i)
            S("intro" + std::to_string(3 - i) + suf, [=] { return countdown(introNotes[i], px, false); });
        S("introGo" + suf, [=] { return countdown(76, px, true); });
    }
    for (int i = 1; i <= 3; ++i)
        S("missnote" + std::to_string(i), [=] { return missNote(i); });
    S("dialogue", [] { return blip(1046, 35, Wave::Triangle, 40); });
    S("dialogueClose", [] { return blip(660, 70, Wave::Sine, 25); });
    S("pixelText", [] { return blip(1568, 25, Wave::Square, 50); });
    S("clickText", [] { return blip(2093, 20, Wave::Square, 80); });
    S("ANGRY_TEXT_BOX", [] { return noiseHit(300, 3000, 300, 11, 110); });
    S("ANGRY", [] {
        Audio a = Audio::seconds(0.8);
        ToneOpts o = opts(Wave::Saw, 0.3f, 0.002f, 0.1f, 2);
        o.vibrato = 1;
        // These are plain frequencies in hertz, not note numbers. Being 6 Hz apart, the two tones
        // beat against each other.
        addTone(a, 0, 600, 98, o);
        addTone(a, 0, 600, 104, o);
        return a;
    });
    S("crack", [] { return noiseHit(450, 9000, 600, 21, 0); });
    S("thunder_1", [] { return noiseHit(2200, 1200, 90, 31, 55); });
    S("thunder_2", [] { return noiseHit(2600, 900, 70, 41, 49); });
    S("Lights_Turn_On", [] { return noiseHit(160, 5000, 1500, 51, 220); });
    S("Lights_Shut_off", [] { return noiseHit(220, 3000, 500, 61, 130); });
    S("Senpai_Dies", [] {
        Audio a = Audio::seconds(4.2);
        ToneOpts o = opts(Wave::Square, 0.25f, 0.01f, 0.5f, 0.4f);
        o.glide = -24;
        addTone(a, 0, 3400, noteFreq(76), o);
        // The noise starts before the tone ends at 3400 ms and runs to 4000 ms, inside the 4.2 s
        // buffer.
        addNoiseSweep(a, 2400, 1600, 0.5f, 4000, 200, 71);
        return a;
    });
    S("tmb_loss_sfx", [] { return lossSfx(false); });
    S("tmb_loss_sfx-pixel", [] { return lossSfx(true); });
    // Both sets share these four pitches; the Charting ones play an octave higher and half as
    // long.
    const int laneNotes[] = {72, 74, 76, 79};
    for (int i = 0; i < 4; ++i) {
        S("GF_" + std::to_string(i + 1), [=] { return blip(noteFreq(laneNotes[i]), 90, Wave::Sine, 12); });
        S("Charting_" + std::to_string(i + 1),
          [=] { return blip(noteFreq(laneNotes[i] + 12), 45, Wave::Square, 30); });
    }
    S("Metronome_Tick", [] {
        Audio a = Audio::seconds(0.08);
        addClick(a, 0, 1500, 0.5f);
        return a;
    });

    // The title screen counts beats at 102 BPM (beat 16, the end of its intro, at 9.41 s); 32 beats loop.
    M("freakyMenu", [] { return renderLoop({102, 32, {57, 53, 48, 55}, Wave::Pulse25, true}, 1); });
    // The initialiser is positional, so swing needs its 0 before the false can reach minor and
    // select the major third.
    M("breakfast", [] { return renderLoop({90, 16, {53, 57, 55, 48}, Wave::Triangle, false, 0, false}, 2); });
    // The game-over overlay sets the song clock to 100 BPM.
    M("gameOver", [] { return renderLoop({100, 16, {45, 41, 43, 40}, Wave::Saw, false}, 3); });
    // Same tempo, length and roots as gameOver, so the two loops keep the same timing.
    M("gameOver-pixel", [] { return renderLoop({100, 16, {45, 41, 43, 40}, Wave::Square, false}, 4); });
    M("gameOverEnd", [] { return gameOverEnd(false); });
    M("gameOverEnd-pixel", [] { return gameOverEnd(true); });
    M("Lunchbox", [] { return renderLoop({110, 16, {60, 57, 53, 55}, Wave::Square, true, 0, false}, 5); });
    M("LunchboxScary", [] { return renderLoop({80, 16, {45, 46, 45, 44}, Wave::Saw, false}, 6); });
    // Until this call the jobs are only queued; rendering, encoding and writing all happen inside
    // it, so every S and M has to come before.
    runParallel(jobs);
}

} // namespace ag
