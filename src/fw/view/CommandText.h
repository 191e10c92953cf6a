#pragma once
// Splits command texts at their separators (":" name from parameters, ","
// between parameters, "=" kind from value), each with the blanks around it.
//
// A scanner rather than a regular expression: the standard library's matcher
// recurses once per blank of a run, so a long run of blanks in a definition
// would overflow the stack. The pieces are those a token split at
// `\s*SEP\s*` gives: every piece before a separator (empty ones too), then
// the rest after the last one unless it is empty; a text without a separator
// is one piece, even when empty.
#include <string_view>
#include <vector>

namespace dravel::fw::view {

inline constexpr char kNameSeparator = ':';
inline constexpr char kListSeparator = ',';
inline constexpr char kValueSeparator = '=';

std::vector<std::string_view> splitCommandText(std::string_view text, char separator);

} // namespace dravel::fw::view
