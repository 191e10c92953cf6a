// The intertitle tags' readings (KAGInterludeTitle.h).
#include "game/app/krkrz/transition/KAGInterludeTitle.h"

#include <cstddef>

#include "game/app/gamedata/GameNames.h"
#include "game/app/krkrz/compile/KAGFcf.h"

namespace mirel::app::krkrz {

InterludeTitle interludeExitTitle(std::string_view title, std::string_view scenario)
{
    if (!title.empty()) {
        return {0, std::string(title)};
    }
    std::string timelineTitle;
    // A name that leaves these values untouched gives route -1 and the text "-1--1-out", while day
    // 3 and index 2 give "3-2-out". The parser also demands a timeline title, which goes unused
    // here.
    std::int32_t route = -1;
    std::int32_t day = -1;
    std::int32_t index = -1;
    KAGFcfParser::parseScenarioName(scenario, timelineTitle, route, day, index);
    return {route, std::to_string(day) + "-" + std::to_string(index) + "-out"};
}

} // namespace mirel::app::krkrz
