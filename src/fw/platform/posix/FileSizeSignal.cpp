/*
 * Sets the disposition of SIGXFSZ to ignore for the whole process, using sigaction.
 */
#include "fw/platform/posix/FileSizeSignal.h"

#include <csignal>

namespace dravel::fw::platform {

void ignoreFileSizeSignal()
{
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGXFSZ, &action, nullptr);
}

} // namespace dravel::fw::platform
