#pragma once
// The scenario file that the story starts for a route, day and variant. The
// story frame and the flow log ask for it.
#include <cstdint>
#include <string>

namespace mirel::app::gamedata {

class StoryScenario {
public:
    // Routes 0 kestle, 1 yunn, 2 pelora (days 1-16), 3 prologue, 4 last
    // episode, 5 bonus. Writes the file name of (route, day, variant) to
    // `out` and returns true; false, with `out` untouched, for a triple
    // without a file.
    static bool getSpecialScenarioName(std::int32_t route, std::int32_t day, std::int32_t variant, std::string& out);
};

} // namespace mirel::app::gamedata
