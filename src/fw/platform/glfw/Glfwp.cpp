#include "fw/platform/glfw/Glfwp.h"

#include <GLFW/glfw3.h>

#include <array>
#include <optional>

namespace glfwp {
namespace {

std::array<std::optional<InjectedPad>, kSlotCount> g_injected;
int g_polledSlot = -1;
uint32_t g_polledDeviceId = 0;

bool validSlot(int slot)
{
    return slot >= 0 && slot < kSlotCount;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The little-endian 16-bit word at byte `index` of the GUID text.
uint32_t guidWord(std::string_view guid, size_t index)
{
    const size_t at = index * 2;
    const int lowHigh = hexValue(guid[at]);
    const int lowLow = hexValue(guid[at + 1]);
    const int highHigh = hexValue(guid[at + 2]);
    const int highLow = hexValue(guid[at + 3]);
    return static_cast<uint32_t>((highHigh << 12) | (highLow << 8) | (lowHigh << 4) | lowLow);
}

} // namespace

uint32_t deviceIdFromGuid(std::string_view guid)
{
    if (guid.size() != 32) {
        return 0;
    }
    for (char c : guid) {
        if (hexValue(c) < 0) {
            return 0;
        }
    }
    return (guidWord(guid, 4) << 16) | guidWord(guid, 8);
}

int pollJoystick(int slot)
{
    if (!validSlot(slot)) {
        return 0;
    }
    uint32_t deviceId = 0;
    if (g_injected[slot]) {
        deviceId = g_injected[slot]->deviceId;
    } else if (glfwJoystickPresent(GLFW_JOYSTICK_1 + slot) == GLFW_TRUE) {
        const char* guid = glfwGetJoystickGUID(GLFW_JOYSTICK_1 + slot);
        deviceId = guid != nullptr ? deviceIdFromGuid(guid) : 0;
    } else {
        return 0;
    }
    g_polledSlot = slot;
    g_polledDeviceId = deviceId;
    return 1;
}

int polledSlot()
{
    return g_polledSlot;
}
uint32_t polledDeviceId()
{
    return g_polledDeviceId;
}

const unsigned char* getJoystickButtons(int slot, int& count)
{
    count = 0;
    if (!validSlot(slot)) {
        return nullptr;
    }
    if (g_injected[slot]) {
        count = static_cast<int>(g_injected[slot]->buttons.size());
        return g_injected[slot]->buttons.data();
    }
    return glfwGetJoystickButtons(GLFW_JOYSTICK_1 + slot, &count);
}

const float* getJoystickAxes(int slot, int& count)
{
    count = 0;
    if (!validSlot(slot)) {
        return nullptr;
    }
    if (g_injected[slot]) {
        count = static_cast<int>(g_injected[slot]->axes.size());
        return g_injected[slot]->axes.data();
    }
    return glfwGetJoystickAxes(GLFW_JOYSTICK_1 + slot, &count);
}

void injectPad(int slot, InjectedPad pad)
{
    if (validSlot(slot)) {
        g_injected[slot] = std::move(pad);
    }
}

void removeInjectedPad(int slot)
{
    if (validSlot(slot)) {
        g_injected[slot].reset();
    }
}

void clearInjectedPads()
{
    for (auto& pad : g_injected) {
        pad.reset();
    }
}

} // namespace glfwp
