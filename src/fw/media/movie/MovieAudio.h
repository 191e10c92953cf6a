#pragma once
// A movie's sound output: one OpenAL source of its own in the context the
// sound library keeps current, fed from the decode thread's sound queue.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <AL/al.h>
#include <AL/alc.h>

namespace tvn::movie {

class MovieDecoder;

class MovieAudio {
public:
    // Buffers queued on the source, each holding a tenth of a second.
    static constexpr int kBufferCount = 8;
    static constexpr long kBuffersPerSecond = 10;

    // True while the sound library keeps an OpenAL context current.
    static bool available() { return alcGetCurrentContext() != nullptr; }
    // Null when no OpenAL context is current or the source cannot be made.
    static std::unique_ptr<MovieAudio> create(int channels, long rate);
    // Frees the source while its context is still the current one.
    ~MovieAudio();
    MovieAudio(const MovieAudio&) = delete;
    MovieAudio& operator=(const MovieAudio&) = delete;

    // Main thread, each update: refills the buffers the source has played,
    // applies `gain`, and plays or pauses with the movie's clock. Without
    // its context the decoded sound is dropped.
    void update(MovieDecoder& decoder, bool playing, float gain);

private:
    MovieAudio(ALCcontext* context, int channels, long rate) : context_(context), channels_(channels), rate_(rate) {}

    ALCcontext* context_;
    int channels_;
    long rate_;
    ALuint source_ = 0;
    std::vector<ALuint> buffers_;
    std::vector<ALuint> free_;
    std::vector<std::int16_t> scratch_;
};

} // namespace tvn::movie
