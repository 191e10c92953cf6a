/*
 * Gathers values and publishes their mean, minimum and maximum about once a second of summed
 * durations.
 */
#include "dravel/fw/debug/FrameTimeGraph.h"

#include <algorithm>
#include <cmath>

namespace dravel::fw::debug {

void FrameTimeGraph::add(double duration, double value)
{
    if (count_ == 0) {
        minimum_ = value;
        maximum_ = value;
    } else {
        minimum_ = std::min(minimum_, value);
        maximum_ = std::max(maximum_, value);
    }
    sum_ += value;
    ++count_;
    elapsed_ += std::max(duration, 0.0);
    if (elapsed_ < 1.0) {
        return;
    }
    last_ = Summary{sum_ / count_, minimum_, maximum_};
    // Keeps the part beyond the full second: 0.75 plus 0.5 leaves 0.25 for the next summary, so
    // the rhythm does not drift.
    elapsed_ = std::fmod(elapsed_, 1.0);
    sum_ = 0.0;
    count_ = 0;
}

} // namespace dravel::fw::debug
