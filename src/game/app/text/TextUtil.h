#pragma once
// The text utilities of message text: line-break rules, the inline-tag
// conversion, display text and the UTF helpers, word wrapping and English
// hyphenation. Free functions without state; text inside is UTF-16 code
// units (std::u16string), positions count code units, and the faces that
// meet the rest of the game take and give UTF-8.
//
// The line-break rules and the word finder read the engine's current
// language (dravel::fw::getLanguage): 1 ("us") selects the English rules, 9
// ("ck") its own no-line-start table, every other index the default rules.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tvn::gui {
class IGuiTextNode;
}

namespace mirel::app::text::TextUtil {

// ---- Line-break rules ----

// The engine language indices the rules single out.
constexpr std::int32_t kLanguageUs = 1;
constexpr std::int32_t kLanguageCk = 9;

// U+0020 and U+3000, where English pieces and words end.
constexpr bool isBlank(char16_t ch)
{
    return ch == u' ' || ch == u'\u3000';
}

// True when the character may not begin a line: it is in the language's
// no-line-start table, or it is a continuation character (small kana, "!",
// "?", ...) that is at the line start or follows a character that is not one.
bool isNoLineStart(char16_t ch, char16_t prev, bool atLineStart);
bool isNoLineStartDefault(char16_t ch);
bool isContinuationChar(char16_t ch);
// True when no line may end after the character (opening brackets, currency).
bool isNoLineEnd(char16_t ch);
// True when one of the words that are never broken stands anywhere in the text.
bool containsNoBreakWord(const std::u16string& text);
bool isLatinLetter(char16_t ch);

// The rules of canBreakAt without its search for the no-break words, for
// callers that search once per text; `index` must be inside the text.
bool breakRefusedBefore(const std::u16string& text, std::size_t index);
// True when NO line break may be placed before text[index]; false for an index
// at or past the end. Callers pass the run they are about to split.
bool canBreakAt(const std::u16string& text, std::size_t index);

// The word that follows position `index`: English rules take the word after
// a blank (or, unless `strict`, the one after index 0) up to the next blank;
// other languages a run of Latin letters that continues the letter at index.
// True with its start and length in code units.
bool findWordAfter(const std::u16string& text, std::size_t index, bool strict, std::size_t& start, std::size_t& length);

// Removes the trailing run of U+000A, U+0020 and U+3000.
void trimTrailingBlanks(std::u16string& text);

// Width in pixels as the node lays the text out (its measuring with rules).
// An empty text is 0 without asking the node. Both convert with utf16ToUtf8,
// so a lone surrogate half throws utf8::invalid_utf16: measure a pair whole.
float measureCharWidth(char16_t ch, tvn::gui::IGuiTextNode& node);
float measureTextWidth(const std::u16string& text, tvn::gui::IGuiTextNode& node);

// ---- Inline tags ----

// Result of parseInlineTags for a plain character, a line end, an unknown or
// unterminated tag.
constexpr std::int32_t kPlainText = -1;
// Indices of the tags the callers act on; the full list is in InlineTags.cpp.
constexpr std::int32_t kTagR = 0;
constexpr std::int32_t kTagBr = 1;
constexpr std::int32_t kTagLr = 2;
constexpr std::int32_t kTagFont = 4;
constexpr std::int32_t kTagRuby = 6;
constexpr std::int32_t kTagSay = 78;
constexpr std::int32_t kInlineTagCount = 89;

// Converts the element at `position` (one character, or one tag in square
// brackets with the ruby base characters it takes) and appends its display
// characters and markup to `output`. On return `position` points at the last
// code unit consumed; the caller steps one on. `rubyBase` (optional) receives
// a ruby's base characters, `voiceFiles` (optional) the "storage" of a `say`
// tag with ".fcd" appended. Returns the tag's index or kPlainText. An
// unterminated tag takes the rest of the text: `position` ends on the last
// code unit, so the caller's step lands on `end`. A `len` or `char` value
// that is not a decimal within 32 bits makes its tag write nothing. Never
// throws; a ruby base never ends inside a surrogate pair.
std::int32_t parseInlineTags(std::u16string& output, const char16_t*& position, const char16_t* end, bool& italicState,
                             std::u16string* rubyBase, std::vector<std::string>* voiceFiles);
// The whole text through parseInlineTags, one element after another, with
// the italic state clear at the start.
std::u16string convertInlineTags(const std::u16string& text, std::vector<std::string>* voiceFiles);

// ---- Display text and UTF helpers ----

// A one-line preview of a message text (UTF-8, may be null): up to the first
// line-break tag, tags turned into their characters, ruby reduced to its
// base, italic markers dropped, trailing blanks trimmed.
std::string toDisplayText(const char* text);
// UTF-16 to UTF-8; an unpaired surrogate throws utf8::invalid_utf16.
std::string utf16ToUtf8(const std::u16string& text);
// The halves of a surrogate pair, which no step may part.
constexpr bool isLeadSurrogate(char16_t ch)
{
    return ch >= 0xD800 && ch <= 0xDBFF;
}
constexpr bool isTrailSurrogate(char16_t ch)
{
    return ch >= 0xDC00 && ch <= 0xDFFF;
}
// Bytes of the UTF-8 sequence that the lead byte starts, 1 to 6 (a
// continuation byte counts as a two-byte lead).
std::int32_t utf8SequenceLength(std::uint8_t leadByte);
// Code units of the character at `position`: 2 for a lead surrogate followed by
// a trail surrogate, otherwise 1. Counting and breaking step by it so that no
// pair is split.
std::size_t charLengthAt(const char16_t* position, const char16_t* end);

// ---- Wrapping and hyphenation ----

// The message text as display text with line feeds so that each line fits
// `width` pixels as `node` measures; null node gives "" (voices still filled).
std::string wrapText(const std::string& text, tvn::gui::IGuiTextNode* node, float width, float height, float hangWidth,
                     std::vector<std::string>* voices);
// One decimal digit per code unit of the word; an odd digit allows a hyphen
// after that code unit.
std::string hyphenate(const std::u16string& word);

} // namespace mirel::app::text::TextUtil
