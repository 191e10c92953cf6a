#pragma once
// The timeline recorder's JSON files as data: reading a job file or a capture
// file from disk under the size cap, and a job file's jobs and settings,
// without touching the game (the recorder applies them; the fuzz harness
// reads them alone).
#include <jansson.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/app/krkrz/base/KAGJsonFile.h"

namespace mirel::app::tool {

// A job or capture file above this size is refused like one that does not
// parse.
inline constexpr std::size_t kMaxTimelineJsonBytes = std::size_t{16} << 20;

enum class TimelineJsonRead { unreadable, notJson, parsed };
// The whole file parsed into `root`; any JSON value may be the root.
TimelineJsonRead readTimelineJson(const std::string& path, krkrz::JsonValue& root);

// A JSON integer's low 32 bits, signed.
std::int32_t lowWord(const json_t* integer);
// A JSON number truncated toward zero into int32 (clamped at its ends); 0
// for any other type.
std::int32_t truncatedLine(const json_t* number);

struct TimelineJob {
    // Full paths: the capture file and the folder for its pictures.
    std::string inputPath;
    std::string outputDir;
};

struct JobFileSettings {
    std::vector<TimelineJob> jobs;
    // -1 when absent, 0 when not an integer.
    std::int32_t captureWidth = -1;
    std::int32_t captureHeight = -1;
    std::vector<std::string> skipThumbnames;
    std::vector<std::string> staticThumbnames;
    // Set for "mode" 0 or 1, and 0 for a "mode" that is not an integer.
    std::optional<std::int32_t> mode;

    bool hasCaptureSize() const { return captureWidth > 0 && captureHeight > 0; }
};

// The settings of a parsed job file; only an object root has any. Paths
// are `jobDir` + "/" + the value, made full; with no `jobDir` the value is
// taken from the current directory. Elements that give no text (not an
// object, a missing or non-string path, a non-string name) are skipped.
JobFileSettings readJobSettings(const json_t* root, std::string_view jobDir);

// `dir` + "/" + `name` (just `name` when `dir` is empty) with '\' turned
// into '/', made a full path.
std::string fullPathBelow(std::string_view dir, std::string_view name);

} // namespace mirel::app::tool
