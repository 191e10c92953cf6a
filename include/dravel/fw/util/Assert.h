#pragma once
// Engine assertions. A failed check always logs
// "<file>(<line>): <condition or message> <dravel assertion failed>" at level
// 100; outside install mode with `debug_mode` on it breaks into an attached
// debugger and then throws std::runtime_error("assertion failure!!").
// Otherwise execution continues after the failed check.
#include <cstdint>

namespace dravel::fw {

// `message` replaces `condition` in the log line when it is not null.
void assertionFailed(const char* file, std::int32_t line, const char* message, const char* condition);

} // namespace dravel::fw

#define DRAVEL_ASSERT(condition) \
    ((condition) ? static_cast<void>(0) : ::dravel::fw::assertionFailed(__FILE__, __LINE__, nullptr, #condition))

#define DRAVEL_ASSERT_MSG(condition, message) \
    ((condition) ? static_cast<void>(0) : ::dravel::fw::assertionFailed(__FILE__, __LINE__, (message), #condition))
