#pragma once
// What one walk of the story found, as the walk's own process prints it and
// the walk over all branches reads it back, and the depth-first order of the
// walks: the picks of the next walk follow from the record of the last.
//
// The record's lines, each after the prefix "\x1ewalk " (the player prints
// lines of its own on the same output, none starting with a control
// character): "choice COUNT PICKED NODE FLOW" for each choice met, in order;
// "tag NAME" for each tag that ran; "ending N" for each ending the walk
// reached; last "errors N", the error-level log lines of the walk, which
// closes the record.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace dvtool::walk {

struct WalkChoice {
    std::int32_t count = 0;
    std::int32_t picked = 0;
    std::int32_t node = 0;
    std::string flow;
};

struct WalkRecord {
    std::vector<WalkChoice> choices;
    std::set<std::string> tags;
    std::set<std::int32_t> endings;
    std::int32_t errorLines = 0;
    // The story bot's own progress lines, which it writes at level error.
    std::int32_t botLines = 0;
};

enum class WalkRecordRead {
    Complete,
    Unclosed, // no closing line: the walk's process ended before it wrote one
    Broken,   // a record line that cannot be read, or one after the close
};

std::string formatWalkRecord(const WalkRecord& record);
// Reads the record's lines among others.
WalkRecordRead parseWalkRecord(std::string_view text, WalkRecord& record);

// The picks of the walk after `record`: its picks up to the deepest choice
// with an option not yet taken, that choice's next option last. None when
// every option of every choice met has been taken.
std::optional<std::vector<std::int32_t>> nextPicks(const WalkRecord& record);

// "0,1,0" and back; the empty text is no picks.
std::string formatPicks(const std::vector<std::int32_t>& picks);
bool parsePicks(const std::string& text, std::vector<std::int32_t>& picks);

} // namespace dvtool::walk
