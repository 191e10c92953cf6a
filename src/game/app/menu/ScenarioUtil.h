#pragma once
// A scenario title (the context-save map's keys are scenario file names)
// placed in the story: route, day (counted from 1), index and the scene key
// of its TIMELINE_DATA row.
#include <cstdint>
#include <string>
#include <string_view>

namespace mirel::app::timeline {
class TimelineManager;
}

namespace mirel::app::menu::ScenarioUtil {

// The first matching rule wins: the last episode, the epilogues (each
// heroine's second epilogue before her first, and every epilogue before
// the route words), the mini theatres, the hint corner's special, the
// prologue days, else the day title and the route word. `key` takes the
// row's key where the rule names one and is left as it is otherwise. A
// missing `timeline` is replaced by a temporary manager over the resident
// table. True when a route was found; an empty title gives route -1.
bool parseScenarioTitle(std::string_view title, std::string& key, std::int32_t& route, std::int32_t& day,
                        std::int32_t& index, const timeline::TimelineManager* timeline = nullptr);

} // namespace mirel::app::menu::ScenarioUtil
