#include "dravel/fw/diagram/RegexCache.h"

#include <re2/re2.h>

#include "fw/diagram/DefinitionRegex.h"

namespace dravel::fw::diagram {

RegexCache::RegexCache() = default;

RegexCache::~RegexCache() = default;

const re2::RE2* RegexCache::get(std::string_view pattern)
{
    auto found = compiled_.find(pattern);
    if (found == compiled_.end()) {
        // Left null when it fails: the caller decides how an unusable pattern
        // is read.
        found = compiled_.emplace(std::string(pattern), compileDefinitionRegex(pattern)).first;
    }
    return found->second.get();
}

} // namespace dravel::fw::diagram
