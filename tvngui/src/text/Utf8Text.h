#pragma once
// Counting, cutting and splitting UTF-8 text by characters, for the text
// node's line wrapping. A lead byte that starts no sequence, a sequence
// longer than the bytes left, a missing continuation byte, an overlong form,
// a surrogate or a code point past U+10FFFF makes a text invalid. Positions
// are byte offsets unless named character positions.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tvn::gui {

// Words longer than this many characters are split by the two splitters.
constexpr std::size_t kLongWordCharacters = 16;

// Characters of the text; 0 when it is empty or invalid.
std::size_t utf8Length(std::string_view text);
// `count` characters from character position `first` (-1: to the end); empty
// when the range holds nothing or the text is invalid. Also reads the old
// five- and six-byte forms.
std::string utf8Substr(std::string_view text, int first, int count);
// The pieces between the delimiters, empty ones included; an empty delimiter
// gives the whole text as one piece.
std::vector<std::string> splitString(std::string_view text, std::string_view delimiter);
// Pieces of `n` characters and then the rest, even when it is empty. An
// invalid text, or `n` below 1, gives the whole text as one piece.
std::vector<std::string> splitUtf8Chunks(std::string_view text, int n);
// Long words split at each '-', which stays at the end of every piece but the
// last; other words pass unchanged.
std::vector<std::string> splitLongWordsAtHyphen(const std::vector<std::string>& words);
// Long words cut into pieces of 4 characters; other words pass unchanged.
std::vector<std::string> splitLongWordsIntoChunks(const std::vector<std::string>& words);

// The first '"' or U+300E (U+300F for the close quote) at or after byte
// position `start`; npos when there is none.
std::size_t findOpenQuote(std::string_view text, std::size_t start);
std::size_t findCloseQuote(std::string_view text, std::size_t start);

// Whether the character at the start of `rest` may not begin a line in
// Japanese text (closing marks and punctuation, hiragana).
bool isJapaneseTrailingChar(std::string_view rest);
// Whether the character at the start of `rest` is an honorific prefix (U+304A
// or U+3054).
bool isHonorificPrefix(std::string_view rest);

} // namespace tvn::gui
