#pragma once
// The boot logo's display of its pictures one after the other: per picture a
// fade in, a display phase that input may end after the minimum time, a fade
// out and a pause, with the background alpha following the first picture in
// and the last one out. Times are nanoseconds of the steady clock.
#include <cstddef>
#include <cstdint>

#include "dravel/fw/draw/DrawUtil.h"
#include "fw/frame/logo/BootLogoConfig.h"

namespace dravel::fw::frame::logo {

class BootLogoSequence {
public:
    enum Phase : std::int8_t { kFadeIn = 0, kDisplay = 1, kFadeOut = 2, kWait = 3 };

    void configure(const BootLogoSettings& settings) { settings_ = settings; }
    // The first picture starts its fade in at `now`.
    void begin(std::int64_t now);
    // One display step over a list of `count` pictures: true while a
    // picture is left (the current index() with the alphas below), false at
    // the end of the list.
    bool step(std::int64_t now, std::size_t count);
    // Input asks to skip the picture; taken only during its display phase.
    void requestSkip()
    {
        if (displaying_) {
            skip_ = true;
        }
    }
    // Back to the start state of a fresh load.
    void reset();

    std::size_t index() const { return index_; }
    Phase phase() const { return phase_; }
    bool isDisplaying() const { return displaying_; }
    float imageAlpha() const { return imageAlpha_; }
    float backgroundAlpha() const { return backgroundAlpha_; }

private:
    void enter(Phase phase, std::int64_t now);

    BootLogoSettings settings_;
    std::int64_t phaseStart_ = 0;
    Phase phase_ = kFadeIn;
    std::size_t index_ = 0;
    bool skip_ = false;
    bool displaying_ = false;
    float imageAlpha_ = 0.0f;
    float backgroundAlpha_ = 0.0f;
};

// Where a picture of `width` × `height` goes on a `screenWidth` ×
// `screenHeight` screen, centred: `fitInside` set covers the screen (the
// overflow is cut by its edges), clear fits inside it.
DrawUtil::Rect bootLogoPictureRect(int width, int height, int screenWidth, int screenHeight, bool fitInside);

} // namespace dravel::fw::frame::logo
