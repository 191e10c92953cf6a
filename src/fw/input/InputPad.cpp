// The input object's pad side: pad holds and their key layouts, the listeners
// that may refuse a hold change, the per-update pad processing with the
// mouse-pad cursor, and the pad state display.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "dravel/fw/debug/DebugString.h"
#include "dravel/fw/input/Input.h"
#include "dravel/fw/input/InputHost.h"
#include "dravel/fw/io/hid/IInputSysCallback.h"
#include "dravel/fw/util/LogOutput.h"
#include "fw/input/InputCodes.h"

namespace dravel::fw::input {
namespace {

using io::hid::PadHoldLayout;
using io::hid::PadKeyLayout;

// Each column of the table below is one hold, so a preset number picks a column and a mask index
// picks a row.
constexpr int kPresetCount = 5;

// The preset masks of the five holds, by mask index (0 where not listed).
constexpr uint32_t kPresets[PadKeyLayout::kMaskCount][kPresetCount] = {
    {0x8, 0x400, 0x2000, 0x2000000, 0x4000000},
    {0x4, 0x800, 0x400, 0x4000000, 0x8000000},
    {0x2, 0x1000, 0x800, 0x8000000, 0x10000000},
    {0x1, 0x2000, 0x1000, 0x10000000, 0x2000000},
    {0x100, 0, 0, 0, 0},
    {0x200, 0, 0, 0, 0},
    {0x10, 0x10, 0x10, 0, 0},
    {0x20, 0x20, 0x20, 0, 0},
    {0x40, 0x40, 0x40, 0, 0},
    {0x80, 0x80, 0x80, 0, 0},
    {0x400, 0, 0, 0, 0},
    {0x1000, 0, 0, 0, 0},
    {0x2000, 0, 0, 0, 0},
    {0x800, 0, 0, 0, 0},
    {0x4000, 0, 0, 0, 0},
    {0x40000, 0x8, 0x1, 0x40000, 0x20000},
    {0x20000, 0x4, 0x8, 0x20000, 0x10000},
    {0x10000, 0x2, 0x4, 0x10000, 0x8000},
    {0x8000, 0x1, 0x2, 0x8000, 0x40000},
    {0x800000, 0, 0, 0, 0},
    {0x1000000, 0, 0, 0, 0},
    {0x80000, 0, 0, 0x80000, 0x80000},
    {0x100000, 0, 0, 0x100000, 0x100000},
    {0x200000, 0, 0, 0x200000, 0x200000},
    {0x400000, 0, 0, 0x400000, 0x400000},
    {0x2000000, 0, 0, 0, 0},
    {0x8000000, 0, 0, 0, 0},
    {0x10000000, 0, 0, 0, 0},
    {0x4000000, 0, 0, 0, 0},
    {0x20000000, 0, 0, 0, 0},
};

// Bit n of a hold mask stands for hold n, as changeCurrentPadHold tests it: 0x01 is hold 0, 0x0A
// is holds 1 and 3, 0x14 is holds 2 and 4.
constexpr uint32_t kHoldBothHands = 0x01;
constexpr uint32_t kHoldsVertical = 0x0A;
constexpr uint32_t kHoldsHorizontal = 0x14;

// The pad's logical mask bit of the left stick's click.
constexpr uint32_t kLeftStickClick = 0x1000;

// Stick values in hundredths inside this band leave the pad cursor still.
constexpr int kPadCursorDeadZone = 26;
// A full deflection of 100 less the dead zone of 26, so that a stick pushed right to the edge
// gives exactly kPadCursorSpeed.
constexpr float kPadCursorRange = 74.0f;

// Subtracting the band, rather than just cutting it out, makes the cursor start slowly at its
// edge: 26 gives 0, 27 gives 1, 100 gives 74 and -100 gives -74.
int outsideDeadZone(int value)
{
    if (value > kPadCursorDeadZone) {
        return value - kPadCursorDeadZone;
    }
    if (value < -kPadCursorDeadZone) {
        return value + kPadCursorDeadZone;
    }
    return 0;
}

// Groups shorter than six leave their last entries zero-initialised; the null name marks them and
// printPadState skips them.
struct ButtonName {
    const char* name;
    uint32_t bit;
};

// The display's button groups: d-pad, face buttons, shoulders, triggers and
// stick clicks, back and start.
constexpr ButtonName kButtonGroups[][6] = {
    {{"LL", 0x8}, {"LU", 0x1}, {"LD", 0x4}, {"LR", 0x2}},
    {{"RD", 0x40}, {"RR", 0x20}, {"RL", 0x80}, {"RU", 0x10}},
    {{"LB", 0x100}, {"RB", 0x200}, {"LT", 0x400}, {"RT", 0x800}, {"LS", 0x1000}, {"RS", 0x2000}},
    {{"BK", 0x4000}, {"ST", 0x8000}},
};

void printLine(const std::string& line)
{
    // The debug text takes at most 255 characters a line.
    debug::DebugString::printf("%.255s\n", line.c_str());
}

} // namespace

// Fills every hold, so the result has no null entries.
std::shared_ptr<PadHoldLayout> Input::makeDefaultHoldLayout()
{
    auto layout = std::make_shared<PadHoldLayout>();
    for (int hold = 0; hold < PadHoldLayout::kHoldCount; ++hold) {
        layout->holds[hold] = std::make_shared<PadKeyLayout>(makePadKeyLayout(hold));
    }
    return layout;
}

// Copies one column of the preset table. A preset outside 0-4 yields a default-constructed layout
// instead of reading past the table.
PadKeyLayout Input::makePadKeyLayout(int preset)
{
    PadKeyLayout layout;
    if (preset < 0 || preset >= kPresetCount) {
        return layout;
    }
    for (int mask = 0; mask < PadKeyLayout::kMaskCount; ++mask) {
        layout.masks[mask] = kPresets[mask][preset];
    }
    return layout;
}

// Registers a copy under a new name; a name already in use is refused and its layout stays as it
// was. Holds the caller left null are taken from the default layout, so that a registered layout
// can be used for each hold. Only the outer object is copied: the key layouts themselves stay
// shared with the caller's.
bool Input::addPadHoldLayout(const std::string& name, const PadHoldLayout& layout)
{
    if (padHoldLayouts_.count(name) != 0) {
        return false;
    }
    auto copy = std::make_shared<PadHoldLayout>(layout);
    for (int hold = 0; hold < PadHoldLayout::kHoldCount; ++hold) {
        if (!copy->holds[hold]) {
            copy->holds[hold] = defaultHoldLayout_->holds[hold];
        }
    }
    padHoldLayouts_.emplace(name, std::move(copy));
    // The current name may have been set before its layout was added, in which case the default
    // has been in use until now.
    selectPadHoldLayout();
    return true;
}

// Returns false for a name already present, whose stored pair is left unchanged.
bool Input::addPadLayoutName(const std::string& name)
{
    return padLayoutNames_.emplace(name, std::make_pair(1, 3)).second;
}

// Unlike selectPadHoldLayout, this does not fall back to the default: an unknown name gives null.
std::shared_ptr<const PadHoldLayout> Input::findPadHoldLayout(const std::string& name) const
{
    const auto found = padHoldLayouts_.find(name);
    return found != padHoldLayouts_.end() ? found->second : nullptr;
}

// The name is kept even if no layout has it yet; the default layout serves until addPadHoldLayout
// supplies one.
void Input::setPadHoldLayoutName(const std::string& name)
{
    currentLayoutName_ = name;
    selectPadHoldLayout();
}

// Resolves the current name again and uses the hold last passed to updatePad, not currentHold_, to
// rebuild the pad's state.
void Input::selectPadHoldLayout()
{
    const auto found = padHoldLayouts_.find(currentLayoutName_);
    currentHoldLayout_ = found != padHoldLayouts_.end() ? found->second : defaultHoldLayout_;
    // The new layout takes effect at once over the pad's last raw input.
    pad_.updateFromJoystick(keyLayoutOfHold(appliedHold_));
}

// Gives null for a hold outside the layout's range. The pointer is borrowed from
// currentHoldLayout_, which keeps the ownership.
const PadKeyLayout* Input::keyLayoutOfHold(int hold) const
{
    if (hold < 0 || hold >= PadHoldLayout::kHoldCount) {
        return nullptr;
    }
    return currentHoldLayout_->holds[hold].get();
}

// Corrects the mask instead of refusing it. Hold 0 is forced on, horizontal holds win over
// vertical ones, and either pair is completed if only one side is given. For example 0x02 becomes
// 0x03 and then 0x0B, while 0x06 becomes 0x07, loses the vertical bit to give 0x05 and ends as
// 0x15.
void Input::setValidPadHold(uint32_t mask)
{
    if ((mask & kHoldBothHands) == 0) {
        debugPrint("Input::setValidPadHold: 両手持ちは無効にできません。両手持ちを有効にします。");
        mask |= kHoldBothHands;
    }
    if ((mask & kHoldsHorizontal) != 0) {
        if ((mask & kHoldsVertical) != 0) {
            debugPrint("Input::setValidPadHold: 縦持ちと横持ちは同時に有効にできません。横持ちを有効にします。");
            mask &= ~kHoldsVertical;
        }
        if ((mask & kHoldsHorizontal) != kHoldsHorizontal) {
            debugPrint("Input::setValidPadHold: 横持ちは左右片方だけを有効にできません。左右とも有効にします。");
            mask |= kHoldsHorizontal;
        }
    } else if ((mask & kHoldsVertical) != 0 && (mask & kHoldsVertical) != kHoldsVertical) {
        debugPrint("Input::setValidPadHold: 縦持ちは左右片方だけを有効にできません。左右とも有効にします。");
        mask |= kHoldsVertical;
    }
    validHoldMask_ = mask;
    // A listener may add or remove listeners while it is called.
    const std::vector<io::hid::IInputSysCallback*> listeners = listeners_;
    for (io::hid::IInputSysCallback* listener : listeners) {
        listener->onValidHoldsChanged(static_cast<int>(mask & 0xFF));
    }
}

// Returns true if the hold is now in effect, including when it already was, in which case no
// listener is called. Otherwise the listeners are first asked and then, if the change stands,
// told. The pad's key layout does not follow from here but from the hold given to updatePad.
bool Input::changeCurrentPadHold(int hold)
{
    // The range test must come first, since shifting by a negative count or by 32 and more is
    // undefined.
    if (hold < 0 || hold >= 32 || (validHoldMask_ & (1u << hold)) == 0) {
        debugPrint("Input::changeCurrentPadHold: 有効な持ち方として設定されていません。無視します。hold=%d", hold);
        return false;
    }
    if (currentHold_ == hold) {
        return true;
    }
    const std::vector<io::hid::IInputSysCallback*> listeners = listeners_;
    // Every listener is asked; the answer left after the last one counts.
    bool accept = true;
    for (io::hid::IInputSysCallback* listener : listeners) {
        listener->onPadHoldChangeRequest(currentHold_, hold, &accept);
    }
    if (!accept) {
        debugPrint("Input::changeCurrentPadHold: コールバックによって拒否されました。無視します。hold=%d", hold);
        return false;
    }
    // Set before the second round, so a listener that asks for the current hold there gets the new
    // one.
    currentHold_ = hold;
    for (io::hid::IInputSysCallback* listener : listeners) {
        listener->onPadHoldChanged(hold);
    }
    return true;
}

// Duplicates are not filtered: a listener added twice is called twice, and each removeListener
// call takes away one entry.
void Input::addListener(io::hid::IInputSysCallback* listener)
{
    listeners_.push_back(listener);
}

void Input::removeListener(io::hid::IInputSysCallback* listener)
{
    const auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it != listeners_.end()) {
        listeners_.erase(it);
    }
}

void Input::setHost(InputHost* host)
{
    host_ = host;
    pad_.setListener(host);
}

// Takes in one slot's raw input and passes it on to the host as cursor, wheel and mouse button
// events. Slots other than the one the pad is bound to are ignored, as is everything while there
// is no action table.
void Input::updatePad(int slot, float dt, int buttonCount, const uint8_t* buttons, int axisCount, const float* axes,
                      bool blocked, int hold)
{
    if (!hasActionTable() || slot != pad_.joystickIndex()) {
        return;
    }
    const PadKeyLayout* layout = keyLayoutOfHold(hold);
    // Remembered so that selectPadHoldLayout can apply a new layout between updates.
    appliedHold_ = hold;
    // The pad is updated even when blocked, so its masks keep up with the buttons; only the events
    // to the host are held back.
    pad_.update(dt, buttonCount, buttons, axisCount, axes, layout);
    blocked_ = blocked;
    if (blocked || host_ == nullptr) {
        return;
    }
    if (mousePad_) {
        movePadCursor();
    }
    const float wheelStick = pad_.axis(3);
    // Only a full deflection scrolls, with the sign turned round, and it does so again on each
    // update while the stick stays there.
    if (wheelStick >= 1.0f) {
        host_->onScroll(-1.0f);
    } else if (wheelStick <= -1.0f) {
        host_->onScroll(1.0f);
    }
    for (int button = 0; button < static_cast<int>(kPadMouseButtonMasks.size()); ++button) {
        const uint32_t mask = kPadMouseButtonMasks[button];
        // These masks mark changes, so a held button is not reported again. If both are set in one
        // update, the press is reported and the release is not.
        if ((pad_.triggerMask() & mask) != 0) {
            host_->onMouseButton(button, true);
        } else if ((pad_.releaseMask() & mask) != 0) {
            host_->onMouseButton(button, false);
        }
    }
}

// Moves the cursor by the left stick's deflection. With the stick at 63 on one axis, 63 - 26 = 37
// is half of the range of 74, so that axis runs at half of kPadCursorSpeed.
void Input::movePadCursor()
{
    const int lx = code::hundredths(pad_.axis(0));
    const int ly = code::hundredths(pad_.axis(1));
    if (lx == 0 && ly == 0) {
        // A click of the idle stick brings the cursor back to the centre.
        if ((pad_.onMask() & kLeftStickClick) == 0 || !host_->padCursorReady()) {
            return;
        }
        int x = host_->screenWidth() / 2;
        int y = host_->screenHeight() / 2;
        host_->offerCursorPoint(x, y);
        host_->onCursorPos(x, y);
        host_->setPadCursorActive();
        return;
    }
    float vx = static_cast<float>(outsideDeadZone(lx)) * kPadCursorSpeed / kPadCursorRange;
    float vy = static_cast<float>(outsideDeadZone(ly)) * kPadCursorSpeed / kPadCursorRange;
    // Limits the combined speed, since a diagonal of 100 and 100 would otherwise run about 1.41
    // times too fast. The added 1 keeps the length from being zero.
    const float length = std::sqrt(vx * vx + vy * vy + 1.0f);
    if (length > kPadCursorSpeed) {
        vx *= kPadCursorSpeed / length;
        vy *= kPadCursorSpeed / length;
    }
    // One factor from the longer screen side serves both axes, so the direction of the stick is
    // kept and the speed grows with the screen.
    const float factor = static_cast<float>(std::max(host_->screenWidth(), host_->screenHeight())) * kPadCursorScale;
    host_->moveCursorBy(static_cast<int>(vx * factor), static_cast<int>(vy * factor));
}

void Input::printPadState(int slot) const
{
    if (!initialized_ || slot < 0) {
        return;
    }
    const bool bound = pad_.joystickIndex() == slot;
    char text[64];
    // The slot is checked against 32 before it is used as a shift count.
    if (slot < 32 && (xinputSlots_ & (1u << slot)) != 0) {
        std::snprintf(text, sizeof text, "[PAD]<%d:XInput>", slot);
    } else {
        // The product id is known only for the bound pad, so other slots show zeros.
        std::snprintf(text, sizeof text, "[PAD]<%d:%08x>", slot, bound ? static_cast<unsigned>(pad_.productId()) : 0u);
    }
    std::string first = text;
    if (!bound || !pad_.isActive()) {
        printLine(first + "(DISABLED)");
        return;
    }
    printLine(first);

    const uint32_t held = pad_.onMask();
    std::string buttons = " ";
    for (const auto& group : kButtonGroups) {
        buttons += ' ';
        for (const ButtonName& button : group) {
            if (button.name != nullptr) {
                // A button that is up prints two blanks, as wide as its name, so the columns do
                // not shift.
                buttons += (held & button.bit) != 0 ? button.name : "  ";
            }
        }
    }
    printLine(buttons);

    // The third number is the deflection's length, which can pass 100: (100, 100) shows 141.
    const auto stick = [this](const char* format, int x, int y) {
        const float fx = pad_.axis(x);
        const float fy = pad_.axis(y);
        char part[32];
        std::snprintf(part, sizeof part, format, code::hundredths(fx), code::hundredths(fy),
                      code::hundredths(std::sqrt(fx * fx + fy * fy)));
        return std::string(part);
    };
    printLine("  " + stick("LS(%4d,%4d)%3d ", 0, 1) + stick("RS(%4d,%4d)%3d", 2, 3));
}

void Input::stepPadLayer()
{
    // Cleared first so that axis values of an earlier step do not carry over into this one.
    frameAxes.fill(0.0f);
    padLayer_.update(pad_);
}

} // namespace dravel::fw::input
