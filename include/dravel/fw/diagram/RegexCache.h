#pragma once
// Compiled regular expressions of one load of a view definition: every cell
// name and every box text is matched, so each pattern is compiled once.
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <string_view>

namespace dravel::fw::diagram {

class RegexCache {
public:
    // The ECMAScript pattern, compiled on first request and kept for the
    // cache's life; null when the pattern does not compile (patterns may come
    // from game data, and a bad one must not end the load).
    const std::regex* get(std::string_view pattern);

private:
    // Null entries remember patterns that failed, so they are tried once.
    std::map<std::string, std::unique_ptr<std::regex>, std::less<>> compiled_;
};

} // namespace dravel::fw::diagram
