#pragma once
// Compiled regular expressions of one load of a view definition: every cell
// name and every box text is matched, so each pattern is compiled once.
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace re2 {
class RE2;
}

namespace dravel::fw::diagram {

class RegexCache {
public:
    RegexCache();
    ~RegexCache();
    RegexCache(const RegexCache&) = delete;
    RegexCache& operator=(const RegexCache&) = delete;

    // The RE2 pattern (bytes as Latin-1 characters), compiled on first
    // request and kept for the cache's life; null when the pattern does not
    // compile (patterns may come from game data, and a bad one must not end
    // the load).
    const re2::RE2* get(std::string_view pattern);

private:
    // Null entries remember patterns that failed, so they are tried once.
    std::map<std::string, std::unique_ptr<const re2::RE2>, std::less<>> compiled_;
};

} // namespace dravel::fw::diagram
