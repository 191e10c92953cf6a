/*
 * Measures the time from its construction to its destruction and logs it if it exceeds a
 * threshold.
 */
#include "dravel/fw/time/ScopeTimer.h"

#include <cstdio>

#include "dravel/fw/time/SteadyClock.h"
#include "dravel/fw/util/LogOutput.h"

namespace dravel::fw::time {

ScopeTimer::ScopeTimer(std::string labelFormat, double scale, double threshold)
    : labelFormat_(std::move(labelFormat)), scale_(scale), threshold_(threshold), startNs_(steadyNowNs())
{
}

ScopeTimer::~ScopeTimer()
{
    // The threshold applies to the scaled value: with scale_ 1000, 2,500,000 ns becomes 2.5.
    const double elapsed = static_cast<double>(steadyNowNs() - startNs_) / 1e9 * scale_;
    if (elapsed <= threshold_) {
        return;
    }
    char line[256];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // labelFormat_ must contain exactly one conversion, for a double.
    std::snprintf(line, sizeof line, labelFormat_.c_str(), elapsed);
#pragma GCC diagnostic pop
    debugPrint("%s\n", line);
}

} // namespace dravel::fw::time
