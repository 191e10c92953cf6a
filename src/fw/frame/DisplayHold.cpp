/*
 * Calls the platform only when the flag changes. Holds are not counted, so a single release ends
 * the hold however many acquires came before it.
 */
#include "fw/frame/DisplayHold.h"

#include "dravel/fw/platform/DisplayPower.h"

namespace dravel::fw::frame::DisplayHold {
namespace {

bool g_displayFree = true;

} // namespace

void acquire()
{
    if (g_displayFree) {
        platform::setThreadExecutionState(platform::kEsContinuous | platform::kEsDisplayRequired);
        g_displayFree = false;
    }
}

void release()
{
    if (!g_displayFree) {
        platform::setThreadExecutionState(platform::kEsContinuous);
        g_displayFree = true;
    }
}

bool isHeld()
{
    return !g_displayFree;
}

} // namespace dravel::fw::frame::DisplayHold
