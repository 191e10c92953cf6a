// host_smoke [--run-seconds N] [--crash] [--inject-pad SLOT]
// Runs the player's host over the stand-in root frame. Exit codes are the
// player's (0 normal end, 1 failure); 2 for a usage error. With
// --inject-pad a pad (a known type-1 device holding its first button) sits
// in SLOT, and the pad record's final state is printed to stdout.
#include "SmokeApplication.h"

#include "fw/platform/glfw/Glfwp.h"
#include "dravel/fw/platform/ProcessEntry.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A wired pad of a type-1 family.
constexpr uint32_t kInjectedDeviceId = 0x045E028Eu;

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
                   value < glfwp::kSlotCount && value == static_cast<int>(value)) {
            options.injectPadSlot = static_cast<int>(value);
            ++i;
        } else {
            return usage();
        }
    }
    if (options.injectPadSlot >= 0) {
        glfwp::InjectedPad pad;
        pad.deviceId = kInjectedDeviceId;
        pad.buttons.assign(14, 0);
        pad.buttons[0] = 1;
        pad.axes.assign(6, 0.0f);
        glfwp::injectPad(options.injectPadSlot, std::move(pad));
    }

    static host_smoke::SmokeApplication application(options);
    dravel::game::applicationInstance = &application;
    const int exitCode = dravel::fw::platform::runProcess(argc, argv);
    if (options.injectPadSlot >= 0) {
        const host_smoke::PadSummary& pad = application.padSummary();
        std::printf("pad slot %d device %08X type %d updates %d held %08X\n", pad.boundSlot, pad.deviceId, pad.padType,
                    pad.updates, pad.held);
    }
    return exitCode;
}
