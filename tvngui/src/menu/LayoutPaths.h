#pragma once
// Building the layout file paths of a GUI root from names that come from
// layout files and scripts.
#include <optional>
#include <string>
#include <string_view>

namespace tvn::gui {

// The name with '\' turned into '/', or nothing when it would leave the
// folder it is joined to: an absolute name, a ".." component or a NUL.
std::optional<std::string> rootedLayoutName(std::string_view name);

// True when the path fits the 512-byte path buffer with its terminator;
// a longer one is refused rather than cut into another file's name.
bool fitsPathBuffer(const std::string& path);

} // namespace tvn::gui
