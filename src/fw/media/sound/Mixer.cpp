/*
 * Sums the playing voices into one stereo buffer per call. Added voices wait in a locked list
 * until the next mix() takes them over through admit(), which also applies the channel limit.
 * mix() then moves the ducking level, hands each voice its category's settings, drops the voices
 * that ended and clips the sum. Setters only store values, which take effect when a later buffer
 * reads them.
 */
#include "fw/media/sound/Mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "fw/media/sound/SoundLog.h"
#include "fw/media/sound/Voice.h"

namespace tvn::sound {
namespace {

// Ducking moves between full volume and its rate within this time.
constexpr float kDuckSeconds = 0.2f;
// The master is a gain: the game runs it at 2, where a sound at its default
// volume of 0.5 plays at full level, so that is where it starts.
constexpr float kDefaultMasterVolume = 2.0f;
constexpr float kMaxMasterVolume = 2.0f;
constexpr float kMinCategorySpeed = 0.25f;
constexpr float kMaxCategorySpeed = 4.0f;

// NaN and infinity become silence, because std::clamp would let a NaN through into the mix.
float unitVolume(float volume)
{
    return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

} // namespace

Mixer::Mixer(const SoundLog& log, int channels) : log_(log), channels_(channels), masterVolume_(kDefaultMasterVolume)
{
    // A default-made atomic float holds 0, which would mute every category and stop its speed at
    // 0.
    for (auto& volume : categoryVolumes_) {
        volume = 1.0f;
    }
    for (auto& speed : categorySpeeds_) {
        speed = 1.0f;
    }
}

Mixer::~Mixer() = default;

void Mixer::setOpen(bool open)
{
    // The lock add() takes: once this has closed the mixer, no later add can slip a voice in.
    // Voices already listed are left alone; endAll() ends those.
    std::lock_guard lock(listMutex_);
    open_ = open;
}

void Mixer::add(std::shared_ptr<Voice> voice)
{
    std::lock_guard lock(listMutex_);
    if (!open_) {
        voice->end();
        return;
    }
    pending_.push_back(std::move(voice));
}

// Only marks the voices. They stay listed until a later mix() drops them, and the waiting ones are
// marked too so that they never start.
void Mixer::endAll()
{
    std::lock_guard lock(listMutex_);
    for (const auto& voice : pending_) {
        voice->end();
    }
    for (const auto& voice : voices_) {
        voice->end();
    }
}

void Mixer::setCategoryVolume(SoundCategory category, float volume)
{
    if (category >= 0 && category < kSoundCategoryCount) {
        categoryVolumes_[std::size_t(category)] = unitVolume(volume);
    }
}

float Mixer::categoryVolume(SoundCategory category) const
{
    // An unknown category gets volume 0, so its voices run silently, while categorySpeed falls
    // back to normal speed.
    return category >= 0 && category < kSoundCategoryCount ? categoryVolumes_[std::size_t(category)].load() : 0.0f;
}

void Mixer::setMasterVolume(float volume)
{
    masterVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, kMaxMasterVolume) : 0.0f;
}

void Mixer::setCategorySpeed(SoundCategory category, float speed)
{
    if (category >= 0 && category < kSoundCategoryCount) {
        categorySpeeds_[std::size_t(category)] =
            std::isfinite(speed) ? std::clamp(speed, kMinCategorySpeed, kMaxCategorySpeed) : 1.0f;
    }
}

float Mixer::categorySpeed(SoundCategory category) const
{
    return category >= 0 && category < kSoundCategoryCount ? categorySpeeds_[std::size_t(category)].load() : 1.0f;
}

void Mixer::setDucking(bool on, float rate)
{
    // The rate is stored before the switch, so a mix that sees ducking turned on also sees its
    // rate.
    duckRate_ = unitVolume(rate);
    ducking_ = on;
}

// Takes the new voices in; past the channel limit the lowest layer gives
// way, the oldest first among equals.
void Mixer::admit()
{
    std::lock_guard lock(listMutex_);
    for (auto& voice : pending_) {
        voices_.push_back(std::move(voice));
    }
    pending_.clear();
    // Halving one channel would give 0, so at least one voice may always play.
    const int limit = std::max(1, halfChannels_ ? channels_ / 2 : channels_);
    // Paused voices count as active and take up a channel; voices already ended but not yet
    // removed do not.
    int active = int(std::count_if(voices_.begin(), voices_.end(), [](const auto& v) { return v->isActive(); }));
    while (active > limit) {
        Voice* victim = nullptr;
        for (const auto& voice : voices_) {
            // The strict comparison keeps the first match, the oldest: with layers 2, 1, 1 and a
            // limit of 2, the second voice goes. A newcomer on the lowest layer can itself be the
            // one ended.
            if (voice->isActive() && (victim == nullptr || voice->layer() < victim->layer())) {
                victim = voice.get();
            }
        }
        victim->end();
        --active;
    }
}

void Mixer::mix(float* out, int frames)
{
    std::fill(out, out + std::size_t(frames) * 2, 0.0f);
    admit();

    // audible() needs a started voice, so a new one begins to duck the others one buffer after its
    // first.
    const bool voiceHeard = std::any_of(voices_.begin(), voices_.end(), [](const auto& voice) {
        return voice->category() == kVoiceCategory && voice->audible();
    });
    const float duckTarget = ducking_ && voiceHeard ? duckRate_.load() : 1.0f;
    // The step is sized for the whole range from 1 to 0: 1024 frames at 48000 Hz move it by 1024 /
    // 9600, about 0.107, and a duck to 0.5 takes only 0.1 s.
    const float duckStep = float(frames) / (kDuckSeconds * float(rate_));
    duck_ = duck_ < duckTarget ? std::min(duckTarget, duck_ + duckStep) : std::max(duckTarget, duck_ - duckStep);

    Voice::MixContext context;
    context.rate = rate_;
    context.log = &log_;
    context.playCallback = playCallback_;
    context.masterVolume = masterVolume_;
    bool anyEnded = false;
    for (const auto& voice : voices_) {
        context.categoryVolume = categoryVolume(voice->category());
        context.categorySpeed = categorySpeed(voice->category());
        context.duck = voice->ducked() && voice->category() != kVoiceCategory ? duck_ : 1.0f;
        if (!voice->mix(out, frames, context)) {
            anyEnded = true;
        }
    }
    if (anyEnded) {
        // Reading voices_ on this thread needs no lock, but changing it does, because forEachVoice
        // and endAll walk it from other threads.
        std::lock_guard lock(listMutex_);
        std::erase_if(voices_, [](const auto& voice) { return !voice->isActive(); });
    }
    // Voices add up without limit, so the sum is clipped to full scale only after the last one.
    for (std::size_t i = 0; i < std::size_t(frames) * 2; ++i) {
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
}

} // namespace tvn::sound
