// The key layout's evaluation: digital and analogue rules, the order of the
// button targets, stick targets and targets outside the raw arrays.
#include "dravel/fw/input/GamePad.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace dravel::fw::input {
namespace {

using io::hid::PadKeyLayout;

// Mask i names the input of its own target: the both-hands layout.
constexpr std::array<uint32_t, PadKeyLayout::kMaskCount> kPassThrough = {
    0x8,       0x4,     0x2,      0x1,      0x100,    0x200,     0x10,      0x20,       0x40,      0x80,
    0x400,     0x1000,  0x2000,   0x800,    0x4000,   0x40000,   0x20000,   0x10000,    0x8000,    0x800000,
    0x1000000, 0x80000, 0x100000, 0x200000, 0x400000, 0x2000000, 0x8000000, 0x10000000, 0x4000000, 0x20000000};

// Raw input and the evaluation's output for a pad of `type`.
struct Evaluation {
    // `n` and `m` are the raw array sizes; all four arrays start at zero. The pad type selects the
    // map from logical buttons and axes to raw indices.
    explicit Evaluation(int type = 0, int n = GamePad::kButtonCount, int m = GamePad::kAxisCount)
        : buttons(n), axes(m), outButtons(n), outAxes(m)
    {
        pad.setPadType(type);
    }

    // Input and output are separate arrays, so a target written early cannot feed a rule evaluated
    // later.
    void run(const PadKeyLayout& layout)
    {
        pad.applyKeyLayout(layout, int(buttons.size()), buttons.data(), outButtons.data(), int(axes.size()),
                           axes.data(), outAxes.data());
    }

    GamePad pad;
    std::vector<uint8_t> buttons;
    std::vector<float> axes;
    std::vector<uint8_t> outButtons;
    std::vector<float> outAxes;
};

// One rule on its own: the other masks keep their defaults, so what the checked target shows comes
// from `value`.
PadKeyLayout layoutWith(int mask, uint32_t value)
{
    PadKeyLayout layout;
    layout.masks[mask] = value;
    return layout;
}

TEST(PadKeyLayout, TheBothHandsLayoutPassesMappedInputThrough)
{
    Evaluation e;
    for (int i = 0; i < GamePad::kButtonCount; ++i) e.buttons[i] = i % 3 == 0 ? 1 : 0;
    // Any non-zero raw value counts as pressed and leaves as 1, so 7 must not come through as 7.
    e.buttons[9] = 7;
    e.axes = {-0.3f, 0.8f, 0.1f, -1.0f, -1.0f, 0.6f};
    PadKeyLayout layout;
    layout.masks = kPassThrough;
    // Stale content in the output: buttons that are no target must be cleared to 0, not left as
    // they were.
    e.outButtons.assign(e.outButtons.size(), 9);
    e.run(layout);

    std::vector<uint8_t> expected(GamePad::kButtonCount, 0);
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15, 16, 17, 24, 25, 26, 27}) {
        expected[i] = e.buttons[i] != 0 ? 1 : 0;
    }
    EXPECT_EQ(e.outButtons, expected) << "buttons 12, 13 and 18-23 are no target";
    EXPECT_EQ(e.outAxes, e.axes);
}

// An axis presses a button from 0.4 on, the limit included: 0.4 presses, 0.39 and 0.3 do not.
// Stick rules look at one direction, so 0x2000 takes axis 1 at -0.5 but not at 0.9. With several
// bits set, one matching source is enough.
TEST(PadKeyLayout, DigitalRulesDriveAButton)
{
    struct Case {
        uint32_t mask;
        int input;
        float value;
        uint8_t pressed;
    };
    // input: a logical button (value unused) or, as -1 - k, axis k.
    const Case cases[] = {
        {0x2000, -2, -0.5f, 1},     {0x2000, -2, -0.3f, 0},    {0x2000, -2, -0.4f, 1}, {0x2000, -2, 0.9f, 0},
        {0x800, -2, 0.4f, 1},       {0x4000, -6, 0.4f, 1},     {0x4000, -6, 0.39f, 0}, {0x20000000, -5, 0.5f, 1},
        {0x20000000, -6, 0.9f, 0},  {0x40000, 0, 0.0f, 1},     {0x40000, 1, 0.0f, 0},  {0x40000 | 0x2000, -2, -0.6f, 1},
        {0x10000000, -4, -0.4f, 1}, {0x4000000, -4, -0.9f, 0},
    };
    for (const Case& c : cases) {
        Evaluation e;
        if (c.input >= 0) {
            e.buttons[c.input] = 1;
        } else {
            // Undoes the table's encoding: -2 is axis 1, and -6 is axis 5.
            e.axes[-1 - c.input] = c.value;
        }
        // Mask 3 drives button 14 (up).
        e.run(layoutWith(3, c.mask));
        EXPECT_EQ(e.outButtons[14], c.pressed)
            << std::hex << c.mask << " input " << std::dec << c.input << " at " << c.value;
    }
}

// Analogue targets have no 0.4 limit: 0.05 comes through. Sources are neither added nor compared,
// so 0.3 wins over 0.7 because its rule is looked at first, and that order is not ascending bit
// value: 0x1000 goes before 0x800. A negative stick half gives its size, -0.5 becoming 0.5, while
// a trigger axis keeps its sign. A held button counts as 1.0.
TEST(PadKeyLayout, AnalogRulesTakeTheFirstNonZeroSource)
{
    struct Case {
        uint32_t mask;
        std::array<float, 6> axes;
        bool button0;
        float value;
    };
    const Case cases[] = {
        {0x1000 | 0x800, {0.0f, 0.7f}, false, 0.7f},
        {0x1000 | 0x800, {0.3f, 0.7f}, false, 0.3f},
        {0x400, {0.5f}, false, 0.0f},
        {0x400, {-0.5f}, false, 0.5f},
        {0x40000 | 0x800, {0.0f, 0.2f}, true, 1.0f},
        {0x4000, {0, 0, 0, 0, 0, -0.6f}, false, -0.6f},
        {0x20000000 | 0x4000, {0, 0, 0, 0, 0.25f, 0}, false, 0.25f},
        {0x4000000, {0, 0, 0, 0.05f}, false, 0.05f},
    };
    for (const Case& c : cases) {
        Evaluation e;
        // Values left out of a case's axis list are zero, so an axis not named there cannot act as
        // a source.
        std::copy(c.axes.begin(), c.axes.end(), e.axes.begin());
        e.buttons[0] = c.button0 ? 1 : 0;
        // Mask 14 drives trigger axis 5.
        e.run(layoutWith(14, c.mask));
        EXPECT_FLOAT_EQ(e.outAxes[5], c.value) << std::hex << c.mask;
    }
}

// Masks 10 and 11 drive the negative and positive half of axis 0, and the halves cancel: left and
// right held together give 1 - 1 = 0.
TEST(PadKeyLayout, StickFromTheDpadHalves)
{
    PadKeyLayout layout;
    layout.masks[10] = 0x8;
    layout.masks[11] = 0x2;
    struct Case {
        bool left;
        bool right;
        float x;
    };
    for (const Case c : {Case{false, true, 1.0f}, Case{true, false, -1.0f}, Case{true, true, 0.0f}}) {
        Evaluation e;
        e.buttons[17] = c.left ? 1 : 0;
        e.buttons[15] = c.right ? 1 : 0;
        // Every raw axis is deflected, so a target that copied its input instead of following its
        // masks would show 0.9.
        e.axes = {0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f};
        e.run(layout);
        EXPECT_EQ(e.outAxes, (std::vector<float>{c.x, 0, 0, 0, 0, 0})) << "stick targets are written with zero masks";
    }
}

// A later target overwrites, it does not combine: held at mask 4 and released at mask 19 gives 0.
// A zero mask on a button target writes nothing, which is why held at mask 5 survives the zeros at
// 19 and 20. Changing the order of evaluation changes these results.
TEST(PadKeyLayout, TheLastTargetWrittenWinsASharedRawIndex)
{
    // Type 1 maps buttons 24-27 all to raw 12, written as masks 4, 5, 19, 20.
    struct Case {
        std::array<uint32_t, 4> masks;
        uint8_t raw12;
    };
    constexpr uint32_t kHeld = 0x40000;     // button 0: raw 2, held
    constexpr uint32_t kReleased = 0x20000; // button 1: raw 0, released
    const Case cases[] = {
        {{kHeld, 0, 0, 0}, 1},         {{kHeld, 0, kReleased, 0}, 0}, {{kReleased, 0, 0, kHeld}, 1},
        {{kReleased, kHeld, 0, 0}, 1}, {{kHeld, kReleased, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        Evaluation e(1);
        // Raw 2 is where type 1 finds logical button 0. Raw 0, behind logical button 1, stays
        // released.
        e.buttons[2] = 1;
        PadKeyLayout layout;
        layout.masks[4] = c.masks[0];
        layout.masks[5] = c.masks[1];
        layout.masks[19] = c.masks[2];
        layout.masks[20] = c.masks[3];
        e.run(layout);
        EXPECT_EQ(e.outButtons[12], c.raw12)
            << c.masks[0] << ' ' << c.masks[1] << ' ' << c.masks[2] << ' ' << c.masks[3];
    }
}

// Both edges of the range check are covered: an index equal to the array size (button 4 of 4, axis
// 2 of 2) and one far beyond it (255 and 200).
TEST(PadKeyLayout, TargetsOutsideTheRawArraysAreSkipped)
{
    // Four raw buttons and two raw axes, with guard bytes behind each array.
    constexpr int kN = 4;
    constexpr int kM = 2;
    GamePad pad;
    pad.setPadType(0);
    pad.setButtonMap(15, 4);
    pad.setButtonMap(16, 255);
    pad.setButtonMap(0, 3);
    pad.setAxisMap(5, 2);
    pad.setAxisMap(1, 200);
    std::array<uint8_t, kN> buttons = {1, 1, 1, 1};
    std::array<float, kM> axes = {0.5f, 0.5f};
    std::array<uint8_t, kN + 4> outButtons;
    std::array<float, kM + 4> outAxes;
    // Values the evaluation would not produce here, so any write past the first kN or kM entries
    // is visible.
    outButtons.fill(0xEE);
    outAxes.fill(7.0f);
    PadKeyLayout layout;
    layout.masks = kPassThrough;
    pad.applyKeyLayout(layout, kN, buttons.data(), outButtons.data(), kM, axes.data(), outAxes.data());
    EXPECT_EQ(outButtons, (std::array<uint8_t, kN + 4>{0, 1, 1, 1, 0xEE, 0xEE, 0xEE, 0xEE}))
        << "raw 0 is no target any more; logical 0 writes raw 3 from raw 3";
    // Logical axis 1 now points at raw 200, so nothing drives raw 1 and it is cleared to 0
    // although its input is 0.5.
    EXPECT_EQ(outAxes, (std::array<float, kM + 4>{0.5f, 0.0f, 7, 7, 7, 7}));
}

} // namespace
} // namespace dravel::fw::input
