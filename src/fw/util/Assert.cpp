/*
 * Reports a failed check by printing one line in every mode; the mode switches then decide whether
 * the call returns or ends in a breakpoint and an exception. Callers must still handle the bad
 * case after the call, because outside debug mode it simply returns.
 */
#include "dravel/fw/util/Assert.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include "dravel/fw/platform/Debugger.h"
#include "dravel/fw/util/EngineSwitches.h"
#include "dravel/fw/util/LogOutput.h"

namespace dravel::fw {
namespace {

std::string assertionLine(const char* file, std::int32_t line, const char* text)
{
    static constexpr char kFormat[] = "%s(%d): %s <dravel assertion failed>\n";
    const int length = std::snprintf(nullptr, 0, kFormat, file, line, text);
    if (length < 0) {
        return {};
    }
    std::string out(static_cast<std::size_t>(length), '\0');
    // The size counts the terminator, which lands on the string's own closing null; without the
    // extra one the final newline would be cut off.
    std::snprintf(out.data(), out.size() + 1, kFormat, file, line, text);
    return out;
}

} // namespace

void assertionFailed(const char* file, std::int32_t line, const char* message, const char* condition)
{
    const char* text = message != nullptr ? message : condition;
    // Passed as an argument, never as the format: a per-cent sign in the
    // condition is printed as it is.
    debugPrint("%s", assertionLine(file != nullptr ? file : "", line, text != nullptr ? text : "").c_str());

    // Install mode wins: with both switches on, a failure is still only printed.
    if (isInstallMode() || !isDebugMode()) {
        return;
    }
    if (platform::isDebuggerAttached()) {
        platform::breakIntoDebugger();
    }
    throw std::runtime_error("assertion failure!!");
}

} // namespace dravel::fw
