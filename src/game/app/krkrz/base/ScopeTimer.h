#pragma once
// A timed scope: at its end the elapsed time, times `scale` per second
// (1000 for milliseconds), is logged at debug level with `label` (a printf
// format with one %g) when it exceeds `threshold`.
#include <cstdint>

namespace mirel::app::krkrz {

class ScopeTimer {
public:
    ScopeTimer(const char* label, double scale, double threshold);
    ~ScopeTimer();
    ScopeTimer(const ScopeTimer&) = delete;
    ScopeTimer& operator=(const ScopeTimer&) = delete;

    // The elapsed time so far in the timer's scale.
    double elapsed() const;

private:
    std::int64_t start_;
    const char* label_;
    double scale_;
    double threshold_;
};

} // namespace mirel::app::krkrz
