#pragma once
// The game's assertion handler. A failed check logs
// "<file>(<line>) : [<condition>] <mirel assertion failed>" at level error,
// traps into an attached debugger, and throws std::runtime_error
// ("assertion failure!!") when the engine's `debug_mode` is on; otherwise the
// caller goes on after its check.
#include <cstdint>

namespace mirel::app::debug {

class DebugAssert {
public:
    static void assertFailed(const char* file, std::int32_t line, const char* expression);
};

} // namespace mirel::app::debug

#define MIREL_ASSERT(condition)         \
    ((condition) ? static_cast<void>(0) \
                 : ::mirel::app::debug::DebugAssert::assertFailed(__FILE__, __LINE__, #condition))
