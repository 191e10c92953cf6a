// The effect operations of a layer that the stage and story tags call:
// haze, prick, dash, TV-off, heart tone and the colour matrix.
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayer_local.h"
#include "game/app/krkrz/base/KagClock.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace mirel::app::krkrz {
namespace {

// One full turn in radians, from which the haze speed is worked out.
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// The screen height the band limits and the wavelength are measured in.
constexpr float kVirtualHeight = 600.0f;
constexpr std::int32_t kDefaultDashTime = 100;
constexpr std::int32_t kDefaultTVOffTime = 1000;

// The fallback applies only when the attribute is absent. Text that does not start with a number
// reads as 0, and trailing text is ignored: "12px" gives 12.
double readNumber(const KAGAttributeMap& attributes, const char* key, double fallback)
{
    const char* value = findAttribute(attributes, key);
    return value ? std::strtod(value, nullptr) : fallback;
}

// Reads decimal digits only, so "1.9" gives 1 and "0x10" gives 0. As above, the fallback is for an
// absent attribute, not for unreadable text.
std::int32_t readInteger(const KAGAttributeMap& attributes, const char* key, std::int32_t fallback)
{
    const char* value = findAttribute(attributes, key);
    return value ? static_cast<std::int32_t>(std::strtol(value, nullptr, 10)) : fallback;
}

// A divisor from the script: 0 would make the motion infinite, so it counts
// as the attribute's default.
double readDivisor(const KAGAttributeMap& attributes, const char* key, double fallback)
{
    // Unreadable text also arrives here as 0 and so takes the fallback.
    const double value = readNumber(attributes, key, fallback);
    return value == 0.0 ? fallback : value;
}

} // namespace

// Reads the values in threes, as factor, phase and amplitude, and returns the number of waves
// filled in. An incomplete last group is dropped, so seven values give two waves, and waves beyond
// `kMaxHazeWaves` are ignored.
std::int32_t parseHazeWaves(std::string_view text, HazeWaveList& waves)
{
    std::vector<std::string> values;
    splitByAnyOf(text, "() \t\n\r,", values);
    const auto count = static_cast<std::int32_t>(std::min<std::size_t>(values.size() / 3, kMaxHazeWaves));
    // Cleared in full, so no wave of an earlier haze remains past the new count.
    waves = {};
    for (std::int32_t i = 0; i < count; ++i) {
        HazeWave& wave = waves[static_cast<std::size_t>(i)];
        const std::size_t at = static_cast<std::size_t>(i) * 3;
        wave.factor = std::strtof(values[at].c_str(), nullptr);
        wave.phase = std::strtof(values[at + 1].c_str(), nullptr);
        wave.amplitude = std::strtof(values[at + 2].c_str(), nullptr);
    }
    return count;
}

// Starts a haze from a tag's attributes. Every setting is written anew, so nothing of an earlier
// haze carries over except a buffer already captured. The hold time comes from the caller, not
// from the attributes.
void KAGLayer::setupWaves(std::int32_t holdTime, const KAGAttributeMap& attributes, bool capture, std::int32_t variant,
                          bool useSaved)
{
    if (const char* waves = findAttribute(attributes, "waves")) {
        local_->hazewavecount_ = parseHazeWaves(waves, local_->hazewaves_);
    } else {
        // Without "waves" a single wave of factor 1, phase 0 and amplitude 10 is used, while a
        // missing "lwaves" means no such waves at all.
        local_->hazewaves_ = {};
        local_->hazewaves_[0] = {1.0f, 0.0f, 10.0f};
        local_->hazewavecount_ = 1;
    }
    if (const char* lwaves = findAttribute(attributes, "lwaves")) {
        local_->hazelwavecount_ = parseHazeWaves(lwaves, local_->hazelwaves_);
    } else {
        local_->hazelwaves_ = {};
        local_->hazelwavecount_ = 0;
    }
    // An absent limit is -1 and stays negative after the division by the screen height below, so
    // it remains distinct from a limit of 0.
    local_->hazeupper_ = static_cast<float>(readNumber(attributes, "upper", -1.0));
    local_->hazecenter_ = static_cast<float>(readNumber(attributes, "center", -1.0));
    local_->hazelower_ = static_cast<float>(readNumber(attributes, "lower", -1.0));
    local_->hazeupperpow_ = static_cast<float>(readNumber(attributes, "upperpow", 1.0));
    local_->hazecenterpow_ = static_cast<float>(readNumber(attributes, "centerpow", 1.0));
    local_->hazelowerpow_ = static_cast<float>(readNumber(attributes, "lowerpow", 1.0));
    // "speed" is the clock time of one full turn: the default 4096 gives about 0.00153 radians per
    // clock unit, and a larger value moves more slowly.
    local_->hazespeed_ = static_cast<float>(kTwoPi / readDivisor(attributes, "speed", 4096.0));
    local_->hazecycle_ = static_cast<float>(4096.0 / readDivisor(attributes, "cycle", 600.0));
    local_->hazeintime_ = readInteger(attributes, "intime", 800);

    // Variant 1 doubles the speed and shortens the wave fivefold, variant 2 shortens it two and a
    // half times; other variants keep the script's values.
    if (variant == 1) {
        local_->hazespeed_ *= 2.0f;
        local_->hazecycle_ *= 5.0f;
    } else if (variant == 2) {
        local_->hazecycle_ *= 2.5f;
    }

    local_->hazeholdtime_ = holdTime;
    // Together with the division above this gives 4096 * 600 / cycle. The default cycle of 600
    // ends at 4096, or at 20480 in variant 1 and 10240 in variant 2.
    local_->hazecycle_ *= kVirtualHeight;
    local_->hazeupper_ /= kVirtualHeight;
    local_->hazecenter_ /= kVirtualHeight;
    local_->hazelower_ /= kVirtualHeight;
    local_->hazelevel_ = 0.0f;

    local_->hazecapture_ = capture;
    if (capture && !back_ && !local_->hazebuffer_) {
        local_->hazebuffer_ = Renderer::captureCurrentBuffer();
    }
    // State 1 with level 0 is the beginning of the rise; `copyStateFrom` treats a higher state or
    // a level other than 0 as a haze that must fade out.
    local_->hazestate_ = 1;
    local_->hazetype_ = variant;
    local_->hazeusesaved_ = useSaved;
    hazestart_ = Kag::now();
    hazeidle_ = false;
}

void KAGLayer::stopHaze()
{
    // The envelope state stays; with no start time the haze is not drawn.
    hazestart_ = 0;
    hazeidle_ = true;
    local_->hazeholdtime_ = 0;
    // Releasing the buffer also lets the next haze capture a new picture, as `setupWaves` keeps
    // one that exists.
    local_->hazebuffer_.reset();
}

// Without `capture` a buffer from an earlier prick stays in place; only `endPrick` releases it.
void KAGLayer::startPrick(std::int32_t duration, std::int32_t maxSize, bool capture)
{
    local_->prickduration_ = duration;
    local_->prickmaxsize_ = maxSize;
    local_->prickstart_ = Kag::now();
    if (capture) {
        local_->prickbuffer_ = Renderer::captureOtherBuffer();
    }
}

void KAGLayer::endPrick()
{
    local_->prickduration_ = 0;
    local_->prickstart_ = 0;
    local_->prickmaxsize_ = 0;
    local_->prickbuffer_.reset();
}

void KAGLayer::startDash(const KagRunSchedule* schedule, const KAGAttributeMap& attributes,
                         std::vector<std::shared_ptr<KAGLayer>> companions)
{
    (void)schedule;
    const std::int32_t duration = readInteger(attributes, "time", kDefaultDashTime);
    // The old dash lowers the dash count before the new one raises it.
    local_->dash_.reset();
    local_->dash_ = std::make_unique<KAGTransDash>(*this, duration, attributes, std::move(companions));
    // Kept beside the dash so that `copyDashFrom` can hand the attributes to another layer.
    local_->transattrs_ = attributes;
}

// A dash that was asked to stop counts as not running at once, even while its object still exists.
bool KAGLayer::isDashRunning() const
{
    return local_->dash_ && !local_->dash_->isStopRequested() && !local_->dash_->isPastEnd();
}

// Only leaves a request with the dash; the object stays, so `copyDashFrom` still finds it.
void KAGLayer::requestDashStop()
{
    if (local_->dash_) {
        local_->dash_->requestStop();
    }
}

// The running transition is removed whatever the mode. Modes 0 to 2 then start a new one, so a
// mode such as 3 or -1 only clears.
void KAGLayer::startTVOff(std::int32_t mode, const KAGAttributeMap& attributes)
{
    local_->transanim_.reset();
    const std::int32_t duration = readInteger(attributes, "time", kDefaultTVOffTime);
    if (mode >= 0 && mode <= 2) {
        local_->transanim_ = std::make_unique<KAGTransTVOff>(*this, duration, mode, attributes);
    }
}

// Heart tone is switched off by its zero start time, and the captured buffer is released with it.
void KAGLayer::endHeartTone()
{
    local_->heartstart_ = 0;
    local_->heartbuffer_.reset();
}

// The caller must supply 16 floats. They go into the first matrix, the one `copyStateFrom` passes
// on, and `matrixdirty_` is left as it is.
void KAGLayer::setColorMatrix(const float* matrix)
{
    std::copy(matrix, matrix + 16, local_->colormatrices_[0].begin());
}

} // namespace mirel::app::krkrz
