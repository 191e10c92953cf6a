// host_smoke [--run-seconds N] [--crash] [--inject-pad SLOT]
// Runs the player's host over the stand-in root frame. Exit codes are the
// player's (0 normal end, 1 failure); 2 for a usage error. With
// --inject-pad a plain joystick (a known type-1 device holding its first
// button) sits in SLOT (0-3), and the pad device's final state is printed to
// stdout.
#include "SmokeApplication.h"

#include "fw/platform/glfw/Glfwp.h"
#include "fw/platform/glfw/InjectedJoysticks.h"
#include "dravel/fw/platform/ProcessEntry.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A wired pad of a type-1 family.
constexpr uint16_t kInjectedVendor = 0x045E;
constexpr uint16_t kInjectedProduct = 0x028E;
constexpr int kServedJoysticks = 4;

int usage()
{
    std::fprintf(stderr, "usage: host_smoke [--run-seconds N] [--crash] [--inject-pad SLOT]\n");
    return 2;
}

bool parseNumber(const char* text, double& out)
{
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0' && out >= 0.0;
}

} // namespace

int main(int argc, char** argv)
{
    host_smoke::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        double value = 0.0;
        if (arg == "--run-seconds" && i + 1 < argc && parseNumber(argv[i + 1], value)) {
            options.runSeconds = value;
            ++i;
        } else if (arg == "--crash") {
            options.crash = true;
        } else if (arg == "--inject-pad" && i + 1 < argc && parseNumber(argv[i + 1], value) &&
                   value < kServedJoysticks && value == static_cast<int>(value)) {
            options.injectPadSlot = static_cast<int>(value);
            ++i;
        } else {
            return usage();
        }
    }
    static glfwp::InjectedJoysticks joysticks;
    if (options.injectPadSlot >= 0) {
        glfwp::JoystickPosition position;
        position.axes.fill(32767);
        position.buttons = 1;
        position.pov = glfwp::kPovCentred;
        glfwp::JoystickCaps caps;
        caps.vendorId = kInjectedVendor;
        caps.productId = kInjectedProduct;
        caps.buttonCount = 12;
        joysticks.setJoystick(options.injectPadSlot, position, caps);
        glfwp::setBackend(&joysticks);
    }

    static host_smoke::SmokeApplication application(options);
    dravel::game::applicationInstance = &application;
    const int exitCode = dravel::fw::platform::runProcess(argc, argv);
    if (options.injectPadSlot >= 0) {
        const host_smoke::PadSummary& pad = application.padSummary();
        std::printf("pad slot %d product %08X layout %d type %d held %08X\n", pad.joystickIndex, pad.productId,
                    pad.rawLayout, pad.padType, pad.onMask);
    }
    return exitCode;
}
