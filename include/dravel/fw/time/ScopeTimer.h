#pragma once
// Times a scope on the steady clock and logs it at level debug only when it
// ran longer than a threshold, so slow waits show up and quick ones stay out
// of the log.
#include <cstdint>
#include <string>

namespace dravel::fw::time {

class ScopeTimer {
public:
    // `labelFormat` takes the elapsed value as its one "%g"; `scale` turns
    // seconds into the logged unit (1000 gives milliseconds) and `threshold`
    // is in that unit.
    ScopeTimer(std::string labelFormat, double scale, double threshold);
    ~ScopeTimer();
    ScopeTimer(const ScopeTimer&) = delete;
    ScopeTimer& operator=(const ScopeTimer&) = delete;

private:
    std::string labelFormat_;
    double scale_;
    double threshold_;
    std::int64_t startNs_;
};

} // namespace dravel::fw::time
