#pragma once
// The fade of the waiting marks and the drawn cursor: hidden, a delay, a fade
// in, shown, a delay, a fade out. The state number is the caller's, so that
// every drawn cursor can share one. Main thread.
#include <cstdint>

namespace dravel::fw::util {
class ConfigFile;
}

namespace dravel::fw::frame {

enum MarkState : std::int32_t {
    kMarkHidden = 0,
    kMarkShown = 1,
    kMarkFadeInDelay = 2,
    kMarkFadingIn = 3,
    kMarkFadeOutDelay = 4,
    kMarkFadingOut = 5,
};

class MarkFade {
public:
    // What one step leaves for the caller.
    struct Step {
        // The step the animations advance by: 0 for the rest of a frame in
        // which a delay ended.
        float dt = 0.0f;
        // The fade-in has just begun: the animations start again.
        bool fadeInStarted = false;
        // Whether `level` is new this step (it is kept through the fade-out
        // delay); 0 hidden to 1 fully shown.
        bool hasLevel = false;
        float level = 0.0f;
        // Something shows (states shown, fading and the fade-out delay).
        bool animates = false;
    };

    // "fade_in_sec", "fade_out_sec", "fade_in_delay_sec", "fade_out_delay_sec"
    // and "fade_in_complete" of the file's "dravel" section.
    void readConfig(const util::ConfigFile& config);
    // The durations, in seconds; anything but a finite positive value is 0.
    void setTimings(float fadeInSec, float fadeOutSec, float fadeInDelaySec, float fadeOutDelaySec);
    void setFadeInComplete(bool on) { fadeInComplete_ = on; }

    // From hidden to the fade-in delay (straight to the fade-in with
    // `skipDelay`); a fade-out turns back from the alpha it reached.
    void show(std::int32_t& state, bool skipDelay);
    // From shown to the fade-out delay (straight to the fade-out with
    // `skipDelay`); a hide in the fade-in delay hides at once, one during the
    // fade-in waits for its end with fade_in_complete, else turns back.
    void hide(std::int32_t& state, bool skipDelay);
    Step step(std::int32_t& state, float dt);

    float fadeInSec() const { return fadeInSec_; }
    float fadeOutSec() const { return fadeOutSec_; }
    float fadeInDelaySec() const { return fadeInDelaySec_; }
    float fadeOutDelaySec() const { return fadeOutDelaySec_; }
    bool fadeInComplete() const { return fadeInComplete_; }
    bool hidePending() const { return hidePending_; }
    float fadeTimer() const { return fadeTimer_; }

private:
    float fadeInSec_ = 0.0f;
    float fadeOutSec_ = 0.0f;
    float fadeInDelaySec_ = 0.0f;
    float fadeOutDelaySec_ = 0.0f;
    bool fadeInComplete_ = false;
    float delayTimer_ = 0.0f;
    float fadeTimer_ = 0.0f;
    bool hidePending_ = false;
};

} // namespace dravel::fw::frame
