// The key layout's evaluation: each target of the layout (a logical button,
// one half of a stick axis or a trigger) is rebuilt from the logical inputs
// its mask names, read from the raw input through the pad's own maps.
#include "dravel/fw/input/GamePad.h"

#include <algorithm>

namespace dravel::fw::input {
namespace {

// Button flags and the logical button each names.
struct ButtonFlag {
    uint32_t flag;
    int button;
};
constexpr ButtonFlag kButtonFlags[] = {
    {0x1, 14},    {0x2, 15},     {0x4, 16},      {0x8, 17},     {0x10, 4},      {0x20, 6},       {0x40, 10},
    {0x80, 8},    {0x100, 24},   {0x200, 25},    {0x8000, 3},   {0x10000, 2},   {0x20000, 1},    {0x40000, 0},
    {0x80000, 5}, {0x100000, 7}, {0x200000, 11}, {0x400000, 9}, {0x800000, 26}, {0x1000000, 27},
};

// Trigger and direction flags, in the order an analogue value is looked for.
enum class Part { Whole, Negative, Positive };
struct AxisFlag {
    uint32_t flag;
    int axis;
    Part part;
};
constexpr AxisFlag kAxisFlags[] = {
    {0x4000, 5, Part::Whole},       {0x20000000, 4, Part::Whole},   {0x400, 0, Part::Negative},
    {0x1000, 0, Part::Positive},    {0x2000, 1, Part::Negative},    {0x800, 1, Part::Positive},
    {0x2000000, 2, Part::Negative}, {0x8000000, 2, Part::Positive}, {0x10000000, 3, Part::Negative},
    {0x4000000, 3, Part::Positive},
};

// Button targets in the order they are written: where two share a raw
// index, the later one wins.
struct ButtonTarget {
    int mask;
    int button;
};
constexpr ButtonTarget kButtonTargets[] = {
    {1, 16}, {0, 17}, {2, 15}, {3, 14}, {4, 24},  {5, 25},  {6, 4},  {7, 6},  {8, 10},  {9, 8},
    {16, 1}, {15, 0}, {17, 2}, {18, 3}, {19, 26}, {20, 27}, {21, 5}, {22, 7}, {23, 11}, {24, 9},
};
struct TriggerTarget {
    int mask;
    int axis;
};
constexpr TriggerTarget kTriggerTargets[] = {{14, 5}, {29, 4}};
// Stick axes 0-3: the masks of the negative and the positive half.
struct StickTarget {
    int negative;
    int positive;
};
constexpr StickTarget kStickTargets[GamePad::kStickCount] = {{10, 11}, {12, 13}, {25, 26}, {27, 28}};

// The raw input of one evaluation, read as logical buttons and axes.
class LogicalInput {
public:
    LogicalInput(const GamePad& pad, int n, const uint8_t* buttons, int m, const float* axes)
        : pad_(pad), n_(n), buttons_(buttons), m_(m), axes_(axes)
    {
    }

    bool pressed(int button) const
    {
        const int r = pad_.buttonMap(button);
        return r < n_ && buttons_[r] != 0;
    }

    float axis(int index) const
    {
        const int a = pad_.axisMap(index);
        return a < m_ ? axes_[a] : 0.0f;
    }

    bool anyPressed(uint32_t mask) const
    {
        return std::any_of(std::begin(kButtonFlags), std::end(kButtonFlags),
                           [&](const ButtonFlag& f) { return (mask & f.flag) != 0 && pressed(f.button); });
    }

    bool digital(uint32_t mask) const
    {
        if (anyPressed(mask)) return true;
        for (const AxisFlag& f : kAxisFlags) {
            if ((mask & f.flag) == 0) continue;
            const float v = axis(f.axis);
            const bool on = f.part == Part::Whole      ? v >= pad_.triggerThreshold()
                            : f.part == Part::Negative ? v <= -pad_.deadZone()
                                                       : v >= pad_.deadZone();
            if (on) return true;
        }
        return false;
    }

    float analog(uint32_t mask) const
    {
        if (mask == 0) return 0.0f;
        if (anyPressed(mask)) return 1.0f;
        for (const AxisFlag& f : kAxisFlags) {
            if ((mask & f.flag) == 0) continue;
            const float v = axis(f.axis);
            if (f.part == Part::Whole && v != 0.0f) return v;
            if (f.part == Part::Negative && v < 0.0f) return -v;
            if (f.part == Part::Positive && v > 0.0f) return v;
        }
        return 0.0f;
    }

private:
    const GamePad& pad_;
    int n_;
    const uint8_t* buttons_;
    int m_;
    const float* axes_;
};

} // namespace

void GamePad::applyKeyLayout(const io::hid::PadKeyLayout& layout, int n, const uint8_t* buttons, uint8_t* outButtons,
                             int m, const float* axes, float* outAxes) const
{
    n = buttons != nullptr && outButtons != nullptr ? std::max(n, 0) : 0;
    m = axes != nullptr && outAxes != nullptr ? std::max(m, 0) : 0;
    std::fill_n(outButtons, n, 0);
    std::fill_n(outAxes, m, 0.0f);
    const LogicalInput in(*this, n, buttons, m, axes);

    for (const ButtonTarget& t : kButtonTargets) {
        const uint32_t mask = layout.masks[t.mask];
        const int r = buttonMap(t.button);
        if (mask != 0 && r < n) outButtons[r] = in.digital(mask) ? 1 : 0;
    }
    for (const TriggerTarget& t : kTriggerTargets) {
        const uint32_t mask = layout.masks[t.mask];
        const int a = axisMap(t.axis);
        if (mask != 0 && a < m) outAxes[a] = in.analog(mask);
    }
    for (int k = 0; k < kStickCount; ++k) {
        const int a = axisMap(k);
        if (a < m) {
            outAxes[a] =
                in.analog(layout.masks[kStickTargets[k].positive]) - in.analog(layout.masks[kStickTargets[k].negative]);
        }
    }
}

} // namespace dravel::fw::input
