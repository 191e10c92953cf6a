/*
 * Keeps the X11 screen saver suspended while the execution state asks for the display. The state
 * flags and the target display are set independently and in either order; each setter stores its
 * value and then applies the combination. The XScreenSaver library is loaded at first need, and
 * without it the state is still tracked but has no effect.
 */
#include "dravel/fw/platform/DisplayPower.h"

#include <dlfcn.h>

#include "dravel/fw/util/LogOutput.h"

namespace dravel::fw::platform {
namespace {

// XScreenSaverSuspend(Display*, Bool); Bool is an int.
using SuspendFunction = void (*)(void* display, int suspend);

void* g_screenSaverDisplay = nullptr;
std::uint32_t g_executionState = kEsContinuous;

SuspendFunction suspendFunction()
{
    // Looked up once, a failure included. The library is not closed, so the pointer stays valid.
    static const SuspendFunction function = [] {
        void* library = ::dlopen("libXss.so.1", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            debugPrint("libXss.so.1 not loaded: the screen saver is left alone\n");
            return SuspendFunction{};
        }
        return reinterpret_cast<SuspendFunction>(::dlsym(library, "XScreenSaverSuspend"));
    }();
    return function;
}

void applyExecutionState()
{
    // Flags set before a display is known wait here; setDisplayPowerTarget applies them later.
    if (g_screenSaverDisplay == nullptr) {
        return;
    }
    if (const SuspendFunction suspend = suspendFunction()) {
        suspend(g_screenSaverDisplay, (g_executionState & kEsDisplayRequired) != 0 ? 1 : 0);
    }
}

} // namespace

void setDisplayPowerTarget(void* x11Display)
{
    // A display that goes away gets its screen saver back first.
    if (g_screenSaverDisplay != nullptr && x11Display != g_screenSaverDisplay &&
        (g_executionState & kEsDisplayRequired) != 0) {
        if (const SuspendFunction suspend = suspendFunction()) {
            suspend(g_screenSaverDisplay, 0);
        }
    }
    g_screenSaverDisplay = x11Display;
    applyExecutionState();
}

std::uint32_t setThreadExecutionState(std::uint32_t flags)
{
    const std::uint32_t previous = g_executionState;
    g_executionState = flags;
    applyExecutionState();
    return previous;
}

} // namespace dravel::fw::platform
