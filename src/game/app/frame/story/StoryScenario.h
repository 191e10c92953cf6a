#pragma once
// The scenario file that the story starts for a route, day and index.
//
// Stand-in: the story frame plugs in here; until then only the file-name
// builder that the game data needs exists.
#include <cstdint>
#include <string>

namespace mirel::app::frame::story {

class StoryScenario {
public:
    // Writes the file name of (route, day, index) to `out` and returns true;
    // false, with `out` untouched, for a combination without a file.
    static bool getSpecialScenarioName(std::int32_t route, std::int32_t day, std::int32_t index, std::string& out);
};

} // namespace mirel::app::frame::story
