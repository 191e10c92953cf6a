#pragma once
// What the timer manager reads and writes of a timer. The runtime defines no
// way to start, stop or reset one: whoever hands a timer to the manager sets
// it running with its stopwatch restarted and appends it with addTimer.
#include <cstdint>

#include "dravel/flcore/FLEventDispatcher_impl.h"
#include "dravel/flcore/FLString.h"
#include "dravel/flcore/fl_stopwatch.h"

namespace dravel::fl::flash::utils {

class FLTimer_impl : public events::FLEventDispatcher_impl {
public:
    const std::type_info& getTypeInfo() const override { return typeid(FLTimer_impl); }

    // Firings so far.
    std::int32_t currentCount = 0;
    // Milliseconds between firings; a NaN delay never passes.
    FLNumber delay = 0;
    // Firings after which the timer completes; 0 for no limit.
    std::int32_t repeatCount = 0;
    bool running = false;
    // Time since the last firing.
    flcore::fl_stopwatch stopwatch;
};

} // namespace dravel::fl::flash::utils
