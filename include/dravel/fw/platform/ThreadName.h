#pragma once
// Thread names for debuggers and logs. The system keeps at most 15 bytes of a
// name, so the full name is also kept per thread for log lines.
#include <string>
#include <string_view>

namespace dravel::fw::platform {

inline constexpr size_t kSystemThreadNameMax = 15;

// Names the calling thread.
void setThreadName(std::string_view name);
// The full name the calling thread was given (empty when none).
const std::string& currentThreadName();
// `name` cut to what the system keeps, never inside a UTF-8 character.
std::string systemThreadName(std::string_view name);

} // namespace dravel::fw::platform
