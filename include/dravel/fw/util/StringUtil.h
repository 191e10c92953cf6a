#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// Text helpers of the engine. Text is UTF-8 everywhere; "wide" text is the
// UTF-16 that only appears at operating-system boundaries.
namespace dravel::fw::StringUtil {

// One UTF-8 sequence: its bytes packed with the lead byte highest, and its
// byte count (0 for a byte that cannot start a sequence).
struct Utf8Char {
    std::uint32_t code = 0;
    std::uint8_t length = 0;
};

// Sequence length announced by a lead byte (1 to 6), 0 for a byte that cannot lead.
int utf8SequenceLength(unsigned char lead);

bool isUtf8(std::string_view text, bool& isAscii);
// Decodes the sequence at the start of `text`. Lengths 5 and 6 and bad lead
// bytes assert and give code 0; a sequence cut short by the end of `text`
// gives code 0 and length 0.
Utf8Char decodeUtf8Char(std::string_view text);
// Writes one or two UTF-16 units; returns how many.
int utf8CharToUtf16(Utf8Char ch, char16_t& first, char16_t& second);
// Encodes the code point at `unit` (with `next` for a surrogate pair) as
// UTF-8; `consumed` receives 1 or 2.
Utf8Char utf16ToUtf8Char(char16_t unit, char16_t next, int& consumed);

std::u16string utf8ToWide(std::string_view text);
std::string wideToUtf8(std::u16string_view text);
// The console speaks UTF-8 on this platform, so these copy the text.
std::string utf8ToConsole(std::string_view text);
std::string consoleToUtf8(std::string_view text);
std::string ensureUtf8(std::string_view text);

// True when `text` is well-formed Shift-JIS (single bytes, half-width kana,
// and lead/trail pairs).
bool isShiftJis(std::string_view text);
// '\' to '/' (sparing Shift-JIS trail bytes), then "//" collapsed except at the start.
void normalizeSeparators(std::string& text);
// Absolute path with '/' separators and a lower-case drive letter.
std::string normalizePath(std::string_view text);
// Some piece between '/' or '\' separators is "..": the path climbs out of
// the folder it is taken below.
bool hasParentPiece(std::string_view path);
// At most one plain path piece: no '/', '\' or NUL, and not "." or ".." (an
// empty name passes; callers that need a name check that themselves).
bool isPlainPathPiece(std::string_view name);

std::vector<std::string> split(std::string_view text, std::string_view delimiter);
std::string trim(std::string_view text);
std::string toLower(std::string_view text);
int compareNoCase(std::string_view first, std::string_view second);
void replaceChar(int& count, std::string& text, char from, char to);
std::string replaceAll(int& count, std::string_view text, std::string_view pattern, std::string_view replacement);
bool isDigits(std::string_view text);
std::int32_t parseInt(std::string_view text);
// Reads the rest of the stream as a truth value: true/yes/on and
// false/no/off without regard to case, otherwise a non-zero integer.
bool readBool(std::istream& in);
std::string formatZeroPadded(std::int32_t value, int width);

} // namespace dravel::fw::StringUtil

namespace dravel::fw {

// The elements in order with `separator` between neighbours.
std::string joinStrings(const std::vector<std::string>& parts, std::string_view separator);

} // namespace dravel::fw
