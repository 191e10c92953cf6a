/*
 * Reads the recorder's JSON from disk under a size cap and turns a job file's tree into plain
 * settings. readTimelineJson yields the tree, and readJobSettings then picks out the jobs, sizes,
 * name lists and mode, resolving paths through fullPathBelow. Values of the wrong type do not stop
 * the reading: they are skipped or become a fixed number. The settings own their strings, so the
 * tree may be released afterwards.
 */
#include "game/app/tool/TimelineJobFile.h"

#include <cmath>
#include <limits>
#include <string_view>

#include "dravel/fw/util/FileControl.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/StringUtil.h"

namespace mirel::app::tool {
namespace {

namespace FileControl = dravel::fw::util::FileControl;

// The view borrows the JSON value's own bytes and must not outlive it. The explicit length keeps
// any embedded zero bytes.
std::string_view jobFileText(const json_t* value)
{
    return json_is_string(value) ? std::string_view(json_string_value(value), json_string_length(value))
                                 : std::string_view();
}

// Only strings are names; anything else is skipped.
void appendJobFileNames(const json_t* list, std::vector<std::string>& names)
{
    if (!json_is_array(list)) {
        return;
    }
    for (std::size_t i = 0; i < json_array_size(list); ++i) {
        if (const json_t* name = json_array_get(list, i); json_is_string(name)) {
            names.emplace_back(jobFileText(name));
        }
    }
}

// -1 when absent, the low word of an integer, 0 for any other type.
std::int32_t jobFileSize(const json_t* value)
{
    if (value == nullptr) {
        return -1;
    }
    // Both 0 and the -1 above fail hasCaptureSize, which needs two positive sizes.
    return json_is_integer(value) ? lowWord(value) : 0;
}

} // namespace

TimelineJsonRead readTimelineJson(const std::string& path, krkrz::JsonValue& root)
{
    // Cleared first, so the early returns do not leave the caller an earlier file's tree.
    root.reset();
    // The size first, so a huge file is never read whole.
    const std::int32_t size = FileControl::getFileSize(path);
    // A negative size passes on to the read, whose failure is then reported as unreadable instead
    // of notJson. A file of exactly 16777216 bytes is still accepted.
    if (size >= 0 && static_cast<std::size_t>(size) > kMaxTimelineJsonBytes) {
        return TimelineJsonRead::notJson;
    }
    const auto buffer = dravel::fw::util::FileUtil::readFile(path, 0);
    if (!buffer) {
        return TimelineJsonRead::unreadable;
    }
    // Tested again on the bytes really read, since the first size may have been negative or the
    // file may have grown in between.
    if (static_cast<std::size_t>(buffer->size) > kMaxTimelineJsonBytes) {
        return TimelineJsonRead::notJson;
    }
    const std::string_view text(reinterpret_cast<const char*>(buffer->data), static_cast<std::size_t>(buffer->size));
    root = krkrz::parseKagJson(text, path.c_str(), false);
    return root ? TimelineJsonRead::parsed : TimelineJsonRead::notJson;
}

std::int32_t lowWord(const json_t* integer)
{
    // Going through the unsigned type keeps the low 32 bits: 4294967297 becomes 1 and 4294967295
    // becomes -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(json_integer_value(integer)));
}

std::int32_t truncatedLine(const json_t* number)
{
    if (!json_is_number(number)) {
        return 0;
    }
    // 7.9 becomes 7 and -7.9 becomes -7; 1e12 is caught by the upper clamp.
    const double value = std::trunc(json_number_value(number));
    // Outside int32 the cast would be undefined.
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

std::string fullPathBelow(std::string_view dir, std::string_view name)
{
    const std::string converted = FileControl::path_utf8(name);
    // A non-empty dir is put in front even of a name that begins with a slash. "jobs" and "a.json"
    // are joined to "jobs/a.json" before normalizing.
    return dravel::fw::StringUtil::normalizePath(dir.empty() ? converted : std::string(dir) + "/" + converted);
}

JobFileSettings readJobSettings(const json_t* root, std::string_view jobDir)
{
    JobFileSettings settings;
    if (!json_is_object(root)) {
        return settings;
    }
    const json_t* args = json_object_get(root, "args");
    // The array test sits in the condition, so missing or mistyped "args" simply gives no jobs and
    // the other settings are still read.
    for (std::size_t i = 0; json_is_array(args) && i < json_array_size(args); ++i) {
        const json_t* arg = json_array_get(args, i);
        // jansson returns null for a key looked up in a non-object, so such an element fails the
        // string tests below.
        const json_t* input = json_object_get(arg, "input_file");
        const json_t* output = json_object_get(arg, "output_dir");
        if (json_is_string(input) && json_is_string(output)) {
            settings.jobs.push_back(
                {fullPathBelow(jobDir, jobFileText(input)), fullPathBelow(jobDir, jobFileText(output))});
        }
    }
    settings.captureWidth = jobFileSize(json_object_get(root, "capture_width"));
    settings.captureHeight = jobFileSize(json_object_get(root, "capture_height"));
    appendJobFileNames(json_object_get(root, "skip_thumbname_list"), settings.skipThumbnames);
    appendJobFileNames(json_object_get(root, "static_thumbname_list"), settings.staticThumbnames);
    // An absent mode, or an integer such as 2, leaves the setting empty and the recorder keeps its
    // value. The string "1" is not an integer and gives 0.
    if (const json_t* mode = json_object_get(root, "mode"); mode != nullptr) {
        if (!json_is_integer(mode)) {
            settings.mode = 0;
        } else if (const std::int32_t value = lowWord(mode); value == 0 || value == 1) {
            settings.mode = value;
        }
    }
    return settings;
}

} // namespace mirel::app::tool
