/*
 * Times a polled wait on the steady clock, so changes to the system time do not affect it. The
 * call that starts the wait also tests it, so a zero timeout expires at once.
 */
#include "fw/frame/ComponentWait.h"

#include "dravel/fw/util/LogOutput.h"

namespace dravel::fw::frame {

bool ComponentWait::expired(std::chrono::milliseconds timeout, const char* label)
{
    const auto now = std::chrono::steady_clock::now();
    if (!waiting_) {
        waiting_ = true;
        start_ = now;
    }
    if (now - start_ < timeout) {
        return false;
    }
    waiting_ = false;
    debugPrint("%s gave no answer within %lld ms; going on without it\n", label,
               static_cast<long long>(timeout.count()));
    return true;
}

} // namespace dravel::fw::frame
