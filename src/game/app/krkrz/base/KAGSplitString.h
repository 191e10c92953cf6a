#pragma once
// The string helpers of the scenario code: splitting a list ("a,b,,c")
// into its fields and the file name of a path.
#include <string>
#include <string_view>
#include <vector>

namespace mirel::app::krkrz {

// The fields between delimiters, in order, as a stream reads lines ending
// in the delimiter. With `keepEmpty` an empty field between two delimiters
// (or before the first) stays; without it empty fields are dropped. A
// delimiter at the very end gives no trailing field.
std::vector<std::string> splitString(std::string_view text, char delimiter, bool keepEmpty);

// What follows the last backslash or slash; the whole path without either, the
// empty text when the path ends in one.
std::string getFileNameFromPath(std::string_view path);

} // namespace mirel::app::krkrz
