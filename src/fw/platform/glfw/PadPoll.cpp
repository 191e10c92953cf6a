/*
 * Finds the joystick slot to serve on each update, lets it warm up, and feeds its buttons and axes
 * to the engine's single pad record. pollPadInput walks the slots in order: the first slot with a
 * pad goes to servePad once its warm-up is over, and the others are released. servePad binds the
 * record to the slot, picks the raw layout when the device id changes, then passes the state on.
 * The warm-up counters and the cached setting live in g_padPoll, which padPollState exposes.
 */
#include "fw/platform/glfw/PadPoll.h"

#include "dravel/fw/config/DravelConfig.h"
#include "dravel/fw/frame/MainFrame.h"
#include "fw/platform/glfw/Glfwp.h"
#include "dravel/fw/input/Input.h"

#include <algorithm>
#include <array>
#include <vector>

namespace dravel::fw::platform {
namespace {

struct PadFamily {
    uint16_t vendor;
    // An initializer_list does not own its elements. The table below is brace-initialised at
    // namespace scope, which keeps them alive; a family assembled inside a function and copied out
    // would dangle.
    std::initializer_list<uint16_t> products;
    int type;
};

const std::array<PadFamily, 4> kPadFamilies = {{
    {0x045E,
     {0x0202, 0x0285, 0x0287, 0x0288, 0x0289, 0x028E, 0x0291, 0x02A0, 0x02A1, 0x02D1,
      0x02DD, 0x02E0, 0x02E3, 0x02E6, 0x02EA, 0x02FD, 0x02FF, 0x0719, 0x0B0A, 0x0B12},
     1},
    {0x046D, {0xC21D, 0xC21E, 0xC21F, 0xC242, 0xCA84, 0xCA88, 0xCA8A, 0xCAA3}, 1},
    {0x056E, {0x2004}, 1},
    {0x054C, {0x0268, 0x0306, 0x042F, 0x05C4, 0x05C5, 0x09CC, 0x0BA0}, 0},
}};

// Entry i is the value handed to setButtonMap(i, ...), so button 0 gets 2. Buttons 12 and 13 both
// get 12, just as axes 4 and 5 below both get 2.
constexpr std::array<uint8_t, 18> kType1Buttons = {2, 0, 1, 3, 4, 5, 10, 11, 6, 7, 8, 9, 12, 12, 14, 15, 16, 17};
constexpr std::array<uint8_t, 6> kType1Axes = {0, 1, 4, 3, 2, 2};

PadPollState g_padPoll;

// Does nothing unless the record is bound to this slot, so it can be called for empty slots on
// each poll. Clearing the product id makes a returning pad go through applyRawLayout again.
void releaseSlot(input::Input& input, int slot)
{
    input::GamePad& pad = input.pad();
    if (pad.joystickIndex() == slot) {
        pad.setJoystickIndex(-1);
        if (pad.isActive()) {
            pad.resetState();
        }
        pad.setActive(false);
        pad.setProductId(0);
    }
}

// A new pad: its raw layout from the product table, and the maps that layout
// needs unless the player's own assignment is in place.
void applyRawLayout(input::GamePad& pad, uint32_t productId)
{
    pad.setProductId(productId);
    const int rawLayout = padTypeForDevice(productId);
    pad.setRawLayout(rawLayout);
    if (rawLayout == input::GamePad::kRawLayoutXInput) {
        pad.setIdentityMaps();
    } else if (!pad.isUserMapped() && rawLayout == input::GamePad::kRawLayoutSharedTriggers) {
        for (int i = 0; i < static_cast<int>(kType1Buttons.size()); ++i) {
            pad.setButtonMap(i, kType1Buttons[i]);
        }
        for (int i = 0; i < static_cast<int>(kType1Axes.size()); ++i) {
            pad.setAxisMap(i, kType1Axes[i]);
        }
    } else if (!pad.isUserMapped() && rawLayout == input::GamePad::kRawLayoutLogical) {
        pad.setIdentityMaps();
    }
}

// Reads the setting on the first call only; a later change in the config is not seen while
// padIfInactiveRead stays true.
bool padIfInactive()
{
    if (!g_padPoll.padIfInactiveRead) {
        g_padPoll.padIfInactiveRead = true;
        g_padPoll.padIfInactive = util::DravelConfig::getBool("pad_if_inactive", false);
    }
    return g_padPoll.padIfInactive;
}

void servePad(frame::MainFrame& root, input::Input& input, int slot, float dt, bool focused)
{
    input::GamePad& pad = input.pad();
    const int hold = input.currentPadHold();
    // A hold from 1 to 4 must have its own bit in the valid mask: hold 2 needs bit value 4.
    // Otherwise it falls back to 0 before updatePad reads it.
    if (hold >= 1 && hold <= 4 && (input.validPadHold() & (1u << hold)) == 0) {
        input.changeCurrentPadHold(0);
    }
    int buttonCount = 0;
    int axisCount = 0;
    const unsigned char* buttons = glfwp::getJoystickButtons(slot, buttonCount);
    const float* axes = glfwp::getJoystickAxes(slot, axisCount);
    std::vector<unsigned char> idleButtons;
    std::vector<float> idleAxes;
    // Zeroed arrays of the same lengths let held buttons read as released. The vectors are
    // declared outside this block because updatePad uses their data below.
    if (!focused && !padIfInactive()) {
        idleButtons.assign(static_cast<size_t>(buttonCount), 0);
        idleAxes.assign(static_cast<size_t>(axisCount), 0.0f);
        buttons = idleButtons.data();
        axes = idleAxes.data();
    }
    // The pad device is usable once the Input is initialised.
    if (input.isActive() && pad.joystickIndex() < 0) {
        pad.setJoystickIndex(slot);
        pad.setActive(true);
    }
    const uint32_t published = glfwp::padIndex() == slot ? glfwp::productId() : 0;
    if (published != glfwp::kNoProductId && published != pad.productId()) {
        applyRawLayout(pad, published);
    }
    if (input.isActive() && pad.joystickIndex() == slot) {
        input.updatePad(slot, dt, buttonCount, buttons, axisCount, axes, root.isPadInputBlocked(),
                        input.currentPadHold());
    }
}

bool anySlotHoldsPad()
{
    for (int slot = 0; slot < glfwp::kSlotCount; ++slot) {
        // Unlike pollPadInput, this leaves the warm-up counters alone.
        if (glfwp::pollJoystick(slot) == 1) {
            return true;
        }
    }
    return false;
}

} // namespace

PadPollState& padPollState()
{
    return g_padPoll;
}

int padTypeForDevice(uint32_t deviceId)
{
    if (deviceId == glfwp::kGamepadProductId) {
        return 6;
    }
    // Splits the id: 0x045E028E gives vendor 0x045E and product 0x028E, which is type 1. A known
    // vendor with an unlisted product still gets the default type.
    const auto vendor = static_cast<uint16_t>(deviceId >> 16);
    const auto product = static_cast<uint16_t>(deviceId & 0xFFFFu);
    for (const PadFamily& family : kPadFamilies) {
        if (family.vendor == vendor &&
            std::find(family.products.begin(), family.products.end(), product) != family.products.end()) {
            return family.type;
        }
    }
    return input::GamePad::kDefaultPadType;
}

void checkPadPresence()
{
    if (input::Input* input = input::Input::getInstance()) {
        input->setPadPresent(anySlotHoldsPad());
    }
}

void pollPadInput(frame::MainFrame& root, float dt, bool focused)
{
    input::Input* instance = input::Input::getInstance();
    if (instance == nullptr) {
        return;
    }
    input::Input& input = *instance;
    if (!input.isPadPresent()) {
        for (int slot = 0; slot < glfwp::kSlotCount; ++slot) {
            releaseSlot(input, slot);
        }
    }
    bool taken = false;
    for (int slot = 0; slot < glfwp::kSlotCount; ++slot) {
        int& warmUp = g_padPoll.warmUp[slot];
        // Once a pad is taken, later slots are not polled and their counters stay at 0, so a
        // second pad starts its full warm-up only after the first has gone.
        if (taken || glfwp::pollJoystick(slot) != 1) {
            warmUp = 0;
            releaseSlot(input, slot);
            continue;
        }
        taken = true;
        // Polls 1 to 10 raise the counter from 0 to 10 and keep the record released; poll 11 is
        // the first one served.
        if (warmUp < PadPollState::kWarmUpPolls) {
            ++warmUp;
            releaseSlot(input, slot);
            continue;
        }
        servePad(root, input, slot, dt, focused);
    }
    // The walk polls every slot up to the first pad, so it also tells presence.
    input.setPadPresent(taken);
    input.setXInputSlots(glfwp::xinputMask());
}

} // namespace dravel::fw::platform
