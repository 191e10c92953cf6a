/*
 * Takes each picture through fade in, display, fade out and wait, judged by the time since the
 * phase began, and works out where a picture is placed. begin() has to set the starting time
 * before the first step(). A step changes phase at most once, and the new phase is timed from that
 * call, so a late frame lengthens the show instead of skipping phases.
 */
#include "fw/frame/logo/BootLogoSequence.h"

#include <algorithm>
#include <cmath>

namespace dravel::fw::frame::logo {
namespace {

// A fade this short is taken as none: the alpha stays as it was.
constexpr float kNoFade = 0.001f;

// Subtracts as integers and divides as double, so large clock values lose no precision before the
// narrowing to float.
float seconds(std::int64_t from, std::int64_t to)
{
    return static_cast<float>(static_cast<double>(to - from) / 1e9);
}

} // namespace

void BootLogoSequence::begin(std::int64_t now)
{
    reset();
    phaseStart_ = now;
}

void BootLogoSequence::reset()
{
    phase_ = kFadeIn;
    index_ = 0;
    skip_ = false;
    displaying_ = false;
    imageAlpha_ = 0.0f;
    backgroundAlpha_ = 0.0f;
}

void BootLogoSequence::enter(Phase phase, std::int64_t now)
{
    phase_ = phase;
    phaseStart_ = now;
}

bool BootLogoSequence::step(std::int64_t now, std::size_t count)
{
    const float e = seconds(phaseStart_, now);
    switch (phase_) {
    case kFadeIn:
        skip_ = false;
        displaying_ = false;
        // With a fade of 0.25 s, 0.1 s gives alpha 0.4. The test also avoids dividing by zero.
        if (std::fabs(settings_.fadeInSeconds) > kNoFade) {
            imageAlpha_ = std::clamp(e / settings_.fadeInSeconds, 0.0f, 1.0f);
        }
        if (e > settings_.fadeInSeconds) {
            enter(kDisplay, now);
            imageAlpha_ = 1.0f;
        }
        if (index_ == 0) {
            backgroundAlpha_ = imageAlpha_;
        }
        break;
    case kDisplay:
        displaying_ = true;
        if (e > settings_.maxSeconds) {
            enter(kFadeOut, now);
        } else if (e > settings_.minSeconds && skip_) {
            skip_ = false;
            enter(kFadeOut, now);
        }
        break;
    case kFadeOut:
        // Drops a skip that came after the display phase ended, so it can't cut the next picture
        // short.
        skip_ = false;
        displaying_ = false;
        if (std::fabs(settings_.fadeOutSeconds) > kNoFade) {
            imageAlpha_ = std::clamp(1.0f - e / settings_.fadeOutSeconds, 0.0f, 1.0f);
        }
        if (e > settings_.fadeOutSeconds) {
            enter(kWait, now);
            imageAlpha_ = 0.0f;
        }
        // Between the first and last picture the background stays at full alpha; a single picture
        // drives it both ways.
        if (index_ + 1 == count) {
            backgroundAlpha_ = imageAlpha_;
        }
        break;
    case kWait:
        if (e > settings_.waitSeconds) {
            // The last picture has its wait too; only then does the index reach the count and
            // step() return false.
            ++index_;
            enter(kFadeIn, now);
        }
        break;
    }
    return index_ < count;
}

DrawUtil::Rect bootLogoPictureRect(int width, int height, int screenWidth, int screenHeight, bool fitInside)
{
    const float w = static_cast<float>(screenWidth);
    const float h = static_cast<float>(screenHeight);
    const float a = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    const float s = h > 0.0f ? w / h : 1.0f;
    // A 1000 × 500 picture on a 1600 × 900 screen has a = 2 against s = 1.78. Clear gives 1600 ×
    // 800 with top 50; set gives 1800 × 900 with left -100.
    const bool fullWidth = fitInside ? a < s : a > s;
    const float pictureWidth = fullWidth ? w : a * h;
    const float pictureHeight = fullWidth ? w / a : h;
    const float left = (w - pictureWidth) / 2.0f;
    const float top = (h - pictureHeight) / 2.0f;
    return {left, top, left + pictureWidth, top + pictureHeight};
}

} // namespace dravel::fw::frame::logo
