#include "fw/media/sound/AlOutput.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "dravel/fw/platform/ThreadName.h"
#include "fw/media/sound/Mixer.h"
#include "fw/media/sound/SoundLog.h"

namespace tvn::sound {
namespace {

// Four buffers of 1024 frames: about 85 ms queued at 48 kHz.
constexpr int kBufferCount = 4;
constexpr int kBufferFrames = 1024;
// The mixer thread looks for finished buffers this often.
constexpr auto kPollInterval = std::chrono::milliseconds(5);
// A render waits this long for the mixer before it gives silence.
constexpr auto kRenderTimeout = std::chrono::milliseconds(2000);

} // namespace

AlOutput::AlOutput(Mixer& mixer, const SoundLog& log) : mixer_(mixer), log_(log) {}

AlOutput::~AlOutput()
{
    close();
}

bool AlOutput::open(int sampleRate, bool loopback)
{
    rate_ = sampleRate;
    loopback_ = loopback;
    if (loopback) {
        const auto openLoopback =
            reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        renderSamples_ = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_FALSE || openLoopback == nullptr ||
            renderSamples_ == nullptr) {
            log_.line("tvn::sound: OpenAL has no loopback device");
            return false;
        }
        device_ = openLoopback(nullptr);
    } else {
        device_ = alcOpenDevice(nullptr);
    }
    if (device_ == nullptr) {
        log_.line("tvn::sound: no output device");
        return false;
    }
    const ALCint loopbackAttributes[] = {
        ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FREQUENCY, sampleRate, 0};
    const ALCint deviceAttributes[] = {ALC_FREQUENCY, sampleRate, 0};
    context_ = alcCreateContext(device_, loopback ? loopbackAttributes : deviceAttributes);
    if (context_ == nullptr || alcMakeContextCurrent(context_) == ALC_FALSE) {
        log_.line("tvn::sound: the output device refused a context at %d Hz", sampleRate);
        close();
        return false;
    }
    alGetError();
    alGenSources(1, &source_);
    buffers_.assign(kBufferCount, 0);
    alGenBuffers(kBufferCount, buffers_.data());
    // The mix is already stereo: the source stays on the listener.
    alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source_, AL_ROLLOFF_FACTOR, 0.0f);
    if (alGetError() != AL_NO_ERROR) {
        log_.line("tvn::sound: the output device refused a streaming source");
        close();
        return false;
    }
    free_ = buffers_;
    mix_.assign(std::size_t(kBufferFrames) * 2, 0.0f);
    pcm_.assign(std::size_t(kBufferFrames) * 2, 0);
    // The first buffers (silence: no sound can exist yet) are queued before
    // the thread starts, so every sound played after open starts in the
    // same buffer.
    refill();
    thread_ = std::thread([this] { run(); });
    return true;
}

void AlOutput::requestStop()
{
    std::lock_guard lock(mutex_);
    stopRequested_ = true;
    wake_.notify_all();
    rendered_.notify_all();
}

bool AlOutput::stopped() const
{
    std::lock_guard lock(mutex_);
    return finished_;
}

void AlOutput::setSuspended(bool suspended)
{
    std::lock_guard lock(mutex_);
    suspended_ = suspended;
    if (source_ == 0) {
        return;
    }
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (suspended && state == AL_PLAYING) {
        alSourcePause(source_);
    } else if (!suspended && state == AL_PAUSED) {
        alSourcePlay(source_);
    } else if (!suspended) {
        // A source that had run dry is started by the mixer thread.
        woken_ = true;
        wake_.notify_all();
    }
}

void AlOutput::run()
{
    dravel::fw::platform::setThreadName("tvn sound mixer");
    std::unique_lock lock(mutex_);
    while (!stopRequested_) {
        if (!suspended_) {
            lock.unlock();
            refill();
            lock.lock();
        }
        wake_.wait_for(lock, kPollInterval, [this] { return stopRequested_ || woken_; });
        woken_ = false;
    }
    finished_ = true;
}

// Mixes a new buffer for each one the source has finished and keeps the
// source playing. A source that ran dry has stopped with every buffer
// processed; it is only started again when it was found stopped before the
// finished buffers were taken off, since playing a stopped source starts
// over at the first buffer still queued.
void AlOutput::refill()
{
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        free_.push_back(buffer);
    }
    int queued = 0;
    while (!free_.empty()) {
        mixer_.mix(mix_.data(), kBufferFrames);
        for (std::size_t i = 0; i < mix_.size(); ++i) {
            pcm_[i] = std::int16_t(std::lround(mix_[i] * 32767.0f));
        }
        const ALuint buffer = free_.back();
        free_.pop_back();
        alBufferData(buffer, AL_FORMAT_STEREO16, pcm_.data(), ALsizei(pcm_.size() * sizeof pcm_[0]), rate_);
        alSourceQueueBuffers(source_, 1, &buffer);
        ++queued;
    }
    std::lock_guard lock(mutex_);
    if (!suspended_ && (state == AL_INITIAL || state == AL_STOPPED)) {
        alSourcePlay(source_);
    }
    if (loopback_) {
        queuedFrames_ += queued * kBufferFrames;
    }
    ++refills_;
    rendered_.notify_all();
}

bool AlOutput::render(float* out, int frames)
{
    if (!loopback_ || device_ == nullptr) {
        std::fill(out, out + std::size_t(std::max(frames, 0)) * 2, 0.0f);
        return false;
    }
    std::unique_lock lock(mutex_);
    auto waitForMixer = [&](auto ready) {
        woken_ = true;
        wake_.notify_all();
        if (rendered_.wait_for(lock, kRenderTimeout, ready) && !stopRequested_) {
            return true;
        }
        log_.line("tvn::sound: the mixer gave no buffer within %lld ms",
                  static_cast<long long>(kRenderTimeout.count()));
        return false;
    };
    while (frames > 0) {
        int chunk = frames;
        if (!suspended_) {
            // One buffer stays queued: a source that reaches the end of its
            // queue stops, and the mixer would have to start it over.
            if (!waitForMixer([this] { return queuedFrames_ > kBufferFrames || stopRequested_; })) {
                std::fill(out, out + std::size_t(frames) * 2, 0.0f);
                return false;
            }
            chunk = std::min(frames, queuedFrames_ - kBufferFrames);
            queuedFrames_ -= chunk;
        }
        lock.unlock();
        // A paused source renders silence and consumes nothing.
        renderSamples_(device_, out, chunk);
        lock.lock();
        out += std::size_t(chunk) * 2;
        frames -= chunk;
    }
    if (suspended_) {
        return true;
    }
    // Returns once a whole refill has run after the last frame, so the
    // caller sees the sounds as the mixer left them after these frames.
    const unsigned from = refills_;
    return waitForMixer([this, from] { return refills_ - from >= 2 || stopRequested_; });
}

void AlOutput::close()
{
    requestStop();
    if (thread_.joinable()) {
        thread_.join();
    }
    if (source_ != 0) {
        alSourceStop(source_);
        alSourcei(source_, AL_BUFFER, 0);
        alDeleteSources(1, &source_);
        source_ = 0;
    }
    if (!buffers_.empty()) {
        alDeleteBuffers(ALsizei(buffers_.size()), buffers_.data());
        buffers_.clear();
    }
    if (context_ != nullptr) {
        if (alcGetCurrentContext() == context_) {
            alcMakeContextCurrent(nullptr);
        }
        alcDestroyContext(context_);
        context_ = nullptr;
    }
    if (device_ != nullptr) {
        alcCloseDevice(device_);
        device_ = nullptr;
    }
}

} // namespace tvn::sound
