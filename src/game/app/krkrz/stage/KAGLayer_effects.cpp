// The effect operations of a layer that the stage and story tags call:
// haze, prick, dash, TV-off, heart tone and the colour matrix.
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace mirel::app::krkrz {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// The screen height the band limits and the wavelength are measured in.
constexpr float kVirtualHeight = 600.0f;
constexpr std::int32_t kDefaultDashTime = 100;
constexpr std::int32_t kDefaultTVOffTime = 1000;

double readNumber(const KAGAttributeMap& attributes, const char* key, double fallback)
{
    const char* value = findAttribute(attributes, key);
    return value ? std::strtod(value, nullptr) : fallback;
}

std::int32_t readInteger(const KAGAttributeMap& attributes, const char* key, std::int32_t fallback)
{
    const char* value = findAttribute(attributes, key);
    return value ? static_cast<std::int32_t>(std::strtol(value, nullptr, 10)) : fallback;
}

// A divisor from the script: 0 would make the motion infinite, so it counts
// as the attribute's default.
double readDivisor(const KAGAttributeMap& attributes, const char* key, double fallback)
{
    const double value = readNumber(attributes, key, fallback);
    return value == 0.0 ? fallback : value;
}

} // namespace

std::int32_t parseHazeWaves(std::string_view text, HazeWaveList& waves)
{
    std::vector<std::string> values;
    splitByAnyOf(text, "() \t\n\r,", values);
    const auto count = static_cast<std::int32_t>(std::min<std::size_t>(values.size() / 3, kMaxHazeWaves));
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

void KAGLayer::setupWaves(std::int32_t holdTime, const KAGAttributeMap& attributes, bool capture, std::int32_t variant,
                          bool useSaved)
{
    if (const char* waves = findAttribute(attributes, "waves")) {
        hazewavecount_ = parseHazeWaves(waves, hazewaves_);
    } else {
        hazewaves_ = {};
        hazewaves_[0] = {1.0f, 0.0f, 10.0f};
        hazewavecount_ = 1;
    }
    if (const char* lwaves = findAttribute(attributes, "lwaves")) {
        hazelwavecount_ = parseHazeWaves(lwaves, hazelwaves_);
    } else {
        hazelwaves_ = {};
        hazelwavecount_ = 0;
    }
    hazeupper_ = static_cast<float>(readNumber(attributes, "upper", -1.0));
    hazecenter_ = static_cast<float>(readNumber(attributes, "center", -1.0));
    hazelower_ = static_cast<float>(readNumber(attributes, "lower", -1.0));
    hazeupperpow_ = static_cast<float>(readNumber(attributes, "upperpow", 1.0));
    hazecenterpow_ = static_cast<float>(readNumber(attributes, "centerpow", 1.0));
    hazelowerpow_ = static_cast<float>(readNumber(attributes, "lowerpow", 1.0));
    hazespeed_ = static_cast<float>(kTwoPi / readDivisor(attributes, "speed", 4096.0));
    hazecycle_ = static_cast<float>(4096.0 / readDivisor(attributes, "cycle", 600.0));
    hazeintime_ = readInteger(attributes, "intime", 800);

    if (variant == 1) {
        hazespeed_ *= 2.0f;
        hazecycle_ *= 5.0f;
    } else if (variant == 2) {
        hazecycle_ *= 2.5f;
    }

    hazeholdtime_ = holdTime;
    hazecycle_ *= kVirtualHeight;
    hazeupper_ /= kVirtualHeight;
    hazecenter_ /= kVirtualHeight;
    hazelower_ /= kVirtualHeight;
    hazelevel_ = 0.0f;

    hazecapture_ = capture;
    if (capture && !back_ && !hazebuffer_) {
        hazebuffer_ = Renderer::captureCurrentBuffer();
    }
    hazestate_ = 1;
    hazetype_ = variant;
    hazeusesaved_ = useSaved;
    hazestart_ = Kag::now();
    hazeidle_ = false;
}

void KAGLayer::stopHaze()
{
    // The envelope state stays; with no start time the haze is not drawn.
    hazestart_ = 0;
    hazeidle_ = true;
    hazeholdtime_ = 0;
    hazebuffer_.reset();
}

void KAGLayer::startPrick(std::int32_t duration, std::int32_t maxSize, bool capture)
{
    prickduration_ = duration;
    prickmaxsize_ = maxSize;
    prickstart_ = Kag::now();
    if (capture) {
        prickbuffer_ = Renderer::captureOtherBuffer();
    }
}

void KAGLayer::endPrick()
{
    prickduration_ = 0;
    prickstart_ = 0;
    prickmaxsize_ = 0;
    prickbuffer_.reset();
}

void KAGLayer::startDash(const KagExecContext* context, const KAGAttributeMap& attributes,
                         std::vector<std::shared_ptr<KAGLayer>> companions)
{
    (void)context;
    const std::int32_t duration = readInteger(attributes, "time", kDefaultDashTime);
    // The old dash lowers the dash count before the new one raises it.
    dash_.reset();
    dash_ = std::make_unique<KAGTransDash>(*this, duration, attributes, std::move(companions));
    transattrs_ = attributes;
}

bool KAGLayer::isDashRunning() const
{
    return dash_ && !dash_->isStopRequested() && !dash_->isPastEnd();
}

void KAGLayer::requestDashStop()
{
    if (dash_) {
        dash_->requestStop();
    }
}

void KAGLayer::startTVOff(std::int32_t mode, const KAGAttributeMap& attributes)
{
    transanim_.reset();
    const std::int32_t duration = readInteger(attributes, "time", kDefaultTVOffTime);
    if (mode >= 0 && mode <= 2) {
        transanim_ = std::make_unique<KAGTransTVOff>(*this, duration, mode, attributes);
    }
}

void KAGLayer::endHeartTone()
{
    heartstart_ = 0;
    heartbuffer_.reset();
}

void KAGLayer::setColorMatrix(const float* matrix)
{
    std::copy(matrix, matrix + 16, colormatrices_[0].begin());
}

} // namespace mirel::app::krkrz
