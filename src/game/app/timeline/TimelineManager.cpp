#include "game/app/timeline/TimelineManager.h"

#include "game/app/gamedata/ResidentEpk.h"

namespace mirel::app::timeline {

namespace {

void removeAll(std::string& text, std::string_view part)
{
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) {
        text.erase(at, part.size());
    }
}

} // namespace

TimelineManager::TimelineManager()
{
    const gamedata::ResidentEpk* resident = gamedata::ResidentEpk::instance();
    if (resident == nullptr) {
        return;
    }
    table_ = resident->packs().timelineData.table();
    const auto& rows = table_->rows();
    for (std::size_t position = 0; position < rows.size(); ++position) {
        rowByScenario_.emplace(rows[position]->ksfile(), position);
    }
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

} // namespace mirel::app::timeline
