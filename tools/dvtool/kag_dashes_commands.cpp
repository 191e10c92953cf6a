// dvtool kag dashes TEXT...: splits each text at its em dashes as the
// "doublecolumn" tag does and prints one line per text, the segments as
// "(<text>,<dashes>)" one after the other, or "none" when there are none.
// dvtool kag hex TEXT...: the colour attributes' hexadecimal reading of each
// text, one number a line (-1 when the text does not start with a digit).
#include "kag_dashes_commands.h"

#include <cstdio>
#include <string>
#include <vector>

#include "game/app/krkrz/tags/KAGSayHelpers.h"
#include "game/app/krkrz/tags/KAGStoryTags.h"

namespace dvtool {

std::optional<int> runKagDashesCommand(const Arguments& args)
{
    if (args.empty() || args[0] != "dashes") {
        return std::nullopt;
    }
    if (args.size() < 2) {
        return kExitUsage;
    }
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::vector<mirel::app::krkrz::DashSegment> segments;
        mirel::app::krkrz::splitAtDashes(segments, args[i]);
        std::string line;
        for (const auto& segment : segments) {
            line += "(" + segment.text + "," + std::to_string(segment.dashes) + ")";
        }
        std::printf("%s\n", segments.empty() ? "none" : line.c_str());
    }
    return kExitOk;
}

std::optional<int> runKagHexCommand(const Arguments& args)
{
    if (args.empty() || args[0] != "hex") {
        return std::nullopt;
    }
    if (args.size() < 2) {
        return kExitUsage;
    }
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::printf("%d\n", static_cast<int>(mirel::app::krkrz::parseHexNumber(args[i])));
    }
    return kExitOk;
}

} // namespace dvtool
