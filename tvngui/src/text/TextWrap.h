#pragma once
// Splitting text into the pieces a text node's line breaker never splits,
// and the units its ellipsis cuts by. Languages are the manager's language
// indices (0 "jp", 2 "en", 8 "ch", 9 "ck", ...). The piece "\n" stands for a
// forced line break. Invalid UTF-8 never makes a step read past the end or
// stop advancing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tvn::gui::TextWrap {

// The pieces of the text, in six stages: lines, separators, words, the
// special words, the language pass and the punctuation join.
std::vector<std::string> wrapLines(std::int32_t language, std::string_view text);
// The units by which the ellipsis cuts a line.
std::vector<std::string> splitUnits(std::int32_t language, std::string_view text);
// The text cut at every "\n" (removed): n newlines give n + 1 lines.
std::vector<std::string> splitLines(std::string_view text);

// 1 below 0x80, 2 to 6 for the lead bytes of those lengths, 0 for a
// continuation byte, 0xFE and 0xFF.
std::int32_t utf8SequenceLength(unsigned char lead);
// Characters up to the end or a zero byte; counting stops at a byte that
// cannot begin a character.
std::int32_t utf8CharCount(std::string_view text);

} // namespace tvn::gui::TextWrap
