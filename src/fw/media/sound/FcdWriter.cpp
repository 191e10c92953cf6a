/*
 * Builds sound data in memory, from raw samples to a finished container. Interleaved float frames
 * go to libvorbisenc in chunks, the encoder's packets are gathered into Ogg pages, and the pages
 * are appended to one byte vector, which makeFcd then puts behind a fixed-size header. makeTone
 * supplies test input in the same interleaved layout. The functions share no state, so each call
 * stands alone.
 */
#include "fw/media/sound/FcdWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tvn::sound {
namespace {

// A fixed stream serial number keeps the written files the same run to run.
constexpr int kStreamSerial = 0x46434431;
constexpr int kChunkFrames = 1024;

void appendPage(std::vector<std::uint8_t>& out, const ogg_page& page)
{
    // An ogg_page only points into the stream's own buffers, which the next libogg call may reuse,
    // so the bytes are copied out at once.
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

} // namespace

std::vector<float> makeTone(double frequency, double seconds, int rate, int channels, float amplitude)
{
    // Rounding keeps a product that lands just under a whole number from losing a frame.
    const auto frames = std::size_t(std::llround(seconds * rate));
    std::vector<float> samples(frames * std::size_t(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        const auto value = float(amplitude * std::sin(2.0 * std::numbers::pi * frequency * double(i) / rate));
        // Frame i starts at i * channels: with two channels, frame 3 fills samples 6 and 7.
        std::fill_n(samples.begin() + std::ptrdiff_t(i * std::size_t(channels)), channels, value);
    }
    return samples;
}

std::vector<std::uint8_t> encodeOggVorbis(std::span<const float> frames, int channels, int rate, float quality)
{
    std::vector<std::uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    // The channel test also protects the division by channels further down. The info struct is
    // already initialised here, so it is cleared on this path too.
    if (channels < 1 || vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, kStreamSerial);

    ogg_packet packets[3];
    vorbis_analysis_headerout(&dsp, &comment, &packets[0], &packets[1], &packets[2]);
    for (ogg_packet& packet : packets) {
        ogg_stream_packetin(&stream, &packet);
    }
    ogg_page page;
    // The headers stand on pages of their own, as decoders expect.
    while (ogg_stream_flush(&stream, &page) != 0) {
        appendPage(out, page);
    }

    // Must run after every vorbis_analysis_wrote: it takes each block that is ready through
    // analysis and bitrate management, and writes only the pages that have filled up.
    auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    appendPage(out, page);
                }
            }
        }
    };
    // Counts whole frames only: 7 samples in stereo give 3 frames, and the odd sample is left out.
    const std::size_t total = frames.size() / std::size_t(channels);
    for (std::size_t at = 0; at < total; at += kChunkFrames) {
        // The last chunk may be short: 2500 frames go in as 1024, 1024 and 452.
        const int count = int(std::min<std::size_t>(kChunkFrames, total - at));
        float** buffer = vorbis_analysis_buffer(&dsp, count);
        for (int i = 0; i < count; ++i) {
            for (int c = 0; c < channels; ++c) {
                // libvorbis wants one array per channel, so the interleaved samples are split
                // here.
                buffer[c][i] = frames[(at + std::size_t(i)) * std::size_t(channels) + std::size_t(c)];
            }
        }
        vorbis_analysis_wrote(&dsp, count);
        drain();
    }
    // Zero frames tells the encoder the stream is over; without it the last samples and the
    // end-of-stream mark would not come out.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    // Pageout holds back a page that is not full, so the rest has to be flushed.
    while (ogg_stream_flush(&stream, &page) != 0) {
        appendPage(out, page);
    }

    // Torn down in reverse order of setup, since the block refers to the dsp state and that to the
    // info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// The header is written as given; nothing here compares its fields with the Ogg data.
std::vector<std::uint8_t> makeFcd(const FcdHeader& header, std::span<const std::uint8_t> ogg)
{
    std::uint8_t head[kFcdHeaderSize];
    writeFcdHeader(header, head);
    std::vector<std::uint8_t> out(kFcdHeaderSize + ogg.size());
    std::copy(std::begin(head), std::end(head), out.begin());
    std::copy(ogg.begin(), ogg.end(), out.begin() + std::ptrdiff_t(kFcdHeaderSize));
    return out;
}

} // namespace tvn::sound
