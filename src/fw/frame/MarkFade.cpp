/*
 * Runs a mark's visibility as a state machine: hidden, fade-in delay, fading in, shown, fade-out
 * delay, fading out and back to hidden. The caller owns the state and passes it by reference,
 * while the timers and a postponed hide live in the object, so one MarkFade belongs with one state
 * variable. show and hide only redirect the state; step moves time on and reports the alpha level
 * and the time left for the mark's animation.
 */
#include "dravel/fw/frame/MarkFade.h"

#include "dravel/fw/config/ConfigFile.h"
#include "fw/frame/MarkImage.h"

namespace dravel::fw::frame {

void MarkFade::readConfig(const util::ConfigFile& config)
{
    const auto seconds = [&](std::string_view key) { return config.getFloat(marks::kSection, key, 0.0f); };
    // A missing key reads as 0, which makes that fade or delay instant.
    setTimings(seconds("fade_in_sec"), seconds("fade_out_sec"), seconds("fade_in_delay_sec"),
               seconds("fade_out_delay_sec"));
    fadeInComplete_ = config.getBool(marks::kSection, "fade_in_complete", false);
}

void MarkFade::setTimings(float fadeInSec, float fadeOutSec, float fadeInDelaySec, float fadeOutDelaySec)
{
    fadeInSec_ = marks::positiveSeconds(fadeInSec);
    fadeOutSec_ = marks::positiveSeconds(fadeOutSec);
    fadeInDelaySec_ = marks::positiveSeconds(fadeInDelaySec);
    fadeOutDelaySec_ = marks::positiveSeconds(fadeOutDelaySec);
}

void MarkFade::show(std::int32_t& state, bool skipDelay)
{
    // A new show also cancels a hide that was waiting for the fade-in to finish.
    hidePending_ = false;
    switch (state) {
    case kMarkHidden:
        state = skipDelay ? kMarkFadingIn : kMarkFadeInDelay;
        delayTimer_ = 0.0f;
        fadeTimer_ = 0.0f;
        break;
    case kMarkFadeOutDelay:
        state = kMarkShown;
        break;
    // With a 2 s fade-out at 0.5 s the level is 0.75; a 4 s fade-in then resumes at 3 s, again
    // 0.75. A fade-out of 0 would divide by zero, so it restarts from 0.
    case kMarkFadingOut:
        // The fade-in goes on from the alpha the fade-out had reached.
        fadeTimer_ = fadeOutSec_ == 0.0f ? 0.0f : (fadeOutSec_ - fadeTimer_) / fadeOutSec_ * fadeInSec_;
        state = kMarkFadingIn;
        break;
    default:
        break;
    }
}

void MarkFade::hide(std::int32_t& state, bool skipDelay)
{
    switch (state) {
    case kMarkShown:
        state = skipDelay ? kMarkFadingOut : kMarkFadeOutDelay;
        delayTimer_ = 0.0f;
        fadeTimer_ = 0.0f;
        break;
    case kMarkFadeInDelay:
        // Nothing has been drawn yet, so there is nothing to fade out.
        state = kMarkHidden;
        break;
    case kMarkFadingIn:
        if (fadeInComplete_) {
            // step acts on this once the mark is fully shown, and then goes through the fade-out
            // delay whatever skipDelay was.
            hidePending_ = true;
        } else {
            // The mirror of show: a 2 s fade-in at 0.5 s has level 0.25, and a 1 s fade-out picks
            // up at 0.75 s, also 0.25.
            fadeTimer_ = fadeInSec_ == 0.0f ? 0.0f : (fadeInSec_ - fadeTimer_) / fadeInSec_ * fadeOutSec_;
            state = kMarkFadingOut;
        }
        break;
    default:
        break;
    }
}

MarkFade::Step MarkFade::step(std::int32_t& state, float dt)
{
    Step result;
    if (state == kMarkFadeInDelay) {
        delayTimer_ += dt;
        if (delayTimer_ >= fadeInDelaySec_) {
            state = kMarkFadingIn;
            fadeTimer_ = 0.0f;
            result.fadeInStarted = true;
            // Time past the end of the delay is dropped, so the fade starts from level 0 in this
            // same step.
            dt = 0.0f;
        }
    } else if (state == kMarkFadeOutDelay) {
        delayTimer_ += dt;
        if (delayTimer_ >= fadeOutDelaySec_) {
            state = kMarkFadingOut;
            fadeTimer_ = 0.0f;
            dt = 0.0f;
        }
    }
    if (state == kMarkFadingIn) {
        fadeTimer_ += dt;
        // A fade of 0 s always passes this test, so the division below never sees a zero.
        if (fadeTimer_ >= fadeInSec_) {
            state = kMarkShown;
        } else {
            result.hasLevel = true;
            result.level = fadeTimer_ / fadeInSec_;
        }
    } else if (state == kMarkFadingOut) {
        fadeTimer_ += dt;
        if (fadeTimer_ >= fadeOutSec_) {
            state = kMarkHidden;
        } else {
            result.hasLevel = true;
            result.level = 1.0f - fadeTimer_ / fadeOutSec_;
        }
    }
    switch (state) {
    case kMarkHidden:
    case kMarkFadeInDelay:
        // Nothing shows and nothing animates before the fade-in.
        result.hasLevel = true;
        result.level = 0.0f;
        // Returns before dt and animates are filled in.
        return result;
    case kMarkShown:
        result.hasLevel = true;
        result.level = 1.0f;
        // This step still reports full alpha; the fade-out delay begins to count with the next
        // one.
        if (hidePending_) {
            hidePending_ = false;
            state = kMarkFadeOutDelay;
            delayTimer_ = 0.0f;
        }
        break;
    default:
        break;
    }
    result.dt = dt;
    result.animates = true;
    return result;
}

} // namespace dravel::fw::frame
