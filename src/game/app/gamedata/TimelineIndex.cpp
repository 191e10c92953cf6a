/*
 * Finds timeline rows by scenario name through a map from each row's file text to its position in
 * the table. An index belongs to one loaded table and holds on to it; shared() compares that table
 * with the resident one on each call and builds a new index when they differ. Both public look-ups
 * strip the name first and then use the same private search.
 */
#include "game/app/gamedata/TimelineIndex.h"

#include <atomic>
#include <mutex>
#include <utility>

#include "game/app/gamedata/ResidentEpk.h"

namespace mirel::app::gamedata {
namespace {

std::atomic<std::size_t> g_timelineIndexCount{0};

// The resident timeline table as loaded now; null without resident tables.
std::shared_ptr<const TimelineDataPack::Table> residentTimelineTable()
{
    const ResidentEpk* resident = ResidentEpk::instance();
    return resident != nullptr ? resident->packs().timelineData.table() : nullptr;
}

// The part must not be empty: an empty one is found again at the same place and the loop would not
// end.
void removeAll(std::string& text, std::string_view part)
{
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) {
        text.erase(at, part.size());
    }
}

} // namespace

TimelineIndex::TimelineIndex() : TimelineIndex(residentTimelineTable()) {}

TimelineIndex::TimelineIndex(std::shared_ptr<const Table> table) : table_(std::move(table))
{
    if (!table_) {
        return;
    }
    ++g_timelineIndexCount;
    const auto& rows = table_->rows();
    for (std::size_t position = 0; position < rows.size(); ++position) {
        // emplace keeps an existing key, so a later duplicate is ignored. The look-ups strip ".ks"
        // from the name, so a row whose text contains it cannot be found.
        rowByScenario_.emplace(rows[position]->ksfile(), position);
    }
}

std::shared_ptr<const TimelineIndex> TimelineIndex::shared()
{
    static std::mutex mutex;
    // Holds its table, so a new table never takes the old one's address.
    static std::shared_ptr<const TimelineIndex> index;
    std::shared_ptr<const Table> table = residentTimelineTable();
    const std::lock_guard guard(mutex);
    // Without resident tables an empty index is kept, and it is replaced once a table appears.
    // Callers that still hold the old index can go on using it.
    if (!index || index->table_ != table) {
        index = std::shared_ptr<const TimelineIndex>(new TimelineIndex(std::move(table)));
    }
    return index;
}

std::size_t TimelineIndex::indexCount()
{
    return g_timelineIndexCount.load();
}

TimelineIndex::Row TimelineIndex::findByScenario(std::string_view scenarioName) const
{
    std::string key(scenarioName);
    // "x-01sub.ks" becomes "x-01" here, while findByScenarioFile looks for "x-01sub".
    removeAll(key, ".ks");
    removeAll(key, "sub");
    return find(key);
}

TimelineIndex::Row TimelineIndex::findByScenarioFile(std::string_view scenarioName) const
{
    std::string key(scenarioName);
    removeAll(key, ".ks");
    return find(key);
}

TimelineIndex::Row TimelineIndex::find(const std::string& key) const
{
    const auto found = rowByScenario_.find(key);
    if (found == rowByScenario_.end() || found->second >= table_->rows().size()) {
        return nullptr;
    }
    // Points at the row but shares ownership of the whole table, so the row outlives both this
    // index and a reload.
    return Row(table_, table_->rows()[found->second]);
}

} // namespace mirel::app::gamedata
