#pragma once
// What the intertitle tags read from script words and file names: the route
// of an entry title's "route" word and the text of an exit title. Both come
// from scripts, so any bytes must give a defined answer.
#include <cstdint>
#include <string>
#include <string_view>

namespace mirel::app::krkrz {

// 0 to 2 for the three route names of the scenario-name table, matched
// exactly; -1 for any other word or none.
std::int32_t interludeRouteIndex(const char* word);

struct InterludeTitle {
    std::int32_t route = 0;
    std::string text;
};

// The exit intertitle: `title` with route 0 when it is not empty; else the
// day and index parsed from the scenario file name as "<day>-<index>-out",
// with the route the name gives (-1, -1 and -1 for a name the parser does
// not know).
InterludeTitle interludeExitTitle(std::string_view title, std::string_view scenario);

} // namespace mirel::app::krkrz
