// The pad device's update: raw input through the key layout, the maps,
// trigger shaping, dead zone and auto-repeat into the four logical masks.
// The map selection is in GamePad_maps.cpp, the key layout's evaluation in
// GamePadKeyLayout.cpp.
#include "dravel/fw/input/GamePad.h"

#include <algorithm>
#include <cmath>

namespace dravel::fw::input {
namespace {

// Logical buttons with a bit in the logical masks; 12, 13 and 18-23 have none.
struct MaskRow {
    int button;
    uint32_t bit;
};
constexpr MaskRow kMaskRows[] = {
    {0, 0x80},  {1, 0x40},   {2, 0x20},     {3, 0x10},     {4, 0x100},    {5, 0x200},    {6, 0x400},
    {7, 0x800}, {8, 0x4000}, {9, 0x8000},   {10, 0x1000},  {11, 0x2000},  {14, 0x1},     {15, 0x2},
    {16, 0x4},  {17, 0x8},   {24, 0x10000}, {25, 0x20000}, {26, 0x40000}, {27, 0x80000},
};

// The d-pad, logical buttons 4, 6 and 10 and the left stick.
constexpr uint32_t kNavigationMask = 0x30150F;
// Raw layouts 1 and 4 report both triggers on one raw axis, each pulled to
// one side of it; a small lean to the other side is noise.
constexpr float kSharedTriggerNoise = 0.1f;
// Raw layout 1's trigger bits.
constexpr int kSharedTriggerBit5 = 10;
constexpr int kSharedTriggerBit4 = 11;
// Raw layout 4: the pad layer delivers the d-pad as four buttons starting 14
// below the raw count; the block moves two up and axis 5's trigger bit takes
// its first place, axis 4's goes 3 below the raw count.
constexpr int kDpadFromEnd = 14;
constexpr int kDpadButtons = 4;
constexpr int kTrigger4FromEnd = 3;

constexpr uint32_t bit(int index)
{
    return index >= 0 && index < 32 ? uint32_t{1} << index : 0;
}

// One auto-repeat step over a bit set: a bit fires in the update that turns
// it on, then whenever its timer runs down; timers of bits that are off keep
// their value.
template <size_t N>
uint32_t repeatBits(std::array<RepeatTimer, N>& timers, uint32_t before, uint32_t now, float dt)
{
    uint32_t fired = 0;
    for (size_t i = 0; i < N; ++i) {
        const uint32_t b = bit(int(i));
        if ((now & b) != 0 && timers[i].step((before & b) == 0, dt)) fired |= b;
    }
    return fired;
}

} // namespace

struct GamePad::Evaluation {
    // The raw button count, with raw layout 4's two trigger bits.
    int buttonCount = 0;
    uint32_t raw = 0;
    uint8_t stick = 0;
    std::array<float, kAxisCount> selected{};
    std::array<float, kAxisCount> axes{};
};

GamePad::GamePad()
{
    buttonMap_.fill(kUnassigned);
    axisMap_.fill(kUnassigned);
    setPadType(kDefaultPadType);
}

GamePad::Evaluation GamePad::evaluate(int n, const uint8_t* buttons, int m, const float* axes,
                                      const io::hid::PadKeyLayout* layout) const
{
    std::array<uint8_t, kMaxRawButtons> in{};
    std::array<float, kAxisCount> v{};
    std::copy_n(buttons, n, in.begin());
    std::copy_n(axes, m, v.begin());

    // The raw layout 4 maps point behind the moved d-pad, so the block moves
    // before a key layout reads the input through those maps.
    const int dpad = n - kDpadFromEnd;
    const int trigger4 = n - kTrigger4FromEnd;
    if (rawLayout_ == kRawLayoutFiveAxes) {
        if (dpad >= 0) {
            std::array<uint8_t, kDpadButtons> block{};
            std::copy_n(in.begin() + dpad, kDpadButtons, block.begin());
            std::fill_n(in.begin() + dpad, kDpadButtons, 0);
            for (int i = 0; i < kDpadButtons; ++i) {
                if (block[i] != 0) in[dpad + 2 + i] = 1;
            }
        }
        n += 2;
    }
    if (layout != nullptr) {
        std::array<uint8_t, kMaxRawButtons> outButtons{};
        std::array<float, kAxisCount> outAxes{};
        applyKeyLayout(*layout, n, in.data(), outButtons.data(), m, v.data(), outAxes.data());
        in = outButtons;
        v = outAxes;
    }

    Evaluation e;
    e.buttonCount = n;
    for (int i = 0; i < n; ++i) {
        if (in[i] != 0) e.raw |= bit(i);
    }
    // Pads with six axes report their triggers from -1 at rest.
    if (m >= kAxisCount) {
        v[4] = (v[4] + 1.0f) * 0.5f;
        v[5] = (v[5] + 1.0f) * 0.5f;
    }
    for (int k = 0; k < kAxisCount; ++k) {
        e.selected[k] = axisMap_[k] < kAxisCount ? v[axisMap_[k]] : 0.0f;
    }
    e.axes = e.selected;
    const bool sharedTriggers = rawLayout_ == kRawLayoutSharedTriggers || rawLayout_ == kRawLayoutFiveAxes;
    if (sharedTriggers) {
        if (e.axes[5] < -kSharedTriggerNoise) e.axes[5] = 0.0f;
        e.axes[4] = e.axes[4] > kSharedTriggerNoise ? 0.0f : -e.axes[4];
    }
    for (float& a : e.axes) {
        if (std::fabs(a) < deadZone_) a = 0.0f;
    }

    const bool pulled5 = e.axes[5] >= triggerThreshold_;
    const bool pulled4 = e.axes[4] >= triggerThreshold_;
    if (rawLayout_ == kRawLayoutSharedTriggers) {
        if (pulled5) e.raw |= bit(kSharedTriggerBit5);
        if (pulled4) e.raw |= bit(kSharedTriggerBit4);
    } else if (rawLayout_ == kRawLayoutFiveAxes) {
        // A pad too small for the d-pad block gives negative bits, which set nothing.
        if (pulled5) e.raw |= bit(dpad);
        if (pulled4) e.raw |= bit(trigger4);
    }
    for (int k = 0; k < kStickCount; ++k) {
        if (std::fabs(e.axes[k]) >= deadZone_) e.stick |= uint8_t(1u << k);
    }
    return e;
}

void GamePad::update(float dt, int buttonCount, const uint8_t* buttons, int axisCount, const float* axes,
                     const io::hid::PadKeyLayout* layout)
{
    const int n = buttons != nullptr ? std::clamp(buttonCount, 0, kButtonCount) : 0;
    const int m = axes != nullptr ? std::clamp(axisCount, 0, kAxisCount) : 0;
    // Copied first: updateFromJoystick hands in the stored arrays themselves.
    std::array<uint8_t, kButtonCount> inButtons{};
    std::array<float, kAxisCount> inAxes{};
    std::copy_n(buttons, n, inButtons.begin());
    std::copy_n(axes, m, inAxes.begin());
    storedButtons_ = inButtons;
    storedAxes_ = inAxes;
    storedButtonCount_ = n;
    storedAxisCount_ = m;

    const Evaluation e = evaluate(n, inButtons.data(), m, inAxes.data(), layout);
    const uint32_t oldOn = rawOn_;
    const uint8_t oldAxisOn = axisOn_;
    active_ = true;
    previousAxes_ = axes_;
    axes_ = e.axes;
    selectedAxes_ = e.selected;
    rawOn_ = e.raw;
    rawAxisCount_ = m;
    axisOn_ = e.stick;
    rawReleased_ = oldOn & ~e.raw;
    rawNew_ = e.raw & ~oldOn;
    axisReleased_ = oldAxisOn & ~e.stick;
    axisNew_ = e.stick & ~oldAxisOn;

    // A pad that has just brought its buttons gets maps for its counts; the
    // re-selection clears this update's state, so its presses count as new
    // in the next update.
    const int previousCount = rawButtonCount_;
    rawButtonCount_ = e.buttonCount;
    if (previousCount == 0 && e.buttonCount != 0 && padType_ == kDefaultPadType) setPadType(kDefaultPadType);

    onMask_ = logicalMask(rawOn_, axisOn_);
    triggerMask_ = logicalMask(rawNew_, axisNew_);
    releaseMask_ = logicalMask(rawReleased_, axisReleased_);
    rawRepeat_ = repeatBits(buttonRepeat_, oldOn, e.raw, dt);
    axisRepeat_ = uint8_t(repeatBits(axisRepeatTimers_, oldAxisOn, e.stick, dt));
    repeatMask_ = logicalMask(rawRepeat_, axisRepeat_);

    if (listener_ != nullptr) {
        listener_->onPadOn(onMask_);
        listener_->onPadTrigger(triggerMask_);
        listener_->onPadRelease(releaseMask_);
        listener_->onPadRepeat(repeatMask_);
    }
}

void GamePad::updateFromJoystick(const io::hid::PadKeyLayout* layout)
{
    update(0.0f, storedButtonCount_, storedButtons_.data(), storedAxisCount_, storedAxes_.data(), layout);
}

uint32_t GamePad::logicalMask(uint32_t raw, uint8_t stick) const
{
    uint32_t mask = 0;
    for (const MaskRow& row : kMaskRows) {
        // Unassigned entries (255) fall outside the 32 raw bits.
        if ((raw & bit(buttonMap_[row.button])) != 0) mask |= row.bit;
    }
    for (int k = 0; k < kStickCount; ++k) {
        if ((stick & (1u << k)) != 0) mask |= kStickMaskBits[k];
    }
    return mask;
}

void GamePad::resetState()
{
    onMask_ = triggerMask_ = releaseMask_ = repeatMask_ = 0;
    rawOn_ = rawNew_ = rawReleased_ = rawRepeat_ = 0;
    axisOn_ = axisNew_ = axisReleased_ = axisRepeat_ = 0;
    for (RepeatTimer& timer : buttonRepeat_) timer.remaining = 0.0f;
    for (RepeatTimer& timer : axisRepeatTimers_) timer.remaining = 0.0f;
    axes_.fill(0.0f);
    previousAxes_.fill(0.0f);
    selectedAxes_.fill(0.0f);
}

bool GamePad::hasNavigationInput() const
{
    const Evaluation e =
        evaluate(storedButtonCount_, storedButtons_.data(), storedAxisCount_, storedAxes_.data(), nullptr);
    return (logicalMask(e.raw, e.stick) & kNavigationMask) != 0;
}

namespace {

// The analogue codes of the key actions: the four stick bits, then the right
// and the left trigger as buttons.
constexpr uint32_t kAnalogBits[] = {0x100000, 0x200000, 0x400000, 0x800000, 0x800, 0x400};

bool testAnalog(uint32_t mask, int code)
{
    return code >= 0 && code < int(std::size(kAnalogBits)) && (mask & kAnalogBits[code]) != 0;
}

} // namespace

bool GamePad::isAnalogTrigger(int code) const
{
    return testAnalog(triggerMask_, code);
}

bool GamePad::isAnalogOn(int code) const
{
    return testAnalog(onMask_, code);
}

bool GamePad::isAnalogRelease(int code) const
{
    return testAnalog(releaseMask_, code);
}

bool GamePad::isAnalogRepeat(int code) const
{
    return testAnalog(repeatMask_, code);
}

} // namespace dravel::fw::input
