#pragma once
// One capture file of the timeline recorder: a JSON file naming a scenario
// script ("ks_file", beside the capture file) and the lines to capture
// ("tag_entries"). The recorder holds it while its lines are captured and
// binds its step, which starts the way to the current entry's line.
#include <jansson.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mirel::app::krkrz {
class KagScenario;
}

namespace mirel::app::tool {

class TimelineRecorder;

class TlFile {
public:
    struct TagEntry {
        // Stored with the entry; nothing reads it.
        std::int32_t topLine = 0;
        // The scenario line that is reached and captured.
        std::int32_t thumbLine = 0;
    };

    // The file as read; empty when it cannot be read (no message), or is not
    // JSON or too large (an info line).
    static std::shared_ptr<TlFile> load(const std::string& path);
    // The fields from the parsed root; keeps no reference to it.
    TlFile(std::string path, const json_t* root);

    // Starts the jump to (mode 0) or the watch for (mode 1) the current
    // entry's line, reported to the recorder's onLineReached; nothing in any
    // other mode or with no entry left. A line the running scenario cannot
    // reach gives up the recorder's job instead. Always true: it runs once.
    bool step(TimelineRecorder& recorder);
    // Whether the scenario's track reaches `line`: a span on it for the jump
    // (mode 0), on it or after it for the watch (mode 1).
    static bool holdsLine(const krkrz::KagScenario& scenario, std::int32_t line, std::int32_t mode);

    const std::string& path() const { return path_; }
    const std::string& ksPath() const { return ksPath_; }
    const std::vector<TagEntry>& entries() const { return entries_; }
    // Null when no entry is left.
    const TagEntry* current() const { return current_ < entries_.size() ? &entries_[current_] : nullptr; }
    std::int32_t index() const { return index_; }
    // The first entry, number 0.
    void rewind();
    // On to the next entry; false when there is none.
    bool advance();

private:
    std::string path_;
    std::string ksPath_;
    std::vector<TagEntry> entries_;
    std::size_t current_ = 0;
    std::int32_t index_ = 0;
};

} // namespace mirel::app::tool
