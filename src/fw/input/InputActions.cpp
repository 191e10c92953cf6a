// The input object's key actions: which device a code reads and which bits it
// owns, the default actions and the exclusive flags, the evaluation of one
// action in one state set, and the queries by action number.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "dravel/fw/input/Input.h"
#include "fw/input/InputCodes.h"

namespace dravel::fw::input {
namespace {

using namespace code;

// --- Codes and pad bits ------------------------------------------------------

enum class Source { None, Keyboard, Mouse, PadButton, Trigger, Stick };

// Codes 0 and below, 96-99 and 140-149 are no input at all; the keyboard's
// state table must never be indexed by them.
Source sourceOf(int code)
{
    // Code 0 marks an empty slot in the action tables, so the range starts at 1.
    if (code >= 1 && code < KeyboardDevice::kKeyCount) {
        return Source::Keyboard;
    }
    if (code >= code::kMouseFirst && code <= code::kMouseLast) {
        return Source::Mouse;
    }
    // Tested before the pad range, which also covers the two trigger codes and would otherwise
    // turn them into plain buttons without an analogue value.
    if (code == code::kLeftTrigger || code == code::kRightTrigger) {
        return Source::Trigger;
    }
    if (code >= code::kPadHighFirst && code <= code::kPadLast) {
        return Source::PadButton;
    }
    if (code >= code::kStickFirst && code <= code::kStickLast) {
        return Source::Stick;
    }
    return Source::None;
}

constexpr uint32_t kResolvedLeftStick = 0x3C000;
constexpr uint32_t kResolvedRightStick = 0x3C0000;
// Stick directions are never required of a pad code's modifier.
constexpr uint32_t kResolvedDirections = kResolvedLeftStick | kResolvedRightStick;

// Codes of the pad bits 20-23, the stick axes being active.
constexpr int kLeftStickAxesFirst = 108;
constexpr int kRightStickAxesFirst = 110;

// Pad codes by group: d-pad 120-123, face buttons 124-127, LB RB LT RT
// 128-131, stick clicks 132-133.
constexpr int kDpadCode = code::kPadFirst;
constexpr int kFaceCode = code::kPadFirst + 4;
constexpr int kShoulderCode = code::kPadFirst + 8;
constexpr int kStickClickCode = code::kPadFirst + 12;

// The resolved bits a pad code's own input sets, so that a button does not
// count as a modifier of itself.
uint32_t ownBits(int code)
{
    // Each group maps to consecutive bits in code order: d-pad code 121 gives 0x100 << 1 = 0x200,
    // face code 126 gives 0x10 << 2 = 0x40.
    if (code >= kDpadCode && code < kFaceCode) {
        return 0x100u << (code - kDpadCode);
    }
    if (code >= kFaceCode && code < kShoulderCode) {
        return 0x10u << (code - kFaceCode);
    }
    if (code >= kShoulderCode && code < kStickClickCode) {
        return 1u << (code - kShoulderCode);
    }
    if (code == kStickClickCode || code == kStickClickCode + 1) {
        return 0x1000u << (code - kStickClickCode);
    }
    // Both axis codes of a stick own all four of its direction bits, since an active axis can set
    // either of its two directions.
    if (code == kLeftStickAxesFirst || code == kLeftStickAxesFirst + 1) {
        return kResolvedLeftStick;
    }
    if (code == kRightStickAxesFirst || code == kRightStickAxesFirst + 1) {
        return kResolvedRightStick;
    }
    return 0;
}

// Holding Shift, Control or Alt also sets its modifier bit. This names that bit so
// keyModifiersMatch can leave it out when the key itself is the action's code.
int ownModifier(int code)
{
    switch (code) {
    case kKeyShift:
        return kModifierShift;
    case kKeyControl:
        return kModifierControl;
    case kKeyAlt:
        return kModifierAlt;
    default:
        return 0;
    }
}

// A keyboard or mouse code's modifier test. `strict`: exclusive matching is
// on and the action shares this code's range with other modifiers.
bool keyModifiersMatch(int held, int code, int required, bool strict)
{
    // Taken from both sides, so an action on Shift alone still matches under strict matching: held
    // goes from Shift to 0.
    const int own = ownModifier(code);
    held &= ~own;
    required &= ~own;
    // A required modifier always needs an exact match, strict or not: an action asking for Control
    // fails while Control and Shift are both held. Only an action without a modifier depends on
    // `strict`.
    if (required != 0) {
        return held == required;
    }
    return !strict || held == 0;
}

// A pad code's modifier test: without `strict` every required bit is held;
// with it exactly the required bits are held besides the code's own.
bool padModifiersMatch(uint32_t resolved, int code, int32_t modifier, bool strict)
{
    const uint32_t required = static_cast<uint32_t>(modifier) & ~kResolvedDirections;
    // Decides which held bits count. With code 126, required 0x1 and resolved 0x43, the code's own
    // 0x40 is dropped and 0x3 remains. The loose test looks at 0x1 only and matches; the strict
    // one compares 0x1 with 0x3 and fails.
    const uint32_t considered = strict ? ~kResolvedDirections : required;
    return required == (resolved & ~ownBits(code) & considered);
}

// A stick's magnitude carries the sign of the action's value; a value of 0
// keeps the direction's.
int signedMagnitude(int v, int value)
{
    // A deflection of -45 becomes 45 for a value of 80 and stays -45 for a value of -80; the size
    // of the value plays no part.
    if (value > 0) {
        return std::abs(v);
    }
    if (value < 0) {
        return -std::abs(v);
    }
    return v;
}

// --- State sets (on, trigger, release, repeat) -------------------------------

constexpr uint8_t kKeyBits[] = {KeyboardDevice::kHeld, KeyboardDevice::kPressed, KeyboardDevice::kReleased,
                                KeyboardDevice::kRepeat};

// The array order must stay that of kKeyBits, padMask and padAnalog, because evaluate passes one
// StateSet number to all four.
uint8_t mouseState(const MouseDevice& mouse, int set)
{
    const uint8_t states[] = {mouse.outHeld(), mouse.outPressed(), mouse.outReleased(), mouse.outRepeat()};
    return states[set];
}

uint32_t padMask(const GamePad& pad, int set)
{
    const uint32_t masks[] = {pad.onMask(), pad.triggerMask(), pad.releaseMask(), pad.repeatMask()};
    return masks[set];
}

bool padAnalog(const GamePad& pad, int set, int analogCode)
{
    switch (set) {
    case 0:
        return pad.isAnalogOn(analogCode);
    case 1:
        return pad.isAnalogTrigger(analogCode);
    case 2:
        return pad.isAnalogRelease(analogCode);
    default:
        return pad.isAnalogRepeat(analogCode);
    }
}

// --- Tables ------------------------------------------------------------------

struct DefaultAction {
    // Entries with fewer codes leave zeros here, which sourceOf reports as no input.
    std::array<int32_t, 3> codes;
    // Applies to the first code only, the keyboard one in entries that also have a pad code; the
    // other slots keep KeyAction's default.
    int32_t firstModifier;
    int32_t value;
};

// The first sixteen values are 1 << entry number, and their pad codes are 120 + entry number:
// entry 7 has code 127 and value 128. Entries 6 and 7 share key 3 and differ only by Control,
// which is why the exclusive flag matters here.
constexpr DefaultAction kDefaultActions[Input::kOwnActionCount] = {
    {{54, 16, 120}, 0, 1},
    {{35, 17, 121}, 0, 2},
    {{50, 18, 122}, 0, 4},
    {{32, 15, 123}, 0, 8},
    {{10, 124}, 0, 16},
    {{9, 125}, 0, 32},
    {{3, 126}, 0, 64},
    {{3, 127}, kModifierControl, 128},
    {{89, 128}, 0, 256},
    {{71, 129}, 0, 512},
    {{89, 130}, kModifierControl, 1024},
    {{71, 131}, kModifierControl, 2048},
    {{48, 132}, 0, 4096},
    {{63, 133}, 0, 8192},
    {{1, 134}, 0, 16384},
    {{9, 135}, kModifierShift, 32768},
    {{152}, 0, 0x400000},
    {{151}, 0, 0x200000},
    {{153}, 0, 0x800000},
    {{150}, 0, 0x100000},
    {{156}, 0, 0x4000000},
    {{155}, 0, 0x2000000},
    {{157}, 0, 0x8000000},
    {{154}, 0, 0x1000000},
    {{136}, 0, 0x10000},
    {{137}, 0, 0x20000},
    {{138}, 0, 0x40000},
    {{139}, 0, 0x80000},
    {{66}, 0, 80},
    {{64}, 0, 80},
    {{60}, 0, -80},
    {{62}, 0, -80},
};

// Own-table entries: the first exclusive on the keyboard, the stick
// directions.
constexpr int kExclusiveDefaults = 28;
constexpr int kDigitalOnlyFirst = 16;
constexpr int kDigitalOnlyLast = 23;

// The exclusive flag of a code's range; stick directions and codes that never
// match have none.
uint8_t KeyAction::*exclusiveFlagOf(int code)
{
    if (code >= 1 && code < KeyboardDevice::kKeyCount) {
        return &KeyAction::exclusiveKeyboard;
    }
    if (code >= KeyboardDevice::kKeyCount && code <= code::kMouseLast) {
        return &KeyAction::exclusiveMouse;
    }
    if (code >= code::kPadHighFirst && code <= code::kPadLast) {
        return &KeyAction::exclusivePad;
    }
    return nullptr;
}

// Compares slot by slot, so the same code with an equal modifier does not count as a conflict.
bool usesWithOtherModifier(const KeyAction& action, int32_t code, int32_t modifier)
{
    for (int slot = 0; slot < KeyAction::kSlotCount; ++slot) {
        if (action.codes[slot] == code && action.modifiers[slot] != modifier) {
            return true;
        }
    }
    return false;
}

} // namespace

// The table is copied, and exclusive flags set by the caller are replaced by those
// rebuildActionIndex derives.
void Input::setActionTable(std::span<const KeyAction> actions)
{
    actions_.assign(actions.begin(), actions.end());
    rebuildActionIndex();
}

// Replaces the whole own table, so changes made through setOwnAction are lost.
void Input::setDefaultKeyActions()
{
    ownActions_.assign(kOwnActionCount, KeyAction{});
    for (int n = 0; n < kOwnActionCount; ++n) {
        const DefaultAction& entry = kDefaultActions[n];
        KeyAction& action = ownActions_[n];
        std::copy(entry.codes.begin(), entry.codes.end(), action.codes.begin());
        action.modifiers[0] = entry.firstModifier;
        action.value = entry.value;
        // Set by hand because rebuildActionIndex walks actions_ only. The entries from 28 on stay
        // loose and fire whatever modifiers are held.
        action.exclusiveKeyboard = n < kExclusiveDefaults ? 1 : 0;
        // Makes the stick entries return their bit value instead of the deflection.
        action.digitalOnly = n >= kDigitalOnlyFirst && n <= kDigitalOnlyLast ? 1 : 0;
    }
}

// Stores the action with the flags it brings. A change of codes or modifiers reaches the exclusive
// flags, its own and those of other actions, only when rebuildActionIndex runs.
bool Input::setAction(int n, const KeyAction& action)
{
    if (n < 0 || n >= static_cast<int>(actions_.size())) {
        return false;
    }
    actions_[static_cast<std::size_t>(n)] = action;
    return true;
}

bool Input::setOwnAction(int n, const KeyAction& action)
{
    if (n < 0 || n >= static_cast<int>(ownActions_.size())) {
        return false;
    }
    ownActions_[static_cast<std::size_t>(n)] = action;
    return true;
}

// Finds actions that use one code with different modifiers and marks both sides exclusive. With
// key 3 in one action and Control plus key 3 in another, both get the keyboard flag; under
// exclusive matching, Control and 3 then fire only the second. The cost grows with the square of
// the table size.
void Input::rebuildActionIndex()
{
    // Cleared first, or flags from an earlier table content would survive the conflict that caused
    // them.
    for (KeyAction& action : actions_) {
        action.exclusivePad = action.exclusiveKeyboard = action.exclusiveMouse = 0;
    }
    for (std::size_t k = 0; k < actions_.size(); ++k) {
        for (int slot = 0; slot < KeyAction::kSlotCount; ++slot) {
            const int32_t code = actions_[k].codes[slot];
            const int32_t modifier = actions_[k].modifiers[slot];
            // The flag is per device but covers the whole action: one shared key makes the
            // action's other keyboard slots strict too, while its pad and mouse slots stay as they
            // are.
            uint8_t KeyAction::*flag = exclusiveFlagOf(code);
            if (flag == nullptr) {
                continue;
            }
            bool shared = false;
            for (std::size_t other = 0; other < actions_.size(); ++other) {
                // An action is not compared with itself, so two slots with one code and different
                // modifiers do not make it exclusive.
                if (other != k && usesWithOtherModifier(actions_[other], code, modifier)) {
                    actions_[other].*flag = 1;
                    shared = true;
                }
            }
            if (shared) {
                actions_[k].*flag = 1;
            }
        }
    }
}

void Input::setInputLocked(bool locked)
{
    // The queries by action number test this lock; evaluate does not, so isOn and its siblings
    // still answer for an action passed in directly.
    actionsLocked_ = locked;
    digitalLocked_ = locked;
}

// --- Evaluation ----------------------------------------------------------------

int Input::evaluate(const KeyAction& action, bool analog, StateSet stateSet) const
{
    const int set = static_cast<int>(stateSet);
    // Strictness needs both the global switch and the action's flag for the device; with
    // exclusiveMatching_ off, the derived flags have no effect.
    const bool strictKeyboard = exclusiveMatching_ && action.exclusiveKeyboard != 0;
    const bool strictMouse = exclusiveMatching_ && action.exclusiveMouse != 0;
    const bool strictPad = exclusiveMatching_ && action.exclusivePad != 0;
    // Every matching slot overwrites the result: the last one wins.
    int result = 0;
    for (int slot = 0; slot < KeyAction::kSlotCount; ++slot) {
        const int32_t code = action.codes[slot];
        const int32_t modifier = action.modifiers[slot];
        switch (sourceOf(code)) {
        case Source::Keyboard:
            if ((keyboard_.state(code) & kKeyBits[set]) != 0 &&
                keyModifiersMatch(modifiers_, code, modifier, strictKeyboard)) {
                result = action.value;
            }
            break;
        case Source::Mouse:
            // Mouse states are bit sets in which the first mouse code is bit 0.
            if ((mouseState(mouse_, set) & (1u << (code - code::kMouseFirst))) != 0 &&
                keyModifiersMatch(modifiers_, code, modifier, strictMouse)) {
                result = action.value;
            }
            break;
        case Source::Trigger:
            if (analog) {
                const int axis = code == code::kLeftTrigger ? kLeftTriggerAxis : kRightTriggerAxis;
                if (padAnalog(pad_, set, axis) && padModifiersMatch(resolvedPad_, code, modifier, strictPad)) {
                    result = action.value;
                    // Scales the value by the pull and rounds: 1024 at a pull of 0.5 gives 512.
                    const int scaled = static_cast<int>(static_cast<float>(action.value) * pad_.axis(axis) + 0.5f);
                    // A scaled result of 0 would read as no match, so the full value stays. This
                    // covers the release set, where the axis may already be back at 0.
                    if (action.digitalOnly == 0 && scaled != 0) {
                        result = scaled;
                    }
                }
                break;
            }
            // Without `analog` a trigger is tested like any button, through its bit in the pad
            // mask, and yields the unscaled value.
            [[fallthrough]];
        case Source::PadButton:
            if ((padMask(pad_, set) & padBit(code)) != 0 &&
                padModifiersMatch(resolvedPad_, code, modifier, strictPad)) {
                result = action.value;
            }
            break;
        case Source::Stick: {
            // Codes come in pairs per axis, negative half first: offset 3 from the first stick
            // code is axis 1, positive half; offset 4 is axis 2, negative half.
            const int stick = (code - code::kStickFirst) / 2;
            const bool negative = (code - code::kStickFirst) % 2 == 0;
            const int v = hundredths(pad_.axis(stick));
            const uint32_t required = static_cast<uint32_t>(modifier) & ~kResolvedDirections;
            // The pad's analogue bit stands for an axis, not a direction, so the sign of v picks
            // the half. Required buttons must be held, but extra ones never block a stick, even
            // with strictPad.
            if (padAnalog(pad_, set, stick) && (negative ? v < 0 : v > 0) && (resolvedPad_ & required) == required) {
                result = action.digitalOnly != 0 ? action.value : signedMagnitude(v, action.value);
            }
            break;
        }
        case Source::None:
            break;
        }
    }
    return result;
}

// Returns 0 for no match, so an action whose value is 0 cannot be told from an inactive one on
// keys and buttons. `analog` affects the triggers only; stick codes give their deflection either
// way unless digitalOnly is set.
int Input::isOn(const KeyAction& action, bool analog) const
{
    return evaluate(action, analog, StateSet::On);
}

int Input::isTrigger(const KeyAction& action, bool analog) const
{
    return evaluate(action, analog, StateSet::Trigger);
}

int Input::isRelease(const KeyAction& action, bool analog) const
{
    return evaluate(action, analog, StateSet::Release);
}

int Input::isRepeat(const KeyAction& action, bool analog) const
{
    return evaluate(action, analog, StateSet::Repeat);
}

// --- Queries -------------------------------------------------------------------

int Input::isActionOn(int n) const
{
    // The range test comes before the indexing; an unknown number answers like an inactive action.
    if (n < 0 || n >= static_cast<int>(actions_.size()) || blocked_ || actionsLocked_) {
        return 0;
    }
    return isOn(actions_[n], true);
}

int Input::isActionTrigger(int n) const
{
    if (n < 0 || n >= static_cast<int>(actions_.size()) || blocked_ || actionsLocked_) {
        return 0;
    }
    return isTrigger(actions_[n], true);
}

bool Input::isAnyInput() const
{
    if (blocked_ || actionsLocked_) {
        return false;
    }
    // A pending long-press value counts as input even when no state set matches, and so does a
    // release. The search stops at the first action that qualifies.
    return std::any_of(actions_.begin(), actions_.end(), [this](const KeyAction& action) {
        return action.longPressValue != 0 || isOn(action, false) != 0 || isTrigger(action, false) != 0 ||
               isRelease(action, false) != 0 || isRepeat(action, false) != 0;
    });
}

} // namespace dravel::fw::input
