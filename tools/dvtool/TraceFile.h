#pragma once
// The JSON-lines traces the replay commands read: one JSON object a line,
// blank lines skipped. A line that is no object, or that its step refuses,
// ends the replay with "PATH:N: not a trace frame".
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace dvtool {

// Calls `step` with each frame in file order; the command's exit code.
int replayTraceFile(const std::string& path, const std::function<bool(const nlohmann::json& frame)>& step);

} // namespace dvtool
