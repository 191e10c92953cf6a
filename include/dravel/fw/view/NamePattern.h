#pragma once
// A frame or layer name used as a whole-text pattern (RE2 syntax, one
// character a byte). A name that is not a valid pattern (names come from game
// data) is compared as plain text, with a warning for the object that
// carries it; so is a name without any special character, which only
// matches itself.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace re2 {
class RE2;
}

namespace dravel::fw::view {

class Object;

class NamePattern {
public:
    // Longer texts are not compiled: names are short, and a definition may
    // hold names of any length.
    static constexpr std::size_t kMaxPatternLength = 256;

    void compile(const Object& owner, std::string text);
    // Linear in the length of `text` whatever the pattern. Inline for the
    // plain names, which are most: then it costs a string compare.
    bool matches(std::string_view text) const { return regex_ == nullptr ? text == text_ : matchesPattern(text); }
    // False when the name is compared literally.
    bool isPattern() const { return regex_ != nullptr; }

private:
    bool matchesPattern(std::string_view text) const;

    std::string text_;
    std::shared_ptr<const re2::RE2> regex_;
};

} // namespace dravel::fw::view
