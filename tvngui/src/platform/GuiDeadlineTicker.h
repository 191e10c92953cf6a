#pragma once
// Fixed-step sleeps on the monotonic clock, each to an absolute deadline one
// step after the last, so neither a signal nor a late wake-up stretches the
// cadence of a polling loop.
#include <cstdint>

namespace tvn::gui {

class GuiDeadlineTicker {
public:
    // Starts counting now.
    explicit GuiDeadlineTicker(std::int64_t stepNanoseconds);

    // Sleeps until the next deadline.
    void sleepStep();
    // Time since construction.
    std::int64_t elapsedNanoseconds() const;

private:
    std::int64_t start_;
    std::int64_t deadline_;
    std::int64_t step_;
};

} // namespace tvn::gui
