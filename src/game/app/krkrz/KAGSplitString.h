#pragma once
// Splitting a tag's list attribute ("a,b,,c") into its fields.
//
// Stand-in: the scenario text services' string helper plugs in here.
#include <string>
#include <string_view>
#include <vector>

namespace mirel::app::krkrz {

// The pieces between delimiters, in order. With `keepEmpty` an empty piece
// between two delimiters (or before the first) stays; without it empty
// pieces are dropped. A delimiter at the very end gives no trailing piece.
std::vector<std::string> splitString(std::string_view text, char delimiter, bool keepEmpty);

} // namespace mirel::app::krkrz
