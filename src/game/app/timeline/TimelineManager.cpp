#include "game/app/timeline/TimelineManager.h"

#include <atomic>
#include <mutex>
#include <utility>

#include "game/app/gamedata/ResidentEpk.h"

namespace mirel::app::timeline {

namespace {

std::atomic<std::size_t> g_timelineIndexCount{0};

// The resident timeline table as loaded now; null without resident tables.
std::shared_ptr<const gamedata::TimelineDataPack::Table> residentTimelineTable()
{
    const gamedata::ResidentEpk* resident = gamedata::ResidentEpk::instance();
    return resident != nullptr ? resident->packs().timelineData.table() : nullptr;
}

void removeAll(std::string& text, std::string_view part)
{
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) {
        text.erase(at, part.size());
    }
}

} // namespace

TimelineManager::TimelineManager() : TimelineManager(residentTimelineTable()) {}

TimelineManager::TimelineManager(std::shared_ptr<const Table> table) : table_(std::move(table))
{
    if (!table_) {
        return;
    }
    ++g_timelineIndexCount;
    const auto& rows = table_->rows();
    for (std::size_t position = 0; position < rows.size(); ++position) {
        rowByScenario_.emplace(rows[position]->ksfile(), position);
    }
}

std::shared_ptr<const TimelineManager> TimelineManager::shared()
{
    static std::mutex mutex;
    // Holds its table, so a new table never takes the old one's address.
    static std::shared_ptr<const TimelineManager> manager;
    std::shared_ptr<const Table> table = residentTimelineTable();
    const std::lock_guard guard(mutex);
    if (!manager || manager->table_ != table) {
        manager = std::shared_ptr<const TimelineManager>(new TimelineManager(std::move(table)));
    }
    return manager;
}

std::size_t TimelineManager::indexCount()
{
    return g_timelineIndexCount.load();
}

TimelineManager::Row TimelineManager::findByScenario(std::string_view scenarioName) const
{
    std::string key(scenarioName);
    removeAll(key, ".ks");
    removeAll(key, "sub");
    const auto found = rowByScenario_.find(key);
    if (found == rowByScenario_.end()) {
        return nullptr;
    }
    return Row(table_, table_->rows()[found->second]);
}

void TimelineManager::buildData(const std::vector<std::string>& scenarioNames, std::string_view current)
{
    records_.clear();
    todayStart_ = 0;
    current_ = -1;
    std::string lastDate;
    for (const std::string& name : scenarioNames) {
        std::string key = name;
        removeAll(key, ".ks");
        const auto found = rowByScenario_.find(key);
        if (found == rowByScenario_.end()) {
            continue;
        }
        const auto& row = *table_->rows()[found->second];
        const int index = static_cast<int>(records_.size());
        if (current_ == -1) {
            if (name == current) {
                current_ = index;
            }
            if (row.date() != lastDate) {
                lastDate = row.date();
                todayStart_ = index;
            }
        }
        records_.push_back(std::make_shared<const Data>(Data{row.ksfile(), row.textfile(), row.date(), row.title(),
                                                             row.text(), row.thumbnail(), row.route(), row.status()}));
    }
    if (!records_.empty() && current_ == -1) {
        current_ = static_cast<int>(records_.size()) - 1;
    }
}

TimelineManager::DataPtr TimelineManager::getTodayData(int index, bool /*force*/) const
{
    const long long at = static_cast<long long>(todayStart_) + index;
    if (at < 0 || at >= static_cast<long long>(records_.size()) || !records_[static_cast<std::size_t>(at)]) {
        return empty_;
    }
    return records_[static_cast<std::size_t>(at)];
}

} // namespace mirel::app::timeline
