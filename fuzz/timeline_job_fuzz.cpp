// The timeline recorder's JSON files on any bytes: parsed as a job file, its
// jobs and settings are read without touching the game, and as a capture
// file the file's fields are built. Every path that comes out is a full
// path, a set mode is 0 or 1, and a capture file that names no scenario has
// no lines.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/app/krkrz/base/KAGJsonFile.h"
#include "game/app/tool/TimelineJobFile.h"
#include "game/app/tool/TlFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    namespace tool = mirel::app::tool;
    if (size > tool::kMaxTimelineJsonBytes) {
        return 0; // refused before parsing
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const mirel::app::krkrz::JsonValue root = mirel::app::krkrz::parseKagJson(text, "job.json", false);
    if (!root) {
        return 0;
    }
    const tool::JobFileSettings settings = tool::readJobSettings(root.get(), "/jobs");
    for (const tool::TimelineJob& job : settings.jobs) {
        if (job.inputPath.empty() || job.inputPath[0] != '/' || job.outputDir.empty() || job.outputDir[0] != '/') {
            std::abort();
        }
    }
    if (settings.mode && *settings.mode != 0 && *settings.mode != 1) {
        std::abort();
    }
    const tool::TlFile file("/jobs/capture.json", root.get());
    if ((!file.ksPath().empty() && file.ksPath()[0] != '/') || (file.ksPath().empty() && !file.entries().empty())) {
        std::abort();
    }
    if (file.index() != 0 || (file.current() == nullptr) != file.entries().empty()) {
        std::abort();
    }
    return 0;
}
