/*
 * Turns a movie's path into the path of its cue file, parses that file's JSON into timed texts,
 * and gives the label and text to show at a playback time. Parsing is all or nothing: one bad cue
 * makes the whole result empty. The stepping keeps just the index of the current cue between
 * calls, so each call starts walking where the last one stopped.
 */
#include "dravel/fw/menu/SubtitleCues.h"

#include <jansson.h>

#include <cmath>
#include <memory>

#include "dravel/fw/util/Language.h"

namespace dravel::fw::menu {
namespace {

constexpr std::string_view kMovieExtension = ".ogv";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// A fade runs over the first five frames at 30 fps after a cue's time.
constexpr float kFrameSeconds = 1.0f / 30.0f;
constexpr float kFadeSeconds = 1.0f / 6.0f;

struct JsonRelease {
    void operator()(json_t* value) const { json_decref(value); }
};

// The first key present wins, even if its value is not an array; the parser then refuses it
// instead of trying the next language. The returned pointer is borrowed from the root and dies
// with it.
json_t* languageCues(json_t* root, std::int32_t language)
{
    for (const std::string& code : {getLanguageCode(language), std::string("us"), std::string("jp")}) {
        if (json_t* cues = json_object_get(root, ("subtitle_" + code).c_str())) {
            return cues;
        }
    }
    return nullptr;
}

std::optional<SubtitleCue> readCue(const json_t* element)
{
    const json_t* text = json_object_get(element, "text");
    const json_t* time = json_object_get(element, "time");
    // jansson's lookup yields null for a non-object, so both lookups can come before this check.
    if (!json_is_object(element) || !json_is_string(text) || time == nullptr) {
        return std::nullopt;
    }
    SubtitleCue cue;
    cue.text.assign(json_string_value(text), json_string_length(text));
    if (json_is_number(time)) {
        cue.time = static_cast<float>(json_number_value(time));
    } else if (json_is_boolean(time)) {
        // A boolean time counts as a number: true is second 1, false is second 0.
        cue.time = json_is_true(time) ? 1.0f : 0.0f;
    } else {
        return std::nullopt;
    }
    return cue;
}

} // namespace

std::string subtitleCuePath(std::string_view moviePath)
{
    // The first match anywhere is replaced and what follows it stays: "a.ogv.x" becomes "a.sub.x".
    // A path without the extension gives an empty string.
    const std::size_t at = moviePath.find(kMovieExtension);
    if (at == std::string_view::npos) {
        return {};
    }
    std::string path(moviePath);
    path.replace(at, kMovieExtension.size(), ".sub");
    return path;
}

std::optional<std::vector<SubtitleCue>> parseSubtitleCues(std::string_view bytes, std::int32_t language)
{
    // jansson does not skip a byte order mark and would report a syntax error.
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        bytes.remove_prefix(kByteOrderMark.size());
    }
    json_error_t error;
    const std::unique_ptr<json_t, JsonRelease> root(json_loadb(bytes.data(), bytes.size(), 0, &error));
    json_t* cues = root != nullptr ? languageCues(root.get(), language) : nullptr;
    // The array test also fails on null, which covers unparsable bytes and a file with none of the
    // language keys.
    if (!json_is_array(cues) || json_array_size(cues) > kMaxSubtitleCues) {
        return std::nullopt;
    }
    std::vector<SubtitleCue> list;
    list.reserve(json_array_size(cues));
    for (std::size_t i = 0; i < json_array_size(cues); ++i) {
        std::optional<SubtitleCue> cue = readCue(json_array_get(cues, i));
        if (!cue) {
            return std::nullopt;
        }
        list.push_back(std::move(*cue));
    }
    return list;
}

SubtitleFrame SubtitleCueStep::step(const std::vector<SubtitleCue>& cues, float time)
{
    SubtitleFrame frame{"off", {}};
    if (cues.empty()) {
        return frame;
    }
    const auto last = static_cast<std::int32_t>(cues.size()) - 1;
    // The stored index may be negative or lie past the end of a shorter list, so it is clamped
    // before use.
    std::int32_t k = current_ < 0 ? 0 : (current_ > last ? last : current_);
    const auto at = [&cues](std::int32_t index) -> const SubtitleCue& { return cues[static_cast<std::size_t>(index)]; };
    if (time >= at(k).time) {
        while (k < last && time >= at(k + 1).time) {
            ++k;
        }
    } else {
        while (k > 0 && at(k - 1).time > time) {
            --k;
        }
    }
    current_ = k;
    // The first cue counts as following an empty one, so its text fades in.
    const bool previousEmpty = k == 0 || at(k - 1).text.empty();
    const SubtitleCue& cue = at(k);
    if (time >= cue.time) {
        const float elapsed = time - cue.time;
        // Only a change between empty and non-empty text fades; one text straight after another
        // shows "on" at once. With 0.11 s elapsed after an empty cue, 0.11 * 30 = 3.3 gives
        // "com_in_3".
        if (elapsed < kFadeSeconds && previousEmpty != cue.text.empty()) {
            const auto fadeFrame = static_cast<int>(std::floor(elapsed / kFrameSeconds));
            frame.label = std::string(cue.text.empty() ? "com_out_" : "com_in_") + std::to_string(fadeFrame);
        } else if (!cue.text.empty()) {
            frame.label = "on";
        }
    }
    frame.text = cue.text;
    return frame;
}

} // namespace dravel::fw::menu
