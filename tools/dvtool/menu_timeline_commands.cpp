// dvtool menu timeline: the day list the story's timeline menu builds from a
// data folder's resident tables, for the passed scenario names in play order
// and the scene being played; with --previous it also pages back a day.
// Log lines go to stderr.
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "Command.h"
#include "DataFolderOptions.h"
#include "game/app/gamedata/ResidentEpk.h"
#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/timeline/TimelineManager.h"

namespace dvtool {
namespace {

using mirel::app::gamedata::ResidentEpk;

int runMenuTimeline(const Arguments& args);

const Command kMenuTimeline{"menu timeline", "--data DIR [--language N] --current NAME [--previous] NAME...",
                            "prints the day timeline built from the passed scenario NAMEs: its records, today "
                            "start, current scene and ending flag, and with --previous the day before",
                            runMenuTimeline};
const RegisterCommand kRegisterMenuTimeline(kMenuTimeline);

// The tables the day list reads, loaded from the folder as the resident ones.
class ResidentTimelineScope {
public:
    ResidentTimelineScope()
    {
        auto& packs = resident_.packs();
        resident_.loadEpk("timeline_data", packs.timelineData, {});
        resident_.loadEpk("timeline_text", packs.timelineText, {});
        resident_.loadEpk("statictext", packs.staticText, {});
        resident_.loadEpk("uistring", packs.uistring, {});
        ResidentEpk::setInstance(&resident_);
    }
    ~ResidentTimelineScope() { ResidentEpk::setInstance(nullptr); }
    ResidentTimelineScope(const ResidentTimelineScope&) = delete;
    ResidentTimelineScope& operator=(const ResidentTimelineScope&) = delete;

private:
    ResidentEpk resident_;
};

int runMenuTimeline(const Arguments& args)
{
    // The day list's own options may stand anywhere; the rest are the data
    // folder's options and then the names.
    std::string current;
    bool currentGiven = false;
    bool previous = false;
    Arguments rest;
    for (std::size_t at = 0; at < args.size(); ++at) {
        if (args[at] == "--current" && at + 1 < args.size()) {
            current = args[++at];
            currentGiven = true;
        } else if (args[at] == "--previous") {
            previous = true;
        } else {
            rest.push_back(args[at]);
        }
    }
    DataFolderOptions data;
    std::size_t next = 0;
    if (!currentGiven || !readDataFolderOptions(rest, data, next)) {
        return usageError(kMenuTimeline);
    }
    const std::vector<std::string> names(rest.begin() + static_cast<std::ptrdiff_t>(next), rest.end());
    attachStderrSink();
    applyDataFolderOptions(data);
    mirel::app::krkrz::KAGConfig::load();
    const ResidentTimelineScope tables;
    mirel::app::timeline::TimelineManager timeline;
    timeline.buildData(names, current);
    std::printf("records %zu today %d current %d ending %d\n", timeline.size(), timeline.todayStart(),
                timeline.current(), timeline.ending() ? 1 : 0);
    if (previous) {
        const int last = timeline.findLastChangeIndex();
        std::printf("previous %d today %d current %d\n", last, timeline.todayStart(), timeline.current());
    }
    return kExitOk;
}

} // namespace
} // namespace dvtool
