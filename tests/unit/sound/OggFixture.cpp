/*
 * Builds Ogg Vorbis files in memory with libvorbis and writes them to a temp folder of this
 * process. Samples go through the encoder as blocks, then packets, then Ogg pages, which are
 * appended to a string. The folder is registered as a game file root on first use, so the returned
 * paths can be played like the game's own files.
 */
#include "OggFixture.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vorbis/vorbisenc.h>

#include "platform/assets/GameFiles.h"

std::string makeOgg(int64_t frames, int channels, int rate, std::function<float(int64_t, int)> sample) {
    if (!sample)
        sample = [rate](int64_t f, int) { return 0.2f * std::sin(2.0f * 3.14159265f * 440.0f * f / rate); };
    vorbis_info vi;
    vorbis_info_init(&vi);
    vorbis_encode_init_vbr(&vi, channels, rate, 0.1f);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // The serial number only has to differ between streams in one file, and there is just one.
    ogg_stream_init(&os, 1);
    std::string out;
    auto put = [&](ogg_page& page) {
        out.append(reinterpret_cast<char*>(page.header), page.header_len);
        out.append(reinterpret_cast<char*>(page.body), page.body_len);
    };
    ogg_packet header, comments, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &code);
    ogg_page page;
    // Flush forces out pages that are not full, because Vorbis audio has to begin on a fresh page
    // after the three headers.
    while (ogg_stream_flush(&os, &page))
        put(page);
    int64_t done = 0;
    bool eos = false;
    while (!eos) {
        // For 10000 frames the passes take 4096, 4096 and 1808, then n is 0.
        int64_t n = std::min<int64_t>(4096, frames - done);
        if (n > 0) {
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (int64_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buf[c][i] = sample(done + i, c);
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            done += n;
        } else {
            // Writing zero frames tells the encoder that the input is over. It then marks the last
            // packet, whose page ends the outer loop.
            vorbis_analysis_wrote(&vd, 0);
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                // Gives a page only once enough packets have gathered, or at the end of the
                // stream.
                while (ogg_stream_pageout(&os, &page)) {
                    put(page);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
    }
    // Cleared in reverse order of setup, since the block and the encoder state refer to vi.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

std::string writeTempFile(const std::string& name, const std::string& bytes) {
    auto dir = std::filesystem::temp_directory_path() / ("morrik-sound-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Played by path as the game plays its own files.
    static bool trusted = false;
    if (!trusted) GameFiles::addRoot(dir.string());
    trusted = true;
    auto path = (dir / name).string();
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned. An existing file of that name is overwritten.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string writeOgg(const std::string& name, int64_t frames, int channels, int rate) {
    return writeTempFile(name, makeOgg(frames, channels, rate));
}
