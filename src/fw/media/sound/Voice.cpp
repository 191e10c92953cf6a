/*
 * Plays one sound into the mixer's buffers. Callers leave their wishes in fields under a mutex;
 * each mix() copies them out, turns changes into ramps, resamples decoded frames to the output
 * rate and adds them at a gain that slides from the previous buffer's. The first buffer that is
 * not held opens the stream through start(). Whichever way the playback ends, ended_ is what the
 * mixer goes by, and finish() frees the stream on its thread.
 */
#include "fw/media/sound/Voice.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "fw/media/sound/FcdStream.h"
#include "fw/media/sound/SoundLog.h"

namespace tvn::sound {
namespace {

constexpr float kMinSpeed = 0.25f;
constexpr float kMaxSpeed = 4.0f;
// Source frames decoded per refill of the resampler.
constexpr int kSourceChunk = 1024;

float clampSpeed(float speed)
{
    return std::isfinite(speed) ? std::clamp(speed, kMinSpeed, kMaxSpeed) : 1.0f;
}

float clampVolume(float volume)
{
    return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

float fadeSeconds(float fade)
{
    return std::isfinite(fade) && fade > 0.0f ? fade : 0.0f;
}

} // namespace

// Starts from the current value, so a fade redirected halfway goes on from the level it has
// reached. Zero frames means a jump.
void Voice::Ramp::moveTo(float to, double frames)
{
    target = to;
    framesLeft = frames;
    if (frames <= 0.0) {
        value = to;
        framesLeft = 0.0;
    }
}

void Voice::Ramp::advance(int frames)
{
    if (framesLeft <= frames) {
        value = target;
        framesLeft = 0.0;
        return;
    }
    // Covers this buffer's share of the distance left, which keeps the slope constant: from 1 to 0
    // over 9600 frames, 1024 frames give 0.893, then 0.787.
    value += float((target - value) * frames / framesLeft);
    framesLeft -= frames;
}

Voice::Voice(Setup setup)
    : setup_(std::move(setup)),
      volumeTarget_(clampVolume(setup_.volume)),
      speed_(clampSpeed(setup_.speed)),
      layer_(setup_.layer),
      paused_(setup_.paused)
{
    // Zero-length ramps put the starting volume and pause state in place, and pauseSeen_ matches
    // them, so the first mix() sees no change to fade.
    volume_.moveTo(volumeTarget_, 0.0);
    pause_.moveTo(paused_ ? 0.0f : 1.0f, 0.0);
    pauseSeen_ = paused_;
}

// Defined here because the unique_ptr needs the complete FcdStream to delete it.
Voice::~Voice() = default;

void Voice::stop(float fade)
{
    fade = fadeSeconds(fade);
    if (fade == 0.0f) {
        // An immediate stop skips the request record; the atomic flag makes isActive() false at
        // once.
        ended_ = true;
        return;
    }
    std::lock_guard lock(mutex_);
    stopRequested_ = true;
    stopFade_ = fade;
}

void Voice::setVolume(float volume, float fade)
{
    std::lock_guard lock(mutex_);
    volumeTarget_ = clampVolume(volume);
    volumeFade_ = fadeSeconds(fade);
    // A counter rather than a flag: several calls between two buffers merge into the latest one,
    // and repeating the same volume still counts as a new request.
    ++volumeRequest_;
}

void Voice::setLayer(std::int32_t layer)
{
    std::lock_guard lock(mutex_);
    layer_ = layer;
}

void Voice::setSpeed(float speed)
{
    std::lock_guard lock(mutex_);
    speed_ = clampSpeed(speed);
}

void Voice::setPaused(bool paused, bool fade)
{
    std::lock_guard lock(mutex_);
    paused_ = paused;
    pauseFade_ = fade;
}

bool Voice::isPaused() const
{
    std::lock_guard lock(mutex_);
    return paused_;
}

std::int32_t Voice::layer() const
{
    std::lock_guard lock(mutex_);
    return layer_;
}

bool Voice::audible() const
{
    return started_ && !ended_ && !isPaused();
}

const char* Voice::name() const
{
    return setup_.id.name.empty() ? "(unnamed)" : setup_.id.name.c_str();
}

bool Voice::start(const MixContext& context)
{
    std::shared_ptr<ISoundResourceProvider> provider;
    // The first provider that reports a size is used; if its stream then fails to open, the others
    // are not tried.
    for (const auto& candidate : setup_.providers) {
        if (candidate != nullptr && candidate->getSize(setup_.id) >= 0) {
            provider = candidate;
            break;
        }
    }
    if (provider == nullptr) {
        context.log->line("tvn::sound: %s: no provider has it", name());
        return false;
    }
    stream_ = std::make_unique<FcdStream>(std::move(provider), setup_.id);
    const SoundPlayInfo& info = setup_.info;
    bool ready = stream_->open();
    if (ready && info.startTime > 0.0f) {
        // Seconds become source frames: 1.5 s at 44100 Hz seeks to frame 66150.
        ready = stream_->seek(std::llround(double(info.startTime) * stream_->sampleRate()));
    }
    if (!ready) {
        context.log->line("tvn::sound: %s: %s", name(), stream_->error());
        return false;
    }
    sourceRate_ = stream_->sampleRate();
    totalTime_ = float(double(stream_->totalFrames()) / sourceRate_);
    // The loop and repeat flags force looping, while kPlayFileLoop leaves the choice to the file.
    loops_ =
        (info.flags & (kPlayLoop | kPlayRepeat)) != 0 || ((info.flags & kPlayFileLoop) != 0 && stream_->fileLoops());
    trackFrame_ = double(stream_->position());
    source_.assign(std::size_t(kSourceChunk + 1) * 2, 0.0f);
    // Drops to 0 first so the second ramp rises from silence; with no fade-in that ramp jumps
    // straight to 1.
    fader_.moveTo(0.0f, 0.0);
    fader_.moveTo(1.0f, double(fadeSeconds(info.fadeIn)) * context.rate);
    if (context.playCallback != nullptr) {
        // Runs on the mixer thread. The volume passed leaves out the master gain, the ducking and
        // the fades.
        context.playCallback(setup_.serial, setup_.id, setup_.category, loops_, volume_.value * context.categoryVolume,
                             info.fadeIn, info.fadeOut, info.startTime);
    }
    return true;
}

bool Voice::mix(float* mix, int frames, const MixContext& context)
{
    // Ended from another thread: the stream is freed here because only the mixer thread may touch
    // it.
    if (ended_) {
        finish();
        return false;
    }
    float speed;
    bool paused;
    bool pauseFade;
    {
        // Held just long enough to copy the requests, so a caller never waits for decoding.
        std::lock_guard lock(mutex_);
        if (volumeRequest_ != volumeSeen_) {
            volumeSeen_ = volumeRequest_;
            volume_.moveTo(volumeTarget_, double(volumeFade_) * context.rate);
        }
        // Only the first faded stop starts the ramp, from wherever the fader stands; later ones do
        // not restart it.
        if (stopRequested_ && !stopping_) {
            stopping_ = true;
            fader_.moveTo(0.0f, double(stopFade_) * context.rate);
        }
        speed = speed_;
        paused = paused_;
        pauseFade = pauseFade_;
    }
    if (paused != pauseSeen_) {
        pauseSeen_ = paused;
        pause_.moveTo(paused ? 0.0f : 1.0f, pauseFade ? double(kPauseFadeSeconds) * context.rate : 0.0);
    }
    // With a fade, mixing goes on until the ramp has reached 0; only then is the sound held, with
    // its position and other ramps standing still.
    if (paused && pause_.value == 0.0f) {
        // A held sound has nothing to fade out; resuming rises from silence
        // instead of jumping back in.
        if (stopping_) {
            finish();
            return false;
        }
        lastGain_ = 0.0f;
        return true;
    }
    if (!started_) {
        // Stopped before it was ever heard: there is nothing to fade.
        if (stopping_ || !start(context)) {
            finish();
            return false;
        }
        started_ = true;
    }
    scratch_.resize(std::size_t(frames) * 2);
    // 44100 Hz into 48000 Hz at normal speed gives 0.91875 source frames per output frame. The
    // product of both speeds is clamped again, so 4 times 4 still plays at 4.
    const double step = double(sourceRate_) / context.rate * clampSpeed(speed * context.categorySpeed);
    const int produced = resample(scratch_.data(), frames, step);
    // Bad data drops the whole buffer: nothing has been added to `mix` yet.
    if (produced < 0) {
        context.log->line("tvn::sound: %s: %s", name(), stream_->error());
        finish();
        return false;
    }
    // Moved to the end of the buffer before the gain is worked out, because gainEnd is the level
    // its last frame should have.
    volume_.advance(frames);
    fader_.advance(frames);
    pause_.advance(frames);
    // Held at 1 before the fades: a master of 2 and a volume of 0.8 make 1.6, cut to 1, so a fade
    // is heard from its first step.
    const float level = std::min(1.0f, context.masterVolume * context.categoryVolume * volume_.value);
    const float gainEnd = level * fader_.value * pause_.value * context.duck * endFade();
    // One linear ramp per buffer from the last gain carries every change
    // (volumes, fades, ducking) without clicks.
    const float gainStep = (gainEnd - lastGain_) / float(frames);
    for (int i = 0; i < produced; ++i) {
        // i + 1 makes the last frame land on gainEnd, where the next buffer carries on.
        const float gain = lastGain_ + gainStep * float(i + 1);
        mix[2 * i] += scratch_[std::size_t(2 * i)] * gain;
        mix[2 * i + 1] += scratch_[std::size_t(2 * i + 1)] * gain;
    }
    lastGain_ = gainEnd;
    playingTime_ = float(trackFrame_ / sourceRate_);
    // A short buffer means the source ran out; its frames have already been added above.
    if (produced < frames || (stopping_ && fader_.framesLeft == 0.0)) {
        finish();
        return false;
    }
    return true;
}

// Linear interpolation between source frames; `step` source frames per
// output frame carries both the rate conversion and the speed.
int Voice::resample(float* out, int frames, double step)
{
    const double loopLength = double(stream_->loopEnd() - stream_->loopStart());
    for (int i = 0; i < frames; ++i) {
        auto index = std::size_t(position_);
        // Interpolation needs the frame after `index` as well. At high speed the position can lie
        // beyond the buffered frames, hence a loop and a fresh index after each refill.
        while (index + 1 >= sourceFrames_) {
            const int added = refill();
            if (added <= 0) {
                return added < 0 ? -1 : i;
            }
            index = std::size_t(position_);
        }
        const auto t = float(position_ - double(index));
        const float* a = &source_[index * 2];
        out[2 * i] = a[0] + (a[2] - a[0]) * t;
        out[2 * i + 1] = a[1] + (a[3] - a[1]) * t;
        // position_ walks the small buffer and trackFrame_ the sound. The decoder runs ahead by up
        // to a chunk, so its own position would not tell what is being heard.
        position_ += step;
        trackFrame_ += step;
        if (loops_ && loopLength > 0.0 && trackFrame_ >= double(stream_->loopEnd())) {
            // Subtracting the length keeps the fraction: with a loop from 1000 to 5000, 5000.5
            // becomes 1000.5.
            trackFrame_ -= loopLength;
        }
    }
    return frames;
}

// Keeps the last frame (the next interpolation starts from it) and decodes
// the next chunk behind it. The frames added, 0 at the end, -1 on bad data.
int Voice::refill()
{
    std::size_t kept = 0;
    if (sourceFrames_ > 0) {
        source_[0] = source_[(sourceFrames_ - 1) * 2];
        source_[1] = source_[(sourceFrames_ - 1) * 2 + 1];
        // The kept frame becomes frame 0, so the position shifts with it: of 1024 frames, 1023.4
        // turns into 0.4.
        position_ -= double(sourceFrames_ - 1);
        kept = 1;
    }
    sourceFrames_ = kept;
    // The kept frame plus a full chunk is exactly what source_ was sized for.
    const int added = stream_->read(&source_[kept * 2], kSourceChunk, loops_);
    if (added > 0) {
        sourceFrames_ += std::size_t(added);
    }
    return added;
}

// A sound that does not loop falls to silence over its last fadeOut seconds.
float Voice::endFade() const
{
    const float fadeOut = fadeSeconds(setup_.info.fadeOut);
    if (loops_ || fadeOut == 0.0f) {
        return 1.0f;
    }
    const double left = double(stream_->totalFrames()) - trackFrame_;
    // Measured in source frames: with a 2 s fade at 44100 Hz, 44100 frames left give 0.5. At
    // double speed the fade therefore passes in half the time.
    return float(std::clamp(left / (double(fadeOut) * sourceRate_), 0.0, 1.0));
}

// Can run again on an ended voice without harm. playingTime_ and totalTime_ keep their last values
// for the caller.
void Voice::finish()
{
    ended_ = true;
    stream_.reset();
}

} // namespace tvn::sound
