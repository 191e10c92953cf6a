#include "dravel/fw/diagram/RegexCache.h"

namespace dravel::fw::diagram {

const std::regex* RegexCache::get(std::string_view pattern)
{
    auto found = compiled_.find(pattern);
    if (found == compiled_.end()) {
        std::unique_ptr<std::regex> regex;
        try {
            regex = std::make_unique<std::regex>(pattern.begin(), pattern.end(), std::regex::ECMAScript);
        } catch (const std::regex_error&) {
            // Left null: the caller decides how an unusable pattern is read.
        }
        found = compiled_.emplace(std::string(pattern), std::move(regex)).first;
    }
    return found->second.get();
}

} // namespace dravel::fw::diagram
