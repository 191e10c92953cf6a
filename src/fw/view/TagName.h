#pragma once
// Detail pages and their boxes are named by the text before a tag ("@view",
// "@frame", "@layer", "@widget"), found through the load's pattern cache.
#include <cstring>
#include <optional>
#include <string>

#include <re2/re2.h>

#include "dravel/fw/diagram/RegexCache.h"

namespace dravel::fw::view {

// The text before the first occurrence of `tag`, or nothing without one.
inline std::optional<std::string> nameBeforeTag(diagram::RegexCache& regexCache, const char* tag, const char* text)
{
    const re2::RE2* pattern = regexCache.get(tag);
    const re2::StringPiece whole(text, std::strlen(text));
    re2::StringPiece match;
    if (pattern == nullptr || !pattern->Match(whole, 0, whole.size(), re2::RE2::UNANCHORED, &match, 1)) {
        return std::nullopt;
    }
    return std::string(text, static_cast<std::size_t>(match.data() - text));
}

} // namespace dravel::fw::view
