#pragma once
// The parser's private house: the byte scanners behind readToken,
// parseTagAttributes and parseTextLine, shared by the script pass (which
// reports malformed constructs) and the run-time tokenisers (which do not).
// The scanners are templates over their callbacks, so that the script pass,
// which runs them on every line, gets them inlined. Bytes 0x80 and above are
// never blanks or delimiters, so UTF-8 passes through; every scan stops at
// the end of its text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "game/app/krkrz/compile/KAGParser.h"

namespace mirel::app::krkrz::kagparse {

// Where the script pass reports a malformed construct: a warn-level KAG log
// line "<file>:<line>:<column>: <message>", line and byte column 1-based.
struct Diagnostics {
    const char* file;
    std::int32_t line;     // 0-based script line
    const char* lineStart; // the line's first byte; columns count from it

    void warn(const char* at, const char* message) const;
};

inline bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The bytes up to the first blank, not cut.
inline std::string_view tokenAt(std::string_view text)
{
    std::size_t length = 0;
    while (length < text.size() && !isBlank(text[length])) {
        ++length;
    }
    return text.substr(0, length);
}

// cutItem's rare case: `item` is longer than `limit`.
std::string_view cutLongItem(std::string_view item, std::size_t limit, const Diagnostics* diagnostics);

// `item`, cut at `limit` bytes; a cut is reported at the item's start.
inline std::string_view cutItem(std::string_view item, std::size_t limit, const Diagnostics* diagnostics)
{
    return item.size() <= limit ? item : cutLongItem(item, limit, diagnostics);
}

// Reports "rest of line after a malformed attribute ignored" at `at` when
// there are diagnostics.
void reportMalformed(const Diagnostics* diagnostics, const char* at);

inline std::size_t skipKagBlanks(std::string_view text, std::size_t pos)
{
    while (pos < text.size() && isBlank(text[pos])) {
        ++pos;
    }
    return pos;
}

// Walks the attribute grammar, handing each pair (key, value; both cut to
// their limits) to `pair(key, value)`. Stops at the end or at the first
// malformed pair; with diagnostics, reports the malformed pair, an
// unterminated quote and every cut. A template, so that the script pass's
// callbacks inline: it runs on every command and inline tag.
template <class OnPair>
void walkAttributes(std::string_view text, const Diagnostics* diagnostics, OnPair&& pair)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        pos = skipKagBlanks(text, pos);
        if (pos == text.size()) {
            return;
        }
        const std::size_t equals = text.find('=', pos);
        // An empty key, no '=' or nothing after it: the pair and the rest go.
        if (equals == pos || equals == std::string_view::npos || equals + 1 == text.size()) {
            reportMalformed(diagnostics, text.data() + pos);
            return;
        }
        const std::string_view key = text.substr(pos, equals - pos);
        const std::size_t valueStart = skipKagBlanks(text, equals + 1);
        std::string_view value;
        std::size_t limit = kMaxKagItem;
        bool unterminated = false;
        if (valueStart < text.size() && text[valueStart] == '"') {
            const std::size_t close = text.find('"', valueStart + 1);
            if (close == std::string_view::npos) {
                if (diagnostics != nullptr) {
                    diagnostics->warn(text.data() + valueStart, "unterminated quoted value");
                }
                unterminated = true;
                value = text.substr(valueStart + 1);
                pos = text.size();
            } else {
                value = text.substr(valueStart + 1, close - valueStart - 1);
                pos = close + 1;
            }
            limit = kMaxKagQuotedValue;
        } else {
            value = tokenAt(text.substr(valueStart));
            pos = valueStart + value.size();
        }
        if (value.empty()) {
            // An open quote at the end was reported already: one line a construct.
            if (!unterminated) {
                reportMalformed(diagnostics, key.data());
            }
            return;
        }
        pair(cutItem(key, kMaxKagItem, diagnostics), cutItem(value, limit, diagnostics));
    }
}

// The replacement text of a run that is a script-text label; false when the
// run is no label.
using ScriptTextLookup = std::function<bool(std::string_view run, std::string& text)>;

// A row's text may itself hold labels, and a row may name itself: after this
// many replacements in one line the runs are taken as written.
inline constexpr int kMaxRunReplacements = 16;

// Cuts a line of message text into runs and inline tags. `onRun(run,
// isHead)` gets every non-empty run (after replacement); `onTag(name,
// attributes, isHead)` gets the tag's name and the text of its attributes
// (both inside the cut body). `lookup` may be null (no replacements).
template <class OnRun, class OnTag>
void scanTextLine(std::string_view text, const ScriptTextLookup* lookup, const Diagnostics* diagnostics, OnRun&& onRun,
                  OnTag&& onTag)
{
    // The row text being scanned after a replacement; `text` may point into it.
    std::string rowText;
    std::string nextRowText;
    int replacements = 0;
    bool isHead = true;
    std::size_t pos = 0;
    while (true) {
        std::size_t runEnd = text.find('[', pos);
        if (runEnd == std::string_view::npos) {
            runEnd = text.size();
        }
        std::string_view run = text.substr(pos, runEnd - pos);
        pos = runEnd;
        if (!run.empty()) {
            if (lookup != nullptr && replacements < kMaxRunReplacements &&
                (*lookup)(cutItem(run, kMaxKagItem, nullptr), nextRowText)) {
                // The rest of the line is abandoned for the row's text.
                ++replacements;
                rowText.swap(nextRowText);
                text = rowText;
                pos = std::min(text.find('['), text.size());
                run = text.substr(0, pos);
            }
            onRun(cutItem(run, kMaxKagItem, diagnostics), isHead);
            isHead = false;
        }
        if (pos == text.size()) {
            return;
        }
        const std::size_t bodyStart = pos + 1;
        std::size_t close = text.find(']', bodyStart);
        if (close == std::string_view::npos) {
            if (diagnostics != nullptr) {
                diagnostics->warn(text.data() + pos, "inline tag without ]");
            }
            close = text.size();
        }
        const std::string_view body = cutItem(text.substr(bodyStart, close - bodyStart), kMaxKagItem, diagnostics);
        const std::string_view name = tokenAt(body);
        onTag(name, body.substr(name.size()), isHead);
        isHead = false;
        if (close == text.size()) {
            return;
        }
        pos = close + 1;
    }
}

// The script pass's check of a text line: reports cut runs and bodies,
// inline tags without ']' and malformed attributes inside tags.
void checkTextLine(std::string_view text, const Diagnostics& diagnostics);

} // namespace mirel::app::krkrz::kagparse
