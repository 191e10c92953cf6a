#pragma once
// The text of an exit intertitle, read from script words and file names
// (the route word of an entry title is gamedata::routeOfWord). Both come
// from scripts, so any bytes must give a defined answer.
#include <cstdint>
#include <string>
#include <string_view>

namespace mirel::app::krkrz {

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
