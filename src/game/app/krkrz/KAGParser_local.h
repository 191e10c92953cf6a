#pragma once
// The parser's private house: the byte scanners behind readToken,
// parseTagAttributes and parseTextLine, shared by the script pass (which
// reports malformed constructs) and the run-time tokenisers (which do not).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "game/app/krkrz/KAGParser.h"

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
std::string_view tokenAt(std::string_view text);

// `item`, cut at `limit` bytes; a cut is reported at the item's start.
std::string_view cutItem(std::string_view item, std::size_t limit, const Diagnostics* diagnostics);

// Walks the attribute grammar, handing each pair (key, value; both cut to
// their limits) to `pair`, which says whether the key was new. Stops at the
// end or at the first malformed pair; with diagnostics, reports the
// malformed pair, an unterminated quote and every cut.
void walkAttributes(std::string_view text, const Diagnostics* diagnostics,
                    const std::function<void(std::string_view key, std::string_view value)>& pair);

// The replacement text of a run that is a script-text label; false when the
// run is no label.
using ScriptTextLookup = std::function<bool(std::string_view run, std::string& text)>;

// A row's text may itself hold labels, and a row may name itself: after this
// many replacements in one line the runs are taken as written.
inline constexpr int kMaxRunReplacements = 16;

// Cuts a line of message text into runs and inline tags. `onRun` gets every
// non-empty run (after replacement) with the is-head flag; `onTag` gets the
// tag's name and the text of its attributes (both inside the cut body) and
// the is-head flag. `lookup` may be null (no replacements).
void scanTextLine(std::string_view text, const ScriptTextLookup* lookup, const Diagnostics* diagnostics,
                  const std::function<void(std::string_view run, bool isHead)>& onRun,
                  const std::function<void(std::string_view name, std::string_view attributes, bool isHead)>& onTag);

// The script pass's check of a text line: reports cut runs and bodies,
// inline tags without ']' and malformed attributes inside tags.
void checkTextLine(std::string_view text, const Diagnostics& diagnostics);

} // namespace mirel::app::krkrz::kagparse
