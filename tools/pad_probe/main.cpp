// pad_probe xinput [--dpad LIST] [--buttons LIST] [--lx N] [--ly N] [--rx N] [--ry N]
//                  [--lt N] [--rt N] [--full]
// pad_probe joystick [--x N] [--y N] [--z N] [--r N] [--u N] [--v N] [--buttons LIST]
//                    [--pov N] [--has LIST] [--vendor N] [--product N] [--full]
// Puts one pad at joystick 0, as a gamepad or as a plain joystick, polls it
// through the joystick layer and prints
//   pov P x X y Y        the position record's hat and first two axes
//   buttons I,J,...      the set entries of the 28-entry button array, "-" when none
// and with --full
//   axes N A,B,...       the axis array's N available entries
//   product XXXXXXXX     the product id the layer reports
// Gamepad lists: --dpad up,down,left,right; --buttons a,b,x,y,lb,rb,back,start,ls,rs.
// Sticks -32768..32767 (y up), triggers 0..255. Joystick axes and POV 0..65535
// (POV 65535 centred, the default; axes rest at 32767), buttons 1..32,
// --has z,r,u,v,pov, vendor and product 0..0xFFFF. Exit 0 done, 1 when the
// layer did not take the pad, 2 usage.
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "fw/platform/glfw/Glfwp.h"
#include "fw/platform/glfw/InjectedJoysticks.h"

namespace {

using glfwp::XInputState;

struct Name {
    std::string_view name;
    uint32_t bit;
};

constexpr Name kDpadNames[] = {
    {"up", glfwp::kXInputDpadUp},
    {"down", glfwp::kXInputDpadDown},
    {"left", glfwp::kXInputDpadLeft},
    {"right", glfwp::kXInputDpadRight},
};
constexpr uint16_t kDpadBits =
    glfwp::kXInputDpadUp | glfwp::kXInputDpadDown | glfwp::kXInputDpadLeft | glfwp::kXInputDpadRight;
constexpr Name kGamepadButtonNames[] = {
    {"a", glfwp::kXInputA},
    {"b", glfwp::kXInputB},
    {"x", glfwp::kXInputX},
    {"y", glfwp::kXInputY},
    {"lb", glfwp::kXInputLeftShoulder},
    {"rb", glfwp::kXInputRightShoulder},
    {"back", glfwp::kXInputBack},
    {"start", glfwp::kXInputStart},
    {"ls", glfwp::kXInputLeftThumb},
    {"rs", glfwp::kXInputRightThumb},
};
constexpr Name kCapabilityNames[] = {
    {"z", glfwp::kHasZ}, {"r", glfwp::kHasR}, {"u", glfwp::kHasU}, {"v", glfwp::kHasV}, {"pov", glfwp::kHasPov},
};

struct StickOption {
    std::string_view name;
    int16_t XInputState::*field;
};
constexpr StickOption kStickOptions[] = {
    {"--lx", &XInputState::thumbLX},
    {"--ly", &XInputState::thumbLY},
    {"--rx", &XInputState::thumbRX},
    {"--ry", &XInputState::thumbRY},
};
struct TriggerOption {
    std::string_view name;
    uint8_t XInputState::*field;
};
constexpr TriggerOption kTriggerOptions[] = {
    {"--lt", &XInputState::leftTrigger},
    {"--rt", &XInputState::rightTrigger},
};
// Position axes X, Y, Z, R, U, V.
constexpr std::string_view kAxisOptions[] = {"--x", "--y", "--z", "--r", "--u", "--v"};

constexpr uint32_t kCentredAxis = 32767;
constexpr uint32_t kProbeButtonCount = 32;

int usage()
{
    std::fprintf(stderr,
                 "usage: pad_probe xinput [--dpad LIST] [--buttons LIST] [--lx N] [--ly N] [--rx N] [--ry N]\n"
                 "                        [--lt N] [--rt N] [--full]\n"
                 "       pad_probe joystick [--x N] [--y N] [--z N] [--r N] [--u N] [--v N] [--buttons LIST]\n"
                 "                          [--pov N] [--has LIST] [--vendor N] [--product N] [--full]\n");
    return 2;
}

// A whole number in [min, max]; base 0 also takes 0x hexadecimal.
bool parseNumber(const char* text, int base, long min, long max, long& out)
{
    char* end = nullptr;
    out = std::strtol(text, &end, base);
    return end != text && *end == '\0' && out >= min && out <= max;
}

// Calls `item` for each comma-separated entry; false on an empty entry or
// when `item` refuses one.
template <typename Item>
bool forEachItem(std::string_view list, Item item)
{
    while (true) {
        const size_t comma = list.find(',');
        const std::string_view entry = list.substr(0, comma);
        if (entry.empty() || !item(entry)) {
            return false;
        }
        if (comma == std::string_view::npos) {
            return true;
        }
        list.remove_prefix(comma + 1);
    }
}

bool parseNames(std::string_view list, std::span<const Name> names, uint32_t& bits)
{
    bits = 0;
    return forEachItem(list, [&](std::string_view entry) {
        for (const Name& name : names) {
            if (name.name == entry) {
                bits |= name.bit;
                return true;
            }
        }
        return false;
    });
}

bool parseButtonNumbers(std::string_view list, uint32_t& bits)
{
    bits = 0;
    return forEachItem(list, [&](std::string_view entry) {
        long number = 0;
        if (!parseNumber(std::string(entry).c_str(), 10, 1, 32, number)) {
            return false;
        }
        bits |= 1u << (number - 1);
        return true;
    });
}

bool applyGamepadOption(std::string_view option, const char* value, XInputState& state)
{
    uint32_t bits = 0;
    long number = 0;
    if (option == "--dpad" || option == "--buttons") {
        const bool dpad = option == "--dpad";
        if (!parseNames(value, dpad ? std::span<const Name>(kDpadNames) : std::span<const Name>(kGamepadButtonNames),
                        bits)) {
            return false;
        }
        const uint16_t group = dpad ? kDpadBits : uint16_t(~kDpadBits);
        state.buttons = uint16_t((state.buttons & ~group) | bits);
        return true;
    }
    for (const StickOption& stick : kStickOptions) {
        if (option == stick.name) {
            if (!parseNumber(value, 10, -32768, 32767, number)) {
                return false;
            }
            state.*stick.field = int16_t(number);
            return true;
        }
    }
    for (const TriggerOption& trigger : kTriggerOptions) {
        if (option == trigger.name) {
            if (!parseNumber(value, 10, 0, 255, number)) {
                return false;
            }
            state.*trigger.field = uint8_t(number);
            return true;
        }
    }
    return false;
}

bool applyJoystickOption(std::string_view option, const char* value, glfwp::JoystickPosition& position,
                         glfwp::JoystickCaps& caps)
{
    long number = 0;
    for (size_t axis = 0; axis < std::size(kAxisOptions); ++axis) {
        if (option == kAxisOptions[axis]) {
            if (!parseNumber(value, 10, 0, 65535, number)) {
                return false;
            }
            position.axes[axis] = uint32_t(number);
            return true;
        }
    }
    if (option == "--buttons") {
        return parseButtonNumbers(value, position.buttons);
    }
    if (option == "--has") {
        return parseNames(value, kCapabilityNames, caps.capabilities);
    }
    if (option == "--pov" && parseNumber(value, 10, 0, 65535, number)) {
        position.pov = uint32_t(number);
        return true;
    }
    if ((option == "--vendor" || option == "--product") && parseNumber(value, 0, 0, 0xFFFF, number)) {
        (option == "--vendor" ? caps.vendorId : caps.productId) = uint16_t(number);
        return true;
    }
    return false;
}

void printRecord(bool full)
{
    const glfwp::JoystickPosition& position = glfwp::position();
    std::printf("pov %u x %u y %u\n", position.pov, position.axes[0], position.axes[1]);

    int count = 0;
    const unsigned char* buttons = glfwp::getJoystickButtons(0, count);
    std::string pressed;
    for (int i = 0; i < count; ++i) {
        if (buttons[i] != 0) {
            pressed += (pressed.empty() ? "" : ",") + std::to_string(i);
        }
    }
    std::printf("buttons %s\n", pressed.empty() ? "-" : pressed.c_str());
    if (!full) {
        return;
    }

    const float* axes = glfwp::getJoystickAxes(0, count);
    std::printf("axes %d ", count);
    for (int i = 0; i < count; ++i) {
        std::printf(i == 0 ? "%g" : ",%g", double(axes[i]));
    }
    std::printf("%s\nproduct %08X\n", count == 0 ? "-" : "", glfwp::productId());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        return usage();
    }
    const std::string_view mode = argv[1];
    if (mode != "xinput" && mode != "joystick") {
        return usage();
    }
    XInputState state;
    glfwp::JoystickPosition position;
    position.axes.fill(kCentredAxis);
    position.pov = glfwp::kPovCentred;
    glfwp::JoystickCaps caps;
    caps.buttonCount = kProbeButtonCount;
    bool full = false;
    for (int i = 2; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--full") {
            full = true;
            continue;
        }
        if (i + 1 >= argc) {
            return usage();
        }
        const char* value = argv[++i];
        const bool applied = mode == "xinput" ? applyGamepadOption(option, value, state)
                                              : applyJoystickOption(option, value, position, caps);
        if (!applied) {
            return usage();
        }
    }

    glfwp::InjectedJoysticks joysticks;
    if (mode == "xinput") {
        joysticks.setGamepad(0, state);
    } else {
        joysticks.setJoystick(0, position, caps);
    }
    glfwp::setBackend(&joysticks);
    const bool taken = glfwp::pollJoystick(0) == 1;
    if (taken) {
        printRecord(full);
    } else {
        std::fprintf(stderr, "pad_probe: the joystick layer did not take the pad\n");
    }
    glfwp::setBackend(nullptr);
    return taken ? 0 : 1;
}
