/*
 * Reads a scenario path and a list of lines from a capture file's JSON, then starts the way to one
 * line after another. load() builds the object, and step() requests a jump or sets a watch whose
 * report goes back to the recorder. The recorder later calls advance() and binds the step again
 * for the next entry. A line the running scenario cannot reach ends the job before any request is
 * made.
 */
#include "game/app/tool/TlFile.h"

#include <utility>

#include "dravel/fw/timeline/TlSpanContainer.h"
#include "dravel/fw/util/FileControl.h"
#include "game/app/krkrz/base/KagStageValues.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagJumpRequests.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/tool/TimelineJobFile.h"
#include "game/app/tool/TimelineRecorder.h"
#include "game/app/util/GameLog.h"

namespace mirel::app::tool {

bool TlFile::holdsLine(const krkrz::KagScenario& scenario, std::int32_t line, std::int32_t mode)
{
    const dravel::fw::timeline::TlTrack* track = scenario.track();
    for (auto* span = track != nullptr ? static_cast<const krkrz::ScenarioSpan*>(track->head()) : nullptr;
         span != nullptr; span = span->nextSpan()) {
        // The jump needs a span on the line; the watch is met by any line
        // from it on.
        if (span->line() == line || (mode == 1 && span->line() > line)) {
            return true;
        }
    }
    return false;
}

std::shared_ptr<TlFile> TlFile::load(const std::string& path)
{
    krkrz::JsonValue root;
    switch (readTimelineJson(path, root)) {
    case TimelineJsonRead::unreadable:
        return nullptr;
    case TimelineJsonRead::notJson:
        MIREL_LOG_INFO("TimelineRecorder: Failed to parse json file \"%s\".", path.c_str());
        return nullptr;
    case TimelineJsonRead::parsed:
        break;
    }
    return std::make_shared<TlFile>(path, root.get());
}

TlFile::TlFile(std::string path, const json_t* root) : path_(std::move(path))
{
    const json_t* ksFile = json_object_get(root, "ks_file");
    const json_t* tagEntries = json_object_get(root, "tag_entries");
    // A "ks_file" that is not text names no scenario: the file is taken as
    // naming none.
    if (json_is_string(ksFile) && tagEntries != nullptr) {
        const std::string_view name(json_string_value(ksFile), json_string_length(ksFile));
        ksPath_ = fullPathBelow(dravel::fw::util::FileControl::dirname(path_), name);
        for (std::size_t i = 0; json_is_array(tagEntries) && i < json_array_size(tagEntries); ++i) {
            const json_t* tag = json_object_get(json_array_get(tagEntries, i), "tag");
            // Added even when the element has no "tag" object, with both lines left at 0, so entry
            // numbers keep matching the positions in the array.
            TagEntry& entry = entries_.emplace_back();
            if (json_is_object(tag)) {
                entry.topLine = truncatedLine(json_object_get(tag, "top_line"));
                entry.thumbLine = truncatedLine(json_object_get(tag, "thumb_line"));
            }
        }
    }
    rewind();
}

void TlFile::rewind()
{
    current_ = 0;
    index_ = 0;
}

// With two entries the first call returns true, the second false, and later calls change nothing,
// so current() stays null until rewind().
bool TlFile::advance()
{
    if (current_ >= entries_.size()) {
        return false;
    }
    ++current_;
    ++index_;
    return current_ < entries_.size();
}

bool TlFile::step(TimelineRecorder& recorder)
{
    const TagEntry* entry = current();
    if (entry == nullptr) {
        return true;
    }
    // With no scenario running there is nothing to check against, and the request is made all the
    // same.
    if (const std::shared_ptr<krkrz::KagScenario> scenario = krkrz::Kag::runningScenario();
        scenario != nullptr && !holdsLine(*scenario, entry->thumbLine, recorder.mode())) {
        recorder.giveUpJob(*this);
        return true;
    }
    // The file by plain pointer: the recorder checks it is still the one it
    // holds before taking the report.
    auto reached = [&recorder, file = this](bool) { recorder.onLineReached(*file); };
    // Before the request: a report may come at once.
    recorder.startLineWait(*this);
    switch (recorder.mode()) {
    case 0: {
        auto request = std::make_shared<krkrz::ToLineRequest>(entry->thumbLine);
        request->onFinished = std::move(reached);
        krkrz::Kag::setJumpRequest(std::move(request));
        break;
    }
    case 1:
        krkrz::Kag::setLineWatch(entry->thumbLine, std::move(reached));
        break;
    // The wait has already begun and no report will come, so the recorder counts it out and moves
    // on.
    default:
        break;
    }
    return true;
}

} // namespace mirel::app::tool
