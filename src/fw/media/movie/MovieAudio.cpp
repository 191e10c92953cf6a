#include "fw/media/movie/MovieAudio.h"

#include "fw/media/movie/MovieDecoder.h"

namespace tvn::movie {

std::unique_ptr<MovieAudio> MovieAudio::create(int channels, long rate)
{
    ALCcontext* context = alcGetCurrentContext();
    if (context == nullptr || channels < 1 || channels > 2 || rate <= 0) {
        return nullptr;
    }
    std::unique_ptr<MovieAudio> audio(new MovieAudio(context, channels, rate));
    alGetError();
    alGenSources(1, &audio->source_);
    if (alGetError() != AL_NO_ERROR) {
        audio->source_ = 0;
        return nullptr;
    }
    audio->buffers_.resize(kBufferCount);
    alGenBuffers(kBufferCount, audio->buffers_.data());
    if (alGetError() != AL_NO_ERROR) {
        audio->buffers_.clear();
        return nullptr;
    }
    audio->free_ = audio->buffers_;
    // The movie's sound is not placed in space.
    alSourcei(audio->source_, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(audio->source_, AL_POSITION, 0.0f, 0.0f, 0.0f);
    return audio;
}

MovieAudio::~MovieAudio()
{
    // Names belong to their context; once the sound library has replaced or
    // destroyed it there is nothing here left to free.
    if (alcGetCurrentContext() != context_) {
        return;
    }
    if (source_ != 0) {
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
        alDeleteSources(1, &source_);
    }
    if (!buffers_.empty()) {
        alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
    }
}

void MovieAudio::update(MovieDecoder& decoder, bool playing, float gain)
{
    if (alcGetCurrentContext() != context_) {
        // The sound library has let go of the context: the sound is dropped,
        // so the decoder never waits for an output that is gone.
        while (decoder.takeSound(scratch_, static_cast<std::size_t>(rate_)) > 0) {
        }
        return;
    }
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        free_.push_back(buffer);
    }
    const ALenum format = channels_ == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    const auto framesPerBuffer = static_cast<std::size_t>(rate_ / kBuffersPerSecond + 1);
    while (!free_.empty()) {
        const std::size_t frames = decoder.takeSound(scratch_, framesPerBuffer);
        if (frames == 0) {
            break;
        }
        const ALuint buffer = free_.back();
        alBufferData(buffer, format, scratch_.data(), static_cast<ALsizei>(scratch_.size() * sizeof(std::int16_t)),
                     static_cast<ALsizei>(rate_));
        alSourceQueueBuffers(source_, 1, &buffer);
        free_.pop_back();
    }
    alSourcef(source_, AL_GAIN, gain);
    ALint state = AL_INITIAL;
    ALint queued = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
    // A source that ran dry has stopped; it starts again with new buffers.
    if (playing && state != AL_PLAYING && queued > 0) {
        alSourcePlay(source_);
    } else if (!playing && state == AL_PLAYING) {
        alSourcePause(source_);
    }
}

} // namespace tvn::movie
