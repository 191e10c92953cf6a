#pragma once
// The story timeline over the resident TIMELINE_DATA table.
//
// Stand-in: the timeline manager of the game frames (the day list, the
// scene records and their display texts) plugs in here; until then it only
// maps a scenario file name to its row.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "dravel/epk/autogen/TIMELINE_DATA.h"
#include "game/app/gamedata/ResidentEpkPacks.h"

namespace mirel::app::timeline {

class TimelineManager {
public:
    using Row = std::shared_ptr<const dravel::epk::autogen::TIMELINE_DATA>;

    // Indexes the rows of the resident table as it is now (none when no
    // resident tables exist); the first row of a `ksfile` wins.
    TimelineManager();

    // The row of a scenario file name with every ".ks", then every "sub",
    // removed; null when the table has none.
    Row findByScenario(std::string_view scenarioName) const;

private:
    // Held so the rows stay valid while the pack monitor reloads the table.
    std::shared_ptr<const gamedata::TimelineDataPack::Table> table_;
    std::map<std::string, std::size_t, std::less<>> rowByScenario_;
};

} // namespace mirel::app::timeline
