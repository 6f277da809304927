/*
 * Synthesises simple tones, drums and noise into a stereo float buffer, then levels it and packs
 * it as Ogg Vorbis in memory. The generators turn a start time in milliseconds into a frame and
 * mix through Audio::add, which sums, so sounds may overlap. The buffer needs its length before
 * the first of them runs, because nothing here makes it grow. normalize belongs after the last
 * sound and before encodeOgg, which clips whatever exceeds full scale. decodedFrames reads an
 * encoded stream back to measure it.
 */
#include "audio.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace ag {

static constexpr double kPi = 3.14159265358979323846;

// Frames outside the buffer are dropped, unless it loops: then a tail past the end wraps to the
// start. An empty buffer returns first, which keeps the modulo below from dividing by zero.
void Audio::add(long i, float l, float r) {
    long n = long(left.size());
    if (n == 0) return;
    if (i < 0 || i >= n) {
        if (!looping) return;
        // A C++ remainder can be negative, hence the second step: with n = 1000, -1 becomes 999
        // and 1003 becomes 3.
        i = ((i % n) + n) % n;
    }
    left[size_t(i)] += l;
    right[size_t(i)] += r;
}

long msToFrame(double ms) {
    return long(std::llround(ms * kSampleRate / 1000.0));
}

double noteFreq(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

uint32_t fnv1a(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

namespace {

// Xorshift generator: a zero state would stay zero for good, so a zero seed is replaced. Equal
// seeds give equal noise.
struct Rng {
    uint32_t s;
    explicit Rng(uint32_t seed) : s(seed ? seed : 0x9E3779B9u) {}
    float next() { // -1 .. 1
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return float(s) / 2147483648.0f - 1.0f;
    }
};

float waveSample(Wave w, double phase, int harmonics, double freq) {
    double p = phase - std::floor(phase);
    switch (w) {
    case Wave::Sine:
        return float(std::sin(2 * kPi * p));
    case Wave::Triangle:
        return float(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
    case Wave::Square:
    case Wave::Saw:
    case Wave::Pulse25: {
        // Band-limited additive synthesis keeps the placeholders free of aliasing hiss.
        double sum = 0;
        // Keeps harmonics below half the sample rate: at 44100 and 1000 Hz, 22.05 truncates to 22
        // and leaves 21. The fundamental is kept in any case.
        int maxH = std::max(1, std::min(harmonics, int(kSampleRate / 2 / std::max(freq, 1.0)) - 1));
        for (int k = 1; k <= maxH; ++k) {
            if (w == Wave::Square && k % 2 == 0) continue;
            double amp = 1.0 / k;
            if (w == Wave::Pulse25) amp *= std::sin(kPi * k * 0.25) * 2;
            sum += amp * std::sin(2 * kPi * k * p);
        }
        // For the square, 4/pi brings the series to unit height, and 0.8 makes room for the
        // overshoot at its edges, about 1.18 * 0.8 = 0.94.
        return float(sum * (w == Wave::Square ? 4 / kPi : 2 / kPi) * 0.8);
    }
    }
    return 0;
}

} // namespace

void addTone(Audio& a, double startMs, double durMs, double freq, const ToneOpts& o) {
    long s0 = msToFrame(startMs);
    // Subtracting rounded positions lets the held parts of back-to-back notes meet exactly; the
    // minimum of 1 protects the divisions by held.
    long held = std::max(1L, msToFrame(startMs + durMs) - s0);
    long total = held + long(o.release * kSampleRate);
    // Equal-power panning: the squares of both gains add up to amp squared. pan must stay within
    // -1 to 1, or a square root is taken of a negative number.
    float gl = o.amp * std::sqrt(0.5f * (1 - o.pan)), gr = o.amp * std::sqrt(0.5f * (1 + o.pan));
    double phase = 0;
    for (long i = 0; i < total; ++i) {
        double t = double(i) / kSampleRate;
        double semis = o.glide * std::min(1.0, double(i) / held) + o.vibrato * std::sin(2 * kPi * 5.5 * t);
        double f = freq * std::pow(2.0, semis / 12.0);
        // The pitch can move during the note, so phase is summed step by step; frequency times
        // time would jump whenever f changes.
        phase += f / kSampleRate;
        float env = o.attack > 0 ? std::min(1.0f, float(t / o.attack)) : 1.0f;
        if (o.decay > 0) env *= float(std::exp(-o.decay * t));
        if (i >= held) env *= float(1.0 - double(i - held) / std::max(1L, total - held));
        float v = waveSample(o.wave, phase, o.harmonics, f) * env;
        a.add(s0 + i, v * gl, v * gr);
    }
}

// Pitch drops from 158 Hz towards 48, reaching about 53.5 after 0.1 s; the 2 ms ramp starts the
// wave from silence.
void addKick(Audio& a, double startMs, float amp) {
    long s0 = msToFrame(startMs);
    long n = long(0.32 * kSampleRate);
    double phase = 0;
    for (long i = 0; i < n; ++i) {
        double t = double(i) / kSampleRate;
        double f = 48 + 110 * std::exp(-t * 30);
        phase += f / kSampleRate;
        float env = float(std::exp(-t * 11)) * std::min(1.0f, float(t / 0.002));
        float v = float(std::sin(2 * kPi * phase)) * env * amp;
        a.add(s0 + i, v, v);
    }
}

void addSnare(Audio& a, double startMs, float amp, uint32_t seed) {
    Rng rng(seed);
    long s0 = msToFrame(startMs);
    long n = long(0.2 * kSampleRate);
    float lp = 0;
    for (long i = 0; i < n; ++i) {
        double t = double(i) / kSampleRate;
        float noise = rng.next();
        lp += (noise - lp) * 0.45f;
        float body = float(std::sin(2 * kPi * 185 * t)) * float(std::exp(-t * 30));
        float env = float(std::exp(-t * 18));
        float v = (lp * 0.7f * env + body * 0.5f) * amp;
        a.add(s0 + i, v, v);
    }
}

// lengthS is the decay constant, not the duration: the hat runs 2.5 times as long and is cut at
// e^-2.5, about 8% of its level.
void addHat(Audio& a, double startMs, float amp, uint32_t seed, float lengthS) {
    Rng rng(seed);
    long s0 = msToFrame(startMs);
    long n = long(lengthS * 2.5 * kSampleRate);
    float prev = 0;
    for (long i = 0; i < n; ++i) {
        double t = double(i) / kSampleRate;
        float noise = rng.next();
        float hp = noise - prev; // crude high-pass
        prev = noise;
        float v = hp * float(std::exp(-t / lengthS)) * amp * 0.5f;
        a.add(s0 + i, v * 0.9f, v);
    }
}

void addNoiseSweep(Audio& a, double startMs, double durMs, float amp, float c0, float c1, uint32_t seed) {
    Rng rng(seed);
    long s0 = msToFrame(startMs);
    long n = msToFrame(startMs + durMs) - s0;
    float lp = 0;
    for (long i = 0; i < n; ++i) {
        float u = float(i) / std::max(1L, n);
        float cutoff = c0 + (c1 - c0) * u;
        // One-pole filter coefficient; the clamp stops at 1, where the noise passes unfiltered.
        float k = std::clamp(float(2 * kPi * cutoff / kSampleRate), 0.0f, 1.0f);
        lp += (rng.next() - lp) * k;
        float env = std::min(1.0f, u * 40) * (1 - u) * (1 - u);
        float v = lp * env * amp;
        a.add(s0 + i, v, v);
    }
}

void addClick(Audio& a, double startMs, double freq, float amp) {
    ToneOpts o;
    o.wave = Wave::Sine;
    o.amp = amp;
    o.attack = 0.001f;
    o.release = 0.01f;
    o.decay = 60;
    addTone(a, startMs, 40, freq, o);
}

// One gain for both channels keeps the stereo balance. Quiet audio is raised just as loud audio is
// lowered, and silence is left alone to avoid dividing by zero.
void normalize(Audio& a, float peak) {
    float m = 0;
    for (size_t i = 0; i < a.frames(); ++i)
        m = std::max({m, std::fabs(a.left[i]), std::fabs(a.right[i])});
    if (m <= 0) return;
    float g = peak / m;
    for (size_t i = 0; i < a.frames(); ++i) {
        a.left[i] *= g;
        a.right[i] *= g;
    }
}

std::vector<uint8_t> encodeOgg(const Audio& a, float quality, uint32_t serial) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 2, kSampleRate, quality) != 0)
        throw std::runtime_error("vorbis init failed");
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "MorrikEngine assetgen");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, int(serial & 0x7fffffff));

    std::vector<uint8_t> out;
    auto writePage = [&](const ogg_page& og) {
        out.insert(out.end(), og.header, og.header + og.header_len);
        out.insert(out.end(), og.body, og.body + og.body_len);
    };
    ogg_packet header, headerComm, headerCode;
    vorbis_analysis_headerout(&vd, &vc, &header, &headerComm, &headerCode);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &headerComm);
    ogg_stream_packetin(&os, &headerCode);
    ogg_page og;
    // Flushing closes the header pages, so audio data begins on a fresh page as Vorbis in Ogg
    // requires.
    while (ogg_stream_flush(&os, &og) != 0)
        writePage(og);

    const size_t chunk = 4096;
    size_t pos = 0;
    bool eos = false;
    while (!eos) {
        size_t n = std::min(chunk, a.frames() - pos);
        if (n == 0) {
            // Zero samples tells the encoder that input has ended, so it marks the final packet;
            // empty audio comes here on the first pass.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buf = vorbis_analysis_buffer(&vd, int(n));
            for (size_t i = 0; i < n; ++i) {
                buf[0][i] = std::clamp(a.left[pos + i], -1.0f, 1.0f);
                buf[1][i] = std::clamp(a.right[pos + i], -1.0f, 1.0f);
            }
            vorbis_analysis_wrote(&vd, int(n));
            pos += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og) != 0) {
                    writePage(og);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
        // Pushes out a last page that never filled up. Setting eos afterwards ends the loop even
        // if no page carried the end mark.
        if (n == 0 && !eos) {
            while (ogg_stream_flush(&os, &og) != 0) {
                writePage(og);
                if (ogg_page_eos(&og)) eos = true;
            }
            eos = true;
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

namespace {
struct MemFile {
    const std::vector<uint8_t>* data;
    size_t pos;
};
size_t memRead(void* ptr, size_t size, size_t nmemb, void* src) {
    auto* f = static_cast<MemFile*>(src);
    size_t want = size * nmemb, left = f->data->size() - f->pos, n = std::min(want, left);
    std::memcpy(ptr, f->data->data() + f->pos, n);
    f->pos += n;
    return size ? n / size : 0;
}
// A refused seek leaves pos alone, so pos never passes the end and the subtraction in memRead
// cannot wrap. The end itself is allowed.
int memSeek(void* src, ogg_int64_t off, int whence) {
    auto* f = static_cast<MemFile*>(src);
    long long base = whence == SEEK_SET   ? 0
                     : whence == SEEK_CUR ? (long long)f->pos
                                          : (long long)f->data->size();
    long long p = base + off;
    if (p < 0 || p > (long long)f->data->size()) return -1;
    f->pos = size_t(p);
    return 0;
}
long memTell(void* src) {
    return long(static_cast<MemFile*>(src)->pos);
}
} // namespace

// Decodes the whole stream and counts frames, not single samples; -1 means it failed to open or
// broke midway. rate and channels may be null.
long long decodedFrames(const std::vector<uint8_t>& ogg, int* rate, int* channels) {
    MemFile mf{&ogg, 0};
    OggVorbis_File vf;
    ov_callbacks cb{memRead, memSeek, nullptr, memTell};
    if (ov_open_callbacks(&mf, &vf, nullptr, 0, cb) != 0) return -1;
    vorbis_info* vi = ov_info(&vf, -1);
    if (rate) *rate = int(vi->rate);
    if (channels) *channels = vi->channels;
    long long frames = 0;
    char buf[16384];
    int section = 0;
    for (;;) {
        long got = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section);
        if (got < 0) {
            ov_clear(&vf);
            return -1;
        }
        if (got == 0) break;
        // Two bytes per sample and channel: 4096 bytes of stereo are 1024 frames.
        frames += got / (2 * vi->channels);
    }
    ov_clear(&vf);
    return frames;
}

} // namespace ag
