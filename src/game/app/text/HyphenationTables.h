#pragma once
// The US English hyphenation patterns and exception words as constant data,
// written by tools/constants/hyphenation_tables.py from data/hyphenation/.
// Built once at compile time and never changed, so any number of threads may
// read them at once.
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace mirel::app::text {

// A pattern: a key of lower-case letters, "." only as its first or last
// character (the word's start or end), and one level digit per gap, in front
// of each key character and after the last. An exception: a marked word
// (".table.") and one digit per letter of the word, "1" where a hyphen may
// follow it.
struct HyphenationEntry {
    std::string_view key;
    std::string_view value;
};

constexpr std::size_t kHyphenationMinKey = 2;
constexpr std::size_t kHyphenationMaxKey = 9;
constexpr std::size_t kHyphenationTableCount = kHyphenationMaxKey - kHyphenationMinKey + 1;

// Table k holds the keys of k + 2 characters; every table and the exceptions
// are sorted by key bytes.
extern const std::array<std::span<const HyphenationEntry>, kHyphenationTableCount> kHyphenationPatterns;
extern const std::span<const HyphenationEntry> kHyphenationExceptions;

} // namespace mirel::app::text
