#pragma once
// Where the checked-in fixtures and the built tools are.
#include <string>
#include <string_view>

namespace dravel::test {

// Absolute path of `relative` below tests/fixtures/.
std::string fixturePath(std::string_view relative);
// Absolute path of a built tool, e.g. toolPath("dvtool").
std::string toolPath(std::string_view name);
// Whole content of a fixture file; fails the calling test when it is missing.
std::string readFixture(std::string_view relative);

} // namespace dravel::test
