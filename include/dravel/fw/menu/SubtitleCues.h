#pragma once
// Movie subtitles: the cue file beside a movie (".sub" for ".ogv", a JSON
// object with one cue array per language) and the per-frame cue step that
// picks the cue and the fade label for a movie time.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dravel::fw::menu {

struct SubtitleCue {
    // Empty ends the cue before it.
    std::string text;
    float time = 0.0f;
};

// More cues than this make a cue file invalid.
inline constexpr std::size_t kMaxSubtitleCues = 4096;

// The cue file of a movie: its first ".ogv" replaced by ".sub"; empty when
// the path has none.
std::string subtitleCuePath(std::string_view moviePath);

// The cues for `language` (an engine language index; "us", then "jp" when
// the file has none for it). Nothing when the file has no array for any of
// them, or is malformed: not JSON, a cue that is not an object, a "text"
// that is not a string, a "time" that is neither a number nor a boolean.
std::optional<std::vector<SubtitleCue>> parseSubtitleCues(std::string_view bytes, std::int32_t language);

// What the subtitle shows at one movie time.
struct SubtitleFrame {
    // "off", "on", "com_in_N" or "com_out_N" (N the 30 fps frame of a fade).
    std::string label;
    // The cue's text; empty when the text nodes keep what they show.
    std::string text;
};

// Follows the movie time across the cues, forward and back, from the cue it
// found last.
class SubtitleCueStep {
public:
    SubtitleFrame step(const std::vector<SubtitleCue>& cues, float time);
    std::int32_t currentCue() const { return current_; }

private:
    std::int32_t current_ = 0;
};

} // namespace dravel::fw::menu
