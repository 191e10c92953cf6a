/*
 * Resolves a scenario title to its route, day, index and label key, taking the label from the name
 * match or else from the timeline.
 */
#include "game/app/menu/ScenarioUtil.h"

#include <memory>

#include "game/app/gamedata/ScenarioName.h"
#include "game/app/timeline/TimelineManager.h"

namespace mirel::app::menu::ScenarioUtil {

bool parseScenarioTitle(std::string_view title, std::string& key, std::int32_t& route, std::int32_t& day,
                        std::int32_t& index, const timeline::TimelineManager* timeline)
{
    // Declared at function scope so that the fallback manager outlives the lookup below.
    std::unique_ptr<timeline::TimelineManager> temporary;
    if (timeline == nullptr) {
        temporary = std::make_unique<timeline::TimelineManager>();
        timeline = temporary.get();
    }
    const gamedata::TitleSource source = gamedata::matchScenarioName(title, route, day, index);
    if (source.label != nullptr) {
        key = source.label;
    } else if (source.byScenario) {
        if (const auto row = timeline->findByScenario(title)) {
            key = row->label();
        }
    }
    // Only the route decides success; `key` keeps its old value when no label was found.
    return route >= 0;
}

} // namespace mirel::app::menu::ScenarioUtil
