#pragma once
// Input codes and pad bits shared by the key actions and the per-update state
// of the input object.
#include <cstdint>

#include "dravel/fw/input/Input.h"

namespace dravel::fw::input::code {

// Codes 105-119 name pad bits 17-31.
constexpr int kPadHighFirstBit = 17;

inline uint32_t padBit(int code)
{
    const int bit = code >= code::kPadFirst ? code - code::kPadFirst : code - code::kPadHighFirst + kPadHighFirstBit;
    return 1u << bit;
}

// The pad's logical mask bits.
constexpr uint32_t kPadDpad = 0xF;
constexpr uint32_t kPadFace = 0xF0;
constexpr int kPadShoulderShift = 8; // LB, RB, LT, RT: 0x100-0x800
constexpr uint32_t kPadStickClicks = 0x3000;

// Resolved pad bits: LB, RB, LT, RT 1-8, face buttons 0x10-0x80 as the pad's,
// d-pad 0x100-0x800, stick clicks 0x1000-0x2000, then two direction bits
// (negative, positive) per stick axis from 0x4000 on.
constexpr int kResolvedDpadShift = 8;
constexpr uint32_t kResolvedFirstDirection = 0x4000;

// The pad's analogue codes and axes of the triggers.
constexpr int kRightTriggerAxis = 4;
constexpr int kLeftTriggerAxis = 5;

// Keyboard codes of the modifier keys.
constexpr int kKeyShift = 4;
constexpr int kKeyControl = 5;
constexpr int kKeyAlt = 6;

// Own-table entries of the keypad keys that stand in for an idle right stick.
constexpr int kKeypadUp = 28;
constexpr int kKeypadRight = 29;
constexpr int kKeypadDown = 30;
constexpr int kKeypadLeft = 31;

inline int hundredths(float value)
{
    return static_cast<int>(value * 100.0f);
}

} // namespace dravel::fw::input::code
