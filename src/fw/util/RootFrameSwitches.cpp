#include "fw/util/RootFrameSwitches.h"

namespace dravel::fw::util {
namespace {

bool g_resolutionDeferred = false;
int g_engineSuspendCount = 0;
int g_applicationSuspendCount = 0;

} // namespace

bool isResolutionDeferred()
{
    return g_resolutionDeferred;
}
void setResolutionDeferred(bool on)
{
    g_resolutionDeferred = on;
}

int engineSuspendCount()
{
    return g_engineSuspendCount;
}
int applicationSuspendCount()
{
    return g_applicationSuspendCount;
}

void enterSuspend()
{
    ++g_engineSuspendCount;
    ++g_applicationSuspendCount;
}

void leaveSuspend()
{
    --g_engineSuspendCount;
    --g_applicationSuspendCount;
}

} // namespace dravel::fw::util
