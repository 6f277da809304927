// Synthesis of the pack's sounds and music, and Ogg Vorbis encoding (libvorbisenc).
// Every event is placed at an exact sample (round(ms * rate / 1000)), so beats and vocal notes
// land on the chart's times; noise comes from a seeded generator, so output is deterministic.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ag {

constexpr int kSampleRate = 44100;

enum class Wave { Sine, Triangle, Square, Saw, Pulse25 };

struct Audio {
    explicit Audio(size_t frames = 0, bool loop = false)
        : left(frames, 0.0f), right(frames, 0.0f), looping(loop) {}
    static Audio seconds(double s, bool loop = false) { return Audio(size_t(s * kSampleRate + 0.5), loop); }
    size_t frames() const { return left.size(); }
    double lengthMs() const { return frames() * 1000.0 / kSampleRate; }
    // Adds a sample; in a looping buffer, tails wrap to the start so the loop is seamless.
    void add(long i, float l, float r);

    std::vector<float> left, right;
    bool looping = false;
};

long msToFrame(double ms);
double noteFreq(int midi);

struct ToneOpts {
    Wave wave = Wave::Sine;
    float amp = 0.3f;
    float pan = 0.0f;      // -1 left .. 1 right
    float attack = 0.005f; // seconds
    float release = 0.06f; // seconds (added after the duration)
    float decay = 0.0f;    // exponential decay rate per second while held (0 = flat)
    float vibrato = 0.0f;  // depth in semitones
    float glide = 0.0f;    // semitones of pitch change over the duration
    int harmonics = 8;     // for band-limited square and saw
};

// The building blocks. Times in milliseconds from the start of the buffer.
void addTone(Audio& a, double startMs, double durMs, double freq, const ToneOpts& o);
void addKick(Audio& a, double startMs, float amp = 0.8f);
void addSnare(Audio& a, double startMs, float amp, uint32_t seed);
void addHat(Audio& a, double startMs, float amp, uint32_t seed, float lengthS = 0.04f);
void addNoiseSweep(Audio& a, double startMs, double durMs, float amp, float cutoffStart, float cutoffEnd,
                   uint32_t seed);
void addClick(Audio& a, double startMs, double freq, float amp);
void normalize(Audio& a, float peak = 0.89f);

// Ogg Vorbis at a modest VBR quality; the stream serial comes from the file name.
std::vector<uint8_t> encodeOgg(const Audio& a, float quality, uint32_t serial);
// Decodes an Ogg Vorbis stream fully; returns its length in sample frames (or -1).
long long decodedFrames(const std::vector<uint8_t>& ogg, int* rate = nullptr, int* channels = nullptr);

uint32_t fnv1a(const std::string& s);

} // namespace ag
