#pragma once
// The story timeline over the resident TIMELINE_DATA table.
//
// Stand-in: the timeline manager of the game frames (localised dates and
// titles, laid-out summaries, the epilogue rules, paging by day) plugs in
// here; until then it maps a scenario file name to its row and keeps the
// day's records with their row texts as they stand.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dravel/epk/autogen/TIMELINE_DATA.h"
#include "game/app/gamedata/ResidentEpkPacks.h"

namespace mirel::app::timeline {

class TimelineManager {
public:
    using Row = std::shared_ptr<const dravel::epk::autogen::TIMELINE_DATA>;

    // One passed scene, from its TIMELINE_DATA row.
    struct Data {
        std::string ksfile;
        std::string textfile;
        std::string date;
        std::string title;
        std::string text;
        std::string thumbnail;
        std::int32_t route = 0;
        std::int32_t status = 0;
    };
    using DataPtr = std::shared_ptr<const Data>;

    // Indexes the rows of the resident table as it is now (none when no
    // resident tables exist); the first row of a `ksfile` wins.
    TimelineManager();

    // A manager over the resident table as it is now, shared by look-ups
    // that need no records of their own: a table is indexed once, and again
    // only when a reload or another resident data set replaces it.
    static std::shared_ptr<const TimelineManager> shared();
    // How many times a table has been indexed in this process.
    static std::size_t indexCount();

    // The row of a scenario file name with every ".ks", then every "sub",
    // removed; null when the table has none.
    Row findByScenario(std::string_view scenarioName) const;

    // Rebuilds the records from the passed scenario file names in play
    // order (each with every ".ks" removed; names without a row are
    // skipped). `current` names the scene being played: it becomes the
    // current record and the today window starts at the first record of its
    // date group; when it is not listed the current record is the last one.
    void buildData(const std::vector<std::string>& scenarioNames, std::string_view current);
    // The record `index` places after the today start; the empty record
    // outside the records. `force` is the laying-out switch of the summary,
    // which this manager does not lay out yet.
    DataPtr getTodayData(int index, bool force) const;
    int todayStart() const { return todayStart_; }
    int current() const { return current_; }
    std::size_t size() const { return records_.size(); }

private:
    using Table = gamedata::TimelineDataPack::Table;

    explicit TimelineManager(std::shared_ptr<const Table> table);

    // Held so the rows stay valid while the pack monitor reloads the table.
    std::shared_ptr<const Table> table_;
    std::map<std::string, std::size_t, std::less<>> rowByScenario_;
    std::vector<DataPtr> records_;
    DataPtr empty_ = std::make_shared<const Data>();
    int todayStart_ = 0;
    int current_ = -1;
};

} // namespace mirel::app::timeline
