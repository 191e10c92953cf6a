#pragma once
// The resident TIMELINE_DATA table indexed by scenario file name: the row a
// scenario name maps to, for the scenario-name parsers and the reader's day
// list. Look-ups that need nothing else share one index: a table is indexed
// once, and again only when a reload or another resident data set replaces
// it.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "dravel/epk/autogen/TIMELINE_DATA.h"
#include "game/app/gamedata/ResidentEpkPacks.h"

namespace mirel::app::gamedata {

class TimelineIndex {
public:
    using Row = std::shared_ptr<const dravel::epk::autogen::TIMELINE_DATA>;

    // Indexes the rows of the resident table as it is now (none when no
    // resident tables exist); the first row of a `ksfile` wins.
    TimelineIndex();

    // The index of the resident table as it is now.
    static std::shared_ptr<const TimelineIndex> shared();
    // How many times a table has been indexed in this process.
    static std::size_t indexCount();

    // The row of a scenario file name with every ".ks", then every "sub",
    // removed; null when the table has none.
    Row findByScenario(std::string_view scenarioName) const;
    // The row of a scenario file name with every ".ks" removed; null when
    // the table has none.
    Row findByScenarioFile(std::string_view scenarioName) const;
    // No rows: no resident table, or an empty one.
    bool empty() const { return rowByScenario_.empty(); }

private:
    using Table = TimelineDataPack::Table;

    explicit TimelineIndex(std::shared_ptr<const Table> table);

    Row find(const std::string& key) const;

    // Held so the rows stay valid while the pack monitor reloads the table.
    std::shared_ptr<const Table> table_;
    std::map<std::string, std::size_t, std::less<>> rowByScenario_;
};

} // namespace mirel::app::gamedata
