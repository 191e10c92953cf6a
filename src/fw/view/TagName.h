#pragma once
// Detail pages and their boxes are named by the text before a tag ("@view",
// "@frame", "@layer", "@widget"), found through the load's pattern cache.
#include <optional>
#include <regex>
#include <string>

#include "dravel/fw/diagram/RegexCache.h"

namespace dravel::fw::view {

// The text before the first occurrence of `tag`, or nothing without one.
inline std::optional<std::string> nameBeforeTag(diagram::RegexCache& regexCache, const char* tag, const char* text)
{
    const std::regex* pattern = regexCache.get(tag);
    std::cmatch match;
    if (pattern == nullptr || !std::regex_search(text, match, *pattern)) {
        return std::nullopt;
    }
    return std::string(text, static_cast<std::size_t>(match.position(0)));
}

} // namespace dravel::fw::view
