// The input object's per-update state and what is asked of it: raw codes,
// axes, activity and the digital state; the modifiers, the resolved pad bits,
// long presses and the mouse-pad switch that each update derives.
#include <algorithm>
#include <cstdlib>

#include "dravel/fw/input/Input.h"
#include "fw/input/InputCodes.h"

namespace dravel::fw::input {

using namespace code;

// Answers false for every code while input is blocked, unless actionsLocked_ is also set. Code 0
// and codes outside the four ranges are never on.
bool Input::isCodeOn(int code) const
{
    if (blocked_ && !actionsLocked_) {
        return false;
    }
    if (code >= 1 && code < KeyboardDevice::kKeyCount) {
        return (keyboard_.state(code) & KeyboardDevice::kHeld) != 0;
    }
    if (code >= code::kMouseFirst && code <= code::kMouseLast) {
        return (mouse_.outHeld() & (1u << (code - code::kMouseFirst))) != 0;
    }
    if (code >= code::kPadFirst && code <= code::kPadLast) {
        return (pad_.onMask() & padBit(code)) != 0;
    }
    if (code >= code::kStickFirst && code <= code::kStickLast) {
        // Each axis has two codes, negative first. An offset of 3 from kStickFirst is axis 1 and
        // odd, so it is on above 0.5.
        const float value = pad_.axis((code - code::kStickFirst) / 2);
        return (code - code::kStickFirst) % 2 == 0 ? value < -0.5f : value > 0.5f;
    }
    return false;
}

// Follows the same block rule and code ranges as isCodeOn, but reads the press bits instead of the
// held ones.
bool Input::isCodeTrigger(int code) const
{
    if (blocked_ && !actionsLocked_) {
        return false;
    }
    if (code >= 1 && code < KeyboardDevice::kKeyCount) {
        return (keyboard_.state(code) & KeyboardDevice::kPressed) != 0;
    }
    if (code >= code::kMouseFirst && code <= code::kMouseLast) {
        return (mouse_.outPressed() & (1u << (code - code::kMouseFirst))) != 0;
    }
    if (code >= code::kPadFirst && code <= code::kPadLast) {
        return (pad_.triggerMask() & padBit(code)) != 0;
    }
    // A stick direction has no press of its own: it answers as held.
    return code >= code::kStickFirst && code <= code::kStickLast && isCodeOn(code);
}

// Kinds 0-2 are the mouse and 3-6 the stick axes 0-3. Pad values come in hundredths, cut towards
// zero, so 0.509 gives 50.
int Input::getAxisValue(int kind) const
{
    if (blocked_ && !actionsLocked_) {
        return 0;
    }
    switch (kind) {
    case 0:
        return mouse_.x();
    case 1:
        return mouse_.y();
    case 2:
        return mouse_.wheel();
    case 3:
    case 4:
    case 5:
    case 6:
        return hundredths(pad_.axis(kind - 3));
    // The triggers are crossed: kind 7 reads axis 5 and kind 8 axis 4, so kind - 3 does not work
    // for them.
    case 7:
        return hundredths(pad_.axis(kLeftTriggerAxis));
    case 8:
        return hundredths(pad_.axis(kRightTriggerAxis));
    default:
        return 0;
    }
}

// While blocked, pad buttons do not count; axis movement does, and only if actionsLocked_ is set.
bool Input::isPadOrAxisActive() const
{
    if (blocked_) {
        return actionsLocked_ && padAxisMoved_;
    }
    return padButtonActive_ || padAxisMoved_;
}

bool Input::isKeyboardOrMouseActive() const
{
    return anyKey_ || mouseMoved_ || mouseButtonActive_;
}

// Merges the values of the own actions by OR. Once ownActions_ is not empty it must reach at least
// entry 31, as the keypad entries are read by index. An empty table, a block or digitalLocked_
// gives the default state.
DigitalState Input::getDigitalState() const
{
    DigitalState state;
    if (ownActions_.empty() || blocked_ || digitalLocked_) {
        return state;
    }
    for (int n = 0; n < kDigitalActionCount; ++n) {
        const KeyAction& action = ownActions_[n];
        state.on |= isOn(action, false);
        state.trigger |= isTrigger(action, false);
        state.release |= isRelease(action, false);
        state.repeat |= isRepeat(action, false);
    }
    if (!actionsLocked_) {
        // Long presses come from actions_, not the own table, and updateLongPresses leaves each
        // value set for a single update.
        for (const KeyAction& action : actions_) {
            state.longPress |= action.longPressValue;
        }
    }
    state.leftX = hundredths(pad_.axis(0));
    state.leftY = hundredths(pad_.axis(1));
    state.rightX = hundredths(pad_.axis(2));
    state.rightY = hundredths(pad_.axis(3));
    if (mousePad_) {
        // The right stick belongs to the cursor's wheel then.
        state.rightX = 0;
        state.rightY = 0;
    } else if (state.rightX == 0 && state.rightY == 0) {
        const auto held = [this](int n) { return isOn(ownActions_[n], false); };
        // With opposite keys held together, right wins over left and, below, up over down.
        state.rightX = held(kKeypadRight) != 0 ? held(kKeypadRight) : held(kKeypadLeft);
        state.rightY = held(kKeypadUp) != 0 ? held(kKeypadUp) : held(kKeypadDown);
    }
    return state;
}

// Reads the keyboard directly and not through isCodeOn, so the modifiers stay current while input
// is blocked.
void Input::updateModifiers()
{
    const auto held = [this](int code) { return (keyboard_.state(code) & KeyboardDevice::kHeld) != 0; };
    modifiers_ = (held(kKeyShift) ? kModifierShift : 0) | (held(kKeyControl) ? kModifierControl : 0) |
                 (held(kKeyAlt) ? kModifierAlt : 0);
}

// Rearranges the pad's held bits into the resolved order. Held 0x402, for example, moves 0x400
// down to 0x4 and 0x2 up to 0x200, giving 0x204.
void Input::updateResolvedPadState()
{
    const uint32_t held = pad_.onMask();
    uint32_t resolved = (held >> kPadShoulderShift) & 0xF;
    resolved |= held & kPadFace;
    resolved |= (held & kPadDpad) << kResolvedDpadShift;
    resolved |= held & kPadStickClicks;
    for (int stick = 0; stick < GamePad::kStickCount; ++stick) {
        if ((held & GamePad::kStickMaskBits[stick]) != 0) {
            // Axis 2 starts at 0x4000 << 4 = 0x40000 for negative, and positive is the next bit,
            // 0x80000.
            const uint32_t negative = kResolvedFirstDirection << (2 * stick);
            resolved |= pad_.axis(stick) < 0.0f ? negative : negative << 1;
        }
    }
    resolvedPad_ = resolved;
}

void Input::updateLongPresses(float dt)
{
    for (KeyAction& action : actions_) {
        if (blocked_ || actionsLocked_ || isOn(action, true) == 0) {
            action.heldTime = 0.0f;
            action.longPressFired = 0;
            action.longPressValue = 0;
        } else if (action.longPressFired == 0) {
            action.heldTime += dt;
            if (action.heldTime >= action.longPressTime) {
                action.longPressFired = 1;
                action.longPressValue = action.value;
            }
        } else {
            action.longPressValue = 0;
        }
    }
}

// Looks only at what can end the present mode, so one call switches at most once. Keys and d-pad
// presses leave the mouse-pad mode; mouse use or a stick beyond 50 hundredths enters it.
void Input::updateMousePadSwitch()
{
    if (!mousePadAutoSwitch_) {
        return;
    }
    // Stick deflections up to half way do not take the cursor.
    constexpr int kStickSwitch = 50;
    if (mousePad_) {
        if (anyKey_ || (pad_.triggerMask() & kPadDpad) != 0) {
            mousePad_ = false;
        }
    } else if (mouseButtonActive_ || mouseMoved_ || std::abs(hundredths(pad_.axis(0))) > kStickSwitch ||
               std::abs(hundredths(pad_.axis(1))) > kStickSwitch) {
        mousePad_ = true;
    }
}

} // namespace dravel::fw::input
