#pragma once
// A frame or layer name used as a whole-text ECMAScript pattern. A name that
// is not a valid pattern (names come from game data) is compared as plain
// text, with a warning for the object that carries it.
#include <cstddef>
#include <optional>
#include <regex>
#include <string>
#include <string_view>

namespace dravel::fw::view {

class Object;

class NamePattern {
public:
    // Longer texts are not compiled: the compiler recurses once per nesting
    // level, and a definition may hold names of any length.
    static constexpr std::size_t kMaxPatternLength = 256;

    void compile(const Object& owner, std::string text);
    bool matches(std::string_view text) const;
    // False when the name is compared literally.
    bool isPattern() const { return regex_.has_value(); }

private:
    std::string text_;
    std::optional<std::regex> regex_;
};

} // namespace dravel::fw::view
