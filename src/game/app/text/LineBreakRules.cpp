// Where a line of message text may end: the per-language no-line-start
// rules, the no-line-end characters, the words never broken, the Latin word
// finder of the wrapper, and measuring through the caller's text node.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "dravel/fw/util/Language.h"
#include "game/app/text/LineBreakTables.h"
#include "game/app/text/TextUtil.h"
#include "tvn/gui/IGuiTextNode.h"

namespace mirel::app::text::TextUtil {
namespace {

// Matched by containsNoBreakWord as case-sensitive substrings, so u"Dreieck" counts as holding
// u"Drei". The array size must equal the number of words: a spare slot would be an empty view,
// which is found in any text.
constexpr std::array<std::u16string_view, 3> kNoBreakWords{u"Drei", u"Nagel", u"Verbrechen"};

template <std::size_t N>
bool isIn(const std::array<char16_t, N>& table, char16_t ch)
{
    return std::find(table.begin(), table.end(), ch) != table.end();
}

// The width starts at zero and the height the node reports is dropped. The node is not const,
// because measuring runs through the caller's own text node.
float measureUtf8(const std::string& utf8, tvn::gui::IGuiTextNode& node)
{
    float width = 0.0f;
    float height = 0.0f;
    node.measureTextWithRules(utf8, width, height, true);
    return width;
}

} // namespace

bool isNoLineStartDefault(char16_t ch)
{
    return isIn(linebreak::kNoLineStartDefault, ch);
}

bool isContinuationChar(char16_t ch)
{
    return isIn(linebreak::kContinuation, ch);
}

bool isNoLineEnd(char16_t ch)
{
    return isIn(linebreak::kNoLineEnd, ch);
}

// The language picks the table first, and the continuation rule applies only to what the table
// lets through. In u"!!" the second mark may start a line, since U+0021 is in neither table and
// its predecessor is a continuation character too. Under "ck", U+FF01 is in the table and is
// refused after any character.
bool isNoLineStart(char16_t ch, char16_t prev, bool atLineStart)
{
    const bool inTable =
        dravel::fw::getLanguage() == kLanguageCk ? isIn(linebreak::kNoLineStartCk, ch) : isNoLineStartDefault(ch);
    if (inTable) {
        return true;
    }
    if (isContinuationChar(ch)) {
        // Two continuation characters in a row may be parted.
        return atLineStart || !isContinuationChar(prev);
    }
    return false;
}

bool containsNoBreakWord(const std::u16string& text)
{
    const std::u16string_view view(text);
    return std::any_of(kNoBreakWords.begin(), kNoBreakWords.end(),
                       [&](std::u16string_view word) { return view.find(word) != std::u16string_view::npos; });
}

// ASCII and full-width letters only. Digits, apostrophes and accented letters end a word in
// findWordAfter outside English.
bool isLatinLetter(char16_t ch)
{
    return (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') || (ch >= u'\uFF21' && ch <= u'\uFF3A') ||
           (ch >= u'\uFF41' && ch <= u'\uFF5A');
}

// True means no break may fall before text[index]. Except for index 0, the index must be below
// text.size(). In u"(a" index 1 is refused because U+0028 may not end a line.
bool breakRefusedBefore(const std::u16string& text, std::size_t index)
{
    if (index == 0) {
        return isNoLineStart(text[0], 0, true);
    }
    // A break between the halves of a surrogate pair would leave two
    // halves that no UTF-8 conversion can encode.
    if (isTrailSurrogate(text[index]) && isLeadSurrogate(text[index - 1])) {
        return true;
    }
    return isNoLineStart(text[index], text[index - 1], false) || isNoLineEnd(text[index - 1]);
}

bool canBreakAt(const std::u16string& text, std::size_t index)
{
    return index < text.size() && (containsNoBreakWord(text) || breakRefusedBefore(text, index));
}

// The word starts at index + 1, and start and length are written only on success. In English u"go
// to it" with index 2 gives start 3 and length 2.
bool findWordAfter(const std::u16string& text, std::size_t index, bool strict, std::size_t& start, std::size_t& length)
{
    const std::size_t next = index + 1;
    if (next >= text.size()) {
        return false;
    }
    const bool english = dravel::fw::getLanguage() == kLanguageUs;
    if (english) {
        const bool afterBlank = isBlank(text[index]) && !isBlank(text[next]);
        // Without strict, index 0 is accepted in English even when no blank precedes the word.
        if (!afterBlank && (strict || index != 0)) {
            return false;
        }
    } else if (!isLatinLetter(text[index]) || !isLatinLetter(text[next])) {
        return false;
    }
    std::size_t last = next;
    while (last < text.size() && (english ? !isBlank(text[last]) : isLatinLetter(text[last]))) {
        ++last;
    }
    start = next;
    length = last - next;
    return true;
}

void trimTrailingBlanks(std::u16string& text)
{
    const std::size_t keep = text.find_last_not_of(u"\n \u3000");
    // With nothing but blanks the search yields npos and the whole text goes; u"a \n" keeps one
    // character.
    text.erase(keep == std::u16string::npos ? 0 : keep + 1);
}

float measureCharWidth(char16_t ch, tvn::gui::IGuiTextNode& node)
{
    return measureUtf8(utf16ToUtf8(std::u16string(1, ch)), node);
}

float measureTextWidth(const std::u16string& text, tvn::gui::IGuiTextNode& node)
{
    if (text.empty()) {
        return 0.0f;
    }
    return measureUtf8(utf16ToUtf8(text), node);
}

} // namespace mirel::app::text::TextUtil
