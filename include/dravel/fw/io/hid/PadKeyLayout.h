#pragma once
// Pad key layouts: which logical pad inputs drive each logical button, stick
// half and trigger, and one such layout per way of holding the pad.
#include <array>
#include <cstdint>
#include <memory>

namespace dravel::fw::io::hid {

// 30 masks of pad key flags; mask i drives the target of row i (left, down,
// right and up of the d-pad, buttons 24, 25, 4, 6, 10, 8, the halves of the
// left stick, trigger axis 5, buttons 0-3, 26, 27, 5, 7, 11, 9, the halves of
// the right stick, trigger axis 4). A mask of 0 leaves its target idle.
struct PadKeyLayout {
    static constexpr int kMaskCount = 30;
    std::array<uint32_t, kMaskCount> masks{};
};

// One key layout per pad hold: 0 both hands, 1-4 one half turned vertically
// or horizontally. A null entry takes the default layout's.
struct PadHoldLayout {
    static constexpr int kHoldCount = 5;
    std::array<std::shared_ptr<PadKeyLayout>, kHoldCount> holds;
};

} // namespace dravel::fw::io::hid
