/*
 * Turns the packets of one Vorbis stream into 16-bit samples. identify takes the first header,
 * headerIn the next two, start then builds the synthesis state and decode works only after that;
 * headers_ and started_ keep this order, so a call out of turn returns false. decode counts its
 * frames in frames_, which endTime is derived from.
 */
#include "fw/media/movie/VorbisSound.h"

#include <algorithm>
#include <cmath>

namespace tvn::movie {

VorbisSound::VorbisSound()
{
    vorbis_info_init(&info_);
    vorbis_comment_init(&comment_);
}

VorbisSound::~VorbisSound()
{
    // The synthesis state exists only after a successful start. It refers to info_, so it is
    // cleared first.
    if (started_) {
        vorbis_block_clear(&block_);
        vorbis_dsp_clear(&dsp_);
    }
    vorbis_comment_clear(&comment_);
    vorbis_info_clear(&info_);
}

bool VorbisSound::identify(const ogg_packet& packet)
{
    // The codec takes non-const packets but does not change them.
    auto* p = const_cast<ogg_packet*>(&packet);
    if (headers_ != 0 || vorbis_synthesis_idheader(p) != 1 || vorbis_synthesis_headerin(&info_, &comment_, p) != 0) {
        return false;
    }
    headers_ = 1;
    return true;
}

bool VorbisSound::headerIn(const ogg_packet& packet)
{
    if (headers_ == 0 || headersComplete() ||
        vorbis_synthesis_headerin(&info_, &comment_, const_cast<ogg_packet*>(&packet)) != 0) {
        return false;
    }
    ++headers_;
    return true;
}

bool VorbisSound::start()
{
    if (!headersComplete() || started_ || vorbis_synthesis_init(&dsp_, &info_) != 0) {
        return false;
    }
    if (vorbis_block_init(&dsp_, &block_) != 0) {
        // started_ is still false, so the destructor would not release dsp_.
        vorbis_dsp_clear(&dsp_);
        return false;
    }
    started_ = true;
    return true;
}

bool VorbisSound::decode(const ogg_packet& packet, std::vector<std::int16_t>& samples)
{
    if (!started_ || vorbis_synthesis(&block_, const_cast<ogg_packet*>(&packet)) != 0 ||
        vorbis_synthesis_blockin(&dsp_, &block_) != 0) {
        return false;
    }
    float** pcm = nullptr;
    int frames = 0;
    // May give no frames at all: the first data packet only primes the overlap with the next one,
    // and still counts as decoded.
    while ((frames = vorbis_synthesis_pcmout(&dsp_, &pcm)) > 0) {
        const std::size_t start = samples.size();
        samples.resize(start + static_cast<std::size_t>(frames) * info_.channels);
        std::int16_t* out = samples.data() + start;
        for (int frame = 0; frame < frames; ++frame) {
            for (int channel = 0; channel < info_.channels; ++channel) {
                // A damaged packet may give any value, NaN included.
                const float sample = pcm[channel][frame];
                const float value = std::isnan(sample) ? 0.0f : std::clamp(sample, -1.0f, 1.0f);
                *out++ = static_cast<std::int16_t>(std::lrint(value * 32767.0f));
            }
        }
        // Marks the frames as consumed; without this pcmout would offer them again and the loop
        // would not end.
        vorbis_synthesis_read(&dsp_, frames);
        frames_ += frames;
    }
    return true;
}

} // namespace tvn::movie
