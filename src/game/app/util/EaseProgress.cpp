/*
 * Maps a running timer's elapsed time to a progress value along one of three curves.
 */
#include "game/app/util/EaseProgress.h"

#include <algorithm>
#include <cmath>

namespace mirel::app::util {

double EaseProgress::value() const
{
    if (!running) {
        return -1.0;
    }
    if (elapsed < 0.0f || elapsed > duration) {
        return 1.0;
    }
    const float scaled = elapsed * scale;
    const float angle = std::clamp(scaled, 0.0f, kHalfPi);
    switch (curve) {
    case kSineIn:
        return std::sin(angle);
    case kSineOut:
        // Starts slowly: at an angle of pi/4 this gives about 0.29, where kSineIn gives about
        // 0.71.
        return 1.0 - std::sin(kHalfPi - angle);
    default:
        return std::clamp(scaled, 0.0f, 1.0f);
    }
}

} // namespace mirel::app::util
