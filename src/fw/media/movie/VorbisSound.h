#pragma once
// The movie's Vorbis track: its three header packets, then 16-bit samples.
#include <cstdint>
#include <vector>

#include <vorbis/codec.h>

namespace tvn::movie {

class VorbisSound {
public:
    // OpenAL's formats are mono and stereo; other tracks are not played.
    static constexpr int kMaxChannels = 2;
    // Rates outside this range are damaged headers; the sound queue is
    // sized by the rate.
    static constexpr long kMinRate = 8000;
    static constexpr long kMaxRate = 192000;

    VorbisSound();
    ~VorbisSound();
    VorbisSound(const VorbisSound&) = delete;
    VorbisSound& operator=(const VorbisSound&) = delete;

    // The first packet of a stream: true when it is a Vorbis identification
    // header (then taken).
    bool identify(const ogg_packet& packet);
    // The comment and setup headers, in order: false when broken.
    bool headerIn(const ogg_packet& packet);
    bool headersComplete() const { return headers_ == 3; }

    int channels() const { return info_.channels; }
    long rate() const { return info_.rate; }

    // Makes the synthesis state once the headers are complete.
    bool start();
    // One data packet; its frames are appended to `samples`, channels
    // interleaved. False for a broken packet.
    bool decode(const ogg_packet& packet, std::vector<std::int16_t>& samples);
    // The end of the sound decoded so far.
    double endTime() const { return rate() > 0 ? static_cast<double>(frames_) / rate() : 0.0; }

private:
    vorbis_info info_;
    vorbis_comment comment_;
    vorbis_dsp_state dsp_{};
    vorbis_block block_{};
    int headers_ = 0;
    bool started_ = false;
    std::int64_t frames_ = 0;
};

} // namespace tvn::movie
