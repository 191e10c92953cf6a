/*
 * Wraps the application's run from environment set-up to exit code. The environment comes first,
 * because the instance guard, the development check and the crash handler all depend on it.
 */
#include "dravel/fw/platform/ProcessEntry.h"

#include "dravel/fw/platform/Debugger.h"
#include "dravel/fw/platform/AppEnvironment.h"
#include "fw/platform/posix/SingleInstance.h"
#include "orlet/OlCrashHandler.h"

namespace dravel::fw::platform {

int runProcess(int argc, char** argv, HostKind host, OffscreenSize offscreen)
{
    setupApplicationEnvironment();
    const ApplicationEnvironment& env = applicationEnvironment();

    SingleInstanceGuard guard;
    // Only an installed copy is limited to one instance; a second start ends quietly with 0.
    if (env.installMode && guard.acquire(env.dataDirectory) == SingleInstanceGuard::Result::AlreadyRunning) {
        return 0;
    }

    const bool development = isDevelopmentEnvironment();
    orlet::OlCrashHandler::install(development, env.dataDirectory.c_str(), isDebuggerAttached());

    const int result = runApplication(argc, argv, host, offscreen);
    // Released before the URL is opened, when the application has already finished.
    guard.release();
    openQueuedUpdateUrl();
    return result < 0 ? 1 : 0;
}

} // namespace dravel::fw::platform
