#pragma once
// dvtool kag run --trace-layer NAME --at T,...: the x of the fore-page
// layer NAME at T ms after it first held a mover, one line "T x X" each,
// read after the frame whose clock first reaches T.
#include <cstdint>
#include <string>
#include <vector>

namespace dvtool {

class LayerTrace {
public:
    // Takes "--trace-layer" and "--at" with their values; false for any
    // other option or a bad value (times are 0 to 10^7 ms, ascending).
    bool readOption(const std::string& option, const std::string& value);
    // Whether the trace was asked for; with it both options are needed.
    bool requested() const { return !layer_.empty() || !times_.empty(); }
    bool complete() const { return !layer_.empty() && !times_.empty(); }
    // After each drawn frame.
    void afterFrame();

private:
    std::string layer_;
    std::vector<std::int32_t> times_;
    std::size_t next_ = 0;
    bool started_ = false;
    std::int32_t start_ = 0;
};

} // namespace dvtool
