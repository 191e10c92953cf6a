#pragma once
// What the "say" and "doublecolumn" story tags use of the stage tags' module:
// the speaker's text-window picture name and the split of a text at em
// dashes (the speaker picture and the recent voices themselves are
// `KagScenario` operations, KAGParser.h).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mirel::app::krkrz {

// A run of text and the number of em dashes (U+2014) that followed it.
struct DashSegment {
    std::string text;
    std::int32_t dashes = 0;

    bool operator==(const DashSegment&) const = default;
};

// Appends the segments of `text` (UTF-8) to `segments`: a segment ends where
// text follows one or more em dashes; the first may be empty (the text
// starts with dashes); dashes at the very end count for the last segment,
// or are dropped when no text precedes them. A character's length follows
// its first byte and never reaches past the end of the text.
void splitAtDashes(std::vector<DashSegment>& segments, std::string_view text);

// "twj_" followed by the speaker's name ("？" for an empty name), at most
// kMaxSpeakerPictureName bytes, cut before a character that would not fit
// whole. The name ends at its first NUL.
inline constexpr std::size_t kMaxSpeakerPictureName = 31;
std::string speakerWindowPictureName(std::string_view name);

} // namespace mirel::app::krkrz
