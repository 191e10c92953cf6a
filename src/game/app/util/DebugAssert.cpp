/*
 * Reports a failed check in rising order of force: the log line first, so that it is written
 * before a debugger break or an exception can stop the caller.
 */
#include "game/app/util/DebugAssert.h"

#include <cstdio>
#include <stdexcept>

#include "dravel/fw/platform/Debugger.h"
#include "dravel/fw/util/EngineSwitches.h"
#include "game/app/util/GameLog.h"

namespace mirel::app::debug {

void DebugAssert::assertFailed(const char* file, std::int32_t line, const char* expression)
{
    // Stays empty for a null expression. An expression longer than 253 characters is cut and loses
    // its closing bracket.
    char bracketed[256] = {};
    if (expression != nullptr) {
        std::snprintf(bracketed, sizeof(bracketed), "[%s]", expression);
    }
    char message[1024];
    std::snprintf(message, sizeof(message), "%s(%d) : %s", file != nullptr ? file : "", line, bracketed);
    MIREL_LOG_ERROR("%s <mirel assertion failed>", message);

    if (dravel::fw::platform::isDebuggerAttached()) {
        dravel::fw::platform::breakIntoDebugger();
    }
    if (dravel::fw::isDebugMode()) {
        throw std::runtime_error("assertion failure!!");
    }
}

} // namespace mirel::app::debug
