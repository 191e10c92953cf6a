// The tags that do nothing: "_comment", which the parser makes of comment
// lines, and the script tags that change nothing in this player. Each
// compiles to a span like any tag, so the script's lines and jumps stay as
// written, and plays by completing at once.
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/tags/KagTagTables.h"

namespace mirel::app::krkrz {

int KagScenario::tag_nop(KagExecContext*, ScenarioData*, int)
{
    return 1;
}

KagTagFamily noOpTags()
{
    static constexpr KagTagRecord kTags[] = {
        {"_comment", nullptr, &KagScenario::tag_nop, nullptr, KagCommandType::none},
        {"endlink", "_comment", nullptr, nullptr, KagCommandType::none},
        {"nolr", "_comment", nullptr, nullptr, KagCommandType::none},
        {"laycount", "_comment", nullptr, nullptr, KagCommandType::none},
        {"stoptrans", "_comment", nullptr, nullptr, KagCommandType::none},
        {"_date_change", "_comment", nullptr, nullptr, KagCommandType::none},
        {"textwindowoff", "_comment", nullptr, nullptr, KagCommandType::textwindowoff},
        {"displayedoff", "_comment", nullptr, nullptr, KagCommandType::none},
        {"trailon", "_comment", nullptr, nullptr, KagCommandType::none},
        {"rclick", "_comment", nullptr, nullptr, KagCommandType::none},
        {"hidecursorsetting", "_comment", nullptr, nullptr, KagCommandType::none},
        {"resetvoice", "_comment", nullptr, nullptr, KagCommandType::none},
        {"nohaze_next", "_comment", nullptr, nullptr, KagCommandType::none},
        {"petalnoexchange", "_comment", nullptr, nullptr, KagCommandType::none},
        {"resetwait", "_comment", nullptr, nullptr, KagCommandType::none},
        {"eval", "_comment", nullptr, nullptr, KagCommandType::none},
        {"dispscroll", "_comment", nullptr, nullptr, KagCommandType::none},
        {"initscroll", "_comment", nullptr, nullptr, KagCommandType::none},
        {"enablescroll", "_comment", nullptr, nullptr, KagCommandType::none},
        {"setnighttime", "_comment", nullptr, nullptr, KagCommandType::none},
        {"current", "_comment", nullptr, nullptr, KagCommandType::none},
        {"wvl", "_comment", nullptr, nullptr, KagCommandType::none},
        {"wvs", "_comment", nullptr, nullptr, KagCommandType::none},
        {"night_start", "_comment", nullptr, nullptr, KagCommandType::none},
        {"night_end", "_comment", nullptr, nullptr, KagCommandType::none},
        {"cacheimage", "_comment", nullptr, nullptr, KagCommandType::none},
        {"test", "_comment", nullptr, nullptr, KagCommandType::none},
    };
    return kTags;
}

} // namespace mirel::app::krkrz
