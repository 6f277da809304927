/*
 * Turns 8-bit RGBA pixels into a complete PNG file in memory. Each row is tried with all five PNG
 * filters and the one with the smallest score is kept; the filtered rows are then deflated as one
 * block and wrapped in length- and CRC-framed chunks.
 */
#include "png_writer.h"

#include <zlib.h>

#include <cstdlib>
#include <stdexcept>

namespace ag {

namespace {

// Most significant byte first, as PNG requires: 13 becomes 0, 0, 0, 13.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v >> 24));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put32(out, uint32_t(data.size()));
    // Taken after the length field, because the CRC covers the type and data but not the length.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, out.data() + start, uInt(out.size() - start));
    put32(out, uint32_t(crc));
}

uint8_t paeth(int a, int b, int c) {
    // Picks the neighbour closest to a + b - c. With a=10, b=20, c=12 the estimate is 18, the
    // distances are 8, 2 and 6, and b wins. Ties must prefer a, then b, or decoders would rebuild
    // other bytes.
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return uint8_t(a);
    if (pb <= pc) return uint8_t(b);
    return uint8_t(c);
}

} // namespace

// Expects w * h * 4 bytes in rgba, rows from top to bottom without padding.
std::vector<uint8_t> encodePngRgba(int w, int h, const std::vector<uint8_t>& rgba) {
    const size_t stride = size_t(w) * 4;
    std::vector<uint8_t> raw;
    raw.reserve((stride + 1) * h);
    std::vector<uint8_t> candidate(stride), best(stride);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = rgba.data() + stride * y;
        const uint8_t* prev = y > 0 ? row - stride : nullptr;
        long bestScore = -1;
        uint8_t bestType = 0;
        for (uint8_t type = 0; type < 5; ++type) {
            long score = 0;
            for (size_t i = 0; i < stride; ++i) {
                // Left, above and above-left bytes of the same channel, one pixel being 4 bytes.
                // They come from the unfiltered row, and neighbours outside the image count as 0.
                int a = i >= 4 ? row[i - 4] : 0, b = prev ? prev[i] : 0,
                    c = (prev && i >= 4) ? prev[i - 4] : 0;
                uint8_t v = row[i];
                switch (type) {
                case 1:
                    v = uint8_t(v - a);
                    break;
                case 2:
                    v = uint8_t(v - b);
                    break;
                case 3:
                    v = uint8_t(v - ((a + b) >> 1));
                    break;
                case 4:
                    v = uint8_t(v - paeth(a, b, c));
                    break;
                default:
                    break;
                }
                candidate[i] = v;
                // Sums the bytes as signed distances from zero, so 255 costs 1 just like 1 does.
                // Low sums tend to compress better.
                score += v < 128 ? v : 256 - v;
            }
            // The strict comparison keeps the lowest filter type on a tie. After the swap,
            // candidate holds old bytes, which the next pass overwrites in full.
            if (bestScore < 0 || score < bestScore) {
                bestScore = score;
                bestType = type;
                best.swap(candidate);
            }
        }
        raw.push_back(bestType);
        raw.insert(raw.end(), best.begin(), best.end());
    }

    // Worst-case size going in; compress2 replaces it with the real length, to which z is then
    // cut.
    uLongf zlen = compressBound(uLong(raw.size()));
    std::vector<uint8_t> z(zlen);
    if (compress2(z.data(), &zlen, raw.data(), uLong(raw.size()), 6) != Z_OK)
        throw std::runtime_error("zlib compression failed");
    z.resize(zlen);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> ihdr;
    put32(ihdr, uint32_t(w));
    put32(ihdr, uint32_t(h));
    ihdr.push_back(8); // bit depth
    ihdr.push_back(6); // RGBA
    // Compression method, filter method and interlacing, all 0: deflate, the five standard
    // filters, no interlace.
    ihdr.push_back(0);
    ihdr.push_back(0);
    ihdr.push_back(0);
    chunk(out, "IHDR", ihdr);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    return out;
}

std::vector<uint8_t> encodePng(const Canvas& canvas) {
    return encodePngRgba(canvas.width(), canvas.height(), canvas.toRgba8());
}

} // namespace ag
