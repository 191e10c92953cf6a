#include "TextWrap.h"

#include <algorithm>
#include <array>

#include "Utf8Text.h"

namespace tvn::gui::TextWrap {
namespace {

using Pieces = std::vector<std::string>;
// Parts of the text being split: the stages before the language pass cut
// views of it and copy no text.
using Views = std::vector<std::string_view>;

constexpr std::string_view kNewline = "\n";
constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";
constexpr std::array<std::string_view, 5> kSeparators = {"\xE3\x80\x82", "\xE3\x80\x81", kIdeographicSpace, " ", "/"};
constexpr std::array<std::string_view, 2> kSpecialWords = {
    "\xE3\x82\x82\xE3\x81\x97\xE3\x81\x8B\xE3\x81\x97\xE3\x81\x9F\xE3\x82\x89", "\xE3\x81\xAE\xE3\x81\xAF"};
// A piece beginning with one of these joins the piece before it.
constexpr std::array<std::string_view, 4> kJoiningMarks = {"\xE3\x80\x82", "\xE3\x80\x81", "\xEF\xBC\x9F",
                                                           "\xEF\xBC\x81"};
constexpr std::int32_t kLanguageJapanese = 0;
constexpr std::int32_t kLanguageChinese = 8;
constexpr std::int32_t kLanguageChineseTraditional = 9;

// The bytes of the character at `offset`: at least one, never past the end.
std::size_t charBytes(std::string_view text, std::size_t offset)
{
    const auto length = static_cast<std::size_t>(utf8SequenceLength(static_cast<unsigned char>(text[offset])));
    return std::clamp<std::size_t>(length, 1, text.size() - offset);
}

bool isAttaching(std::string_view text, std::size_t offset)
{
    return isJapaneseTrailingChar(text.substr(offset));
}

// Whether `word` occurs at `offset`. Compared byte by byte: separators,
// special words and the characters of a Japanese text mostly share their
// lead byte, so a library search would stop and call a comparison at every
// character.
bool occursAt(std::string_view text, std::size_t offset, std::string_view word)
{
    if (text.size() - offset < word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (text[offset + i] != word[i]) {
            return false;
        }
    }
    return true;
}

// Where `word` first occurs in `text`, npos when it does not.
std::size_t findWord(std::string_view text, std::string_view word)
{
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (occursAt(text, at, word)) {
            return at;
        }
    }
    return std::string_view::npos;
}

// The bytes a separator begins with: most bytes of a text are none of them.
constexpr std::array<bool, 256> kSeparatorLeads = [] {
    std::array<bool, 256> leads{};
    for (const std::string_view separator : kSeparators) {
        leads[static_cast<unsigned char>(separator.front())] = true;
    }
    return leads;
}();

// The length of the separator that begins at `offset`, 0 when none does.
std::size_t separatorLengthAt(std::string_view text, std::size_t offset)
{
    if (!kSeparatorLeads[static_cast<unsigned char>(text[offset])]) {
        return 0;
    }
    for (const std::string_view separator : kSeparators) {
        if (occursAt(text, offset, separator)) {
            return separator.size();
        }
    }
    return 0;
}

// Cuts after each occurrence of `separator`; the parts stay views of the
// same text.
Views cutAfterEach(const Views& pieces, std::string_view separator)
{
    Views result;
    result.reserve(pieces.size());
    for (std::string_view piece : pieces) {
        for (std::size_t at = piece.find(separator); at != std::string_view::npos; at = piece.find(separator)) {
            result.push_back(piece.substr(0, at + separator.size()));
            piece.remove_prefix(at + separator.size());
        }
        if (!piece.empty()) {
            result.push_back(piece);
        }
    }
    return result;
}

// Where the scan of a word that starts at `start` begins: at its fourth
// character when the first four are not attaching, attaching, not
// attaching, attaching; else at its first.
std::size_t scanStart(std::string_view piece, std::size_t start)
{
    std::size_t at = start;
    for (int i = 0; i < 4; ++i) {
        if (at >= piece.size() || isAttaching(piece, at) != (i % 2 == 1)) {
            return start;
        }
        if (i < 3) {
            at += charBytes(piece, at);
        }
    }
    return at;
}

void cutWords(std::string_view piece, Views& out)
{
    std::size_t start = 0;
    std::size_t scan = scanStart(piece, 0);
    while (start < piece.size()) {
        std::size_t at = scan;
        while (at < piece.size() && !isAttaching(piece, at)) {
            at += charBytes(piece, at);
        }
        std::size_t lastOfRun = at;
        while (at < piece.size() && isAttaching(piece, at)) {
            lastOfRun = at;
            at += charBytes(piece, at);
        }
        if (at >= piece.size()) {
            out.push_back(piece.substr(start));
            return;
        }
        if (isHonorificPrefix(piece.substr(lastOfRun)) && lastOfRun != start) {
            // The prefix goes with the word after it.
            out.push_back(piece.substr(start, lastOfRun - start));
            start = lastOfRun;
            scan = lastOfRun + charBytes(piece, lastOfRun);
            continue;
        }
        out.push_back(piece.substr(start, at - start));
        start = at;
        scan = scanStart(piece, start);
    }
}

// Stages 2 and 3 on one line: cuts after each separator, then each such
// piece into words. No two separators can overlap (the three-byte ones
// neither begin with nor hold a byte another begins with), so one scan cuts
// where cutting after each separator in list order would.
void cutIntoWords(std::string_view line, Views& words)
{
    std::size_t start = 0;
    for (std::size_t at = 0; at < line.size();) {
        const std::size_t length = separatorLengthAt(line, at);
        if (length == 0) {
            ++at;
            continue;
        }
        at += length;
        cutWords(line.substr(start, at - start), words);
        start = at;
    }
    if (start < line.size()) {
        cutWords(line.substr(start), words);
    }
}

// The special-word stage, which also turns the views into the pieces'
// own strings.
Pieces cutSpecialWords(const Views& pieces)
{
    Pieces result;
    result.reserve(pieces.size());
    for (const std::string_view piece : pieces) {
        std::size_t at = std::string_view::npos;
        std::string_view word;
        for (const std::string_view special : kSpecialWords) {
            at = findWord(piece, special);
            if (at != std::string_view::npos) {
                word = special;
                break;
            }
        }
        if (at == std::string_view::npos) {
            result.emplace_back(piece);
            continue;
        }
        if (at > 0) {
            result.emplace_back(piece.substr(0, at));
        }
        result.emplace_back(word);
        if (at + word.size() < piece.size()) {
            result.emplace_back(piece.substr(at + word.size()));
        }
    }
    return result;
}

Pieces joinPunctuation(Pieces pieces)
{
    Pieces result;
    result.reserve(pieces.size());
    for (std::string& piece : pieces) {
        // The hyphen split leaves an empty rest after a final "-": nothing to break at.
        if (piece.empty()) {
            continue;
        }
        const bool joins = std::any_of(kJoiningMarks.begin(), kJoiningMarks.end(),
                                       [&piece](std::string_view mark) { return piece.starts_with(mark); });
        // A "\n" piece stays alone: the line breaker sees it as a forced break.
        if (joins && !result.empty() && result.back() != kNewline) {
            result.back() += piece;
        } else {
            result.push_back(std::move(piece));
        }
    }
    return result;
}

} // namespace

std::vector<std::string> splitLines(std::string_view text)
{
    Pieces lines;
    for (std::size_t at = text.find(kNewline); at != std::string_view::npos; at = text.find(kNewline)) {
        lines.emplace_back(text.substr(0, at));
        text.remove_prefix(at + 1);
    }
    lines.emplace_back(text);
    return lines;
}

std::vector<std::string> wrapLines(std::int32_t language, std::string_view text)
{
    // Lines with a "\n" piece between every two, cut into words: views of
    // the text.
    Views words;
    for (std::size_t at = text.find(kNewline); at != std::string_view::npos; at = text.find(kNewline)) {
        cutIntoWords(text.substr(0, at), words);
        words.push_back(kNewline);
        text.remove_prefix(at + 1);
    }
    cutIntoWords(text, words);
    Pieces pieces = cutSpecialWords(words);
    pieces = language == kLanguageJapanese ? splitLongWordsIntoChunks(pieces) : splitLongWordsAtHyphen(pieces);
    return joinPunctuation(std::move(pieces));
}

std::vector<std::string> splitUnits(std::int32_t language, std::string_view text)
{
    Pieces units;
    if (language == kLanguageJapanese || language == kLanguageChinese || language == kLanguageChineseTraditional) {
        for (std::size_t at = 0; at < text.size();) {
            if (utf8SequenceLength(static_cast<unsigned char>(text[at])) == 0) {
                break;
            }
            const std::size_t bytes = charBytes(text, at);
            units.emplace_back(text.substr(at, bytes));
            at += bytes;
        }
        return units;
    }
    const Pieces lines = splitLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            units.emplace_back(kNewline);
        }
        for (const std::string_view part : cutAfterEach(cutAfterEach({lines[i]}, kIdeographicSpace), " ")) {
            units.emplace_back(part);
        }
    }
    return units;
}

std::int32_t utf8SequenceLength(unsigned char lead)
{
    if (lead < 0x80) {
        return 1;
    }
    if ((lead & 0xC0) == 0x80 || lead >= 0xFE) {
        return 0;
    }
    // The number of leading one bits is the length.
    std::int32_t length = 0;
    for (unsigned char bit = 0x80; (lead & bit) != 0; bit = static_cast<unsigned char>(bit >> 1)) {
        ++length;
    }
    return length;
}

std::int32_t utf8CharCount(std::string_view text)
{
    std::int32_t count = 0;
    for (std::size_t at = 0; at < text.size() && text[at] != '\0'; ++count) {
        const std::int32_t length = utf8SequenceLength(static_cast<unsigned char>(text[at]));
        if (length == 0) {
            break;
        }
        at += static_cast<std::size_t>(length);
    }
    return count;
}

} // namespace tvn::gui::TextWrap
