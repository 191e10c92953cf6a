#pragma once
// The two file-name cuts the stage layers and the menus make of resource
// names: the name without its extension, and the name without its folders.
#include <string>
#include <string_view>

namespace mirel::app::util {

// Everything before the last '.'; the whole name when it has none.
std::string removeFileExtension(std::string_view name);

// The part after the last '/' or '\'; the whole path when it has neither.
std::string_view baseFileName(std::string_view path);

} // namespace mirel::app::util
