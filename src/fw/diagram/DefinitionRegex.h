#pragma once
// The regular expressions of view definitions (cell names, tags, frame and
// layer name patterns) are RE2's: its matching time grows linearly with the
// text, where a backtracking engine can take exponential time on a pattern
// from game data. Names are byte strings, so one character is one byte
// (Latin-1), as the names were compared before.
#include <memory>
#include <string_view>

namespace re2 {
class RE2;
}

namespace dravel::fw::diagram {

// The compiled pattern, or null when RE2 refuses it (its syntax, or a
// program too large); RE2 itself logs nothing, the caller decides.
std::unique_ptr<const re2::RE2> compileDefinitionRegex(std::string_view pattern);

} // namespace dravel::fw::diagram
