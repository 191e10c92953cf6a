#pragma once
// Where the checked-in fixtures and the built tools are.
#include <string>
#include <string_view>
#include <vector>

namespace dravel::test {

// Absolute path of `relative` below tests/fixtures/.
std::string fixturePath(std::string_view relative);
// Absolute path of a built tool, e.g. toolPath("dvtool").
std::string toolPath(std::string_view name);
// Runs the built tool `name` with `arguments`; its exit code, -1 when it
// could not run or did not exit.
int runTool(std::string_view name, const std::vector<std::string>& arguments);
// A built tool run through the shell: what it printed on the standard
// output and its exit code (-1 when it could not run or did not exit).
// `redirection` picks the streams, e.g. "2>/dev/null" or "2>&1".
struct ToolOutput {
    int exitCode;
    std::string output;
};
ToolOutput runToolOutput(std::string_view name, const std::string& arguments, const char* redirection);
// Whole content of a fixture file; fails the calling test when it is missing.
std::string readFixture(std::string_view relative);

} // namespace dravel::test
