// The shrine minigame's tags. The minigame runs them outside the story
// (isShrineTag); until it does, each has a placeholder handler of its own
// that logs the tag and completes.
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/tags/KagTagTables.h"

namespace mirel::app::krkrz {

template <int Group>
int KagScenario::placeholderTag(KagExecContext*, ScenarioData* data, int)
{
    logTag(*data);
    return 1;
}

KagTagFamily shrineTags()
{
    static constexpr KagTagRecord kTags[] = {
        {"loadjinja", nullptr, &KagScenario::placeholderTag<0>, nullptr, KagCommandType::none},
        {"releasejinja", nullptr, &KagScenario::placeholderTag<1>, nullptr, KagCommandType::none},
        {"initjinja", nullptr, &KagScenario::placeholderTag<2>, nullptr, KagCommandType::none},
        {"jinja_start", nullptr, &KagScenario::placeholderTag<3>, nullptr, KagCommandType::none},
        {"jinja_end", "_comment", nullptr, nullptr, KagCommandType::none},
        {"draw_omikuji", nullptr, &KagScenario::placeholderTag<4>, nullptr, KagCommandType::none},
        {"move_omikuji", nullptr, &KagScenario::placeholderTag<5>, nullptr, KagCommandType::none},
        {"draw_fortune", nullptr, &KagScenario::placeholderTag<6>, nullptr, KagCommandType::none},
        {"move_fortune", "move_omikuji", nullptr, nullptr, KagCommandType::none},
        {"omikuji_comment", nullptr, &KagScenario::placeholderTag<7>, nullptr, KagCommandType::none},
        {"draw_omikuji_result", nullptr, &KagScenario::placeholderTag<8>, nullptr, KagCommandType::none},
        {"omikuji_end", nullptr, &KagScenario::placeholderTag<9>, nullptr, KagCommandType::none},
        {"showemabg", nullptr, &KagScenario::placeholderTag<10>, nullptr, KagCommandType::none},
        {"showemamenu", nullptr, &KagScenario::placeholderTag<11>, nullptr, KagCommandType::none},
        {"showemaimages", nullptr, &KagScenario::placeholderTag<12>, nullptr, KagCommandType::none},
        {"showemacomment", nullptr, &KagScenario::placeholderTag<13>, nullptr, KagCommandType::none},
        {"ema_end", nullptr, &KagScenario::placeholderTag<14>, nullptr, KagCommandType::none},
        {"showmoneyinfo", nullptr, &KagScenario::placeholderTag<15>, nullptr, KagCommandType::none},
        {"updatemoneyinfo", nullptr, &KagScenario::placeholderTag<16>, nullptr, KagCommandType::none},
        {"resetjinjatext", nullptr, &KagScenario::placeholderTag<17>, nullptr, KagCommandType::none},
        {"jinjabgimage", nullptr, &KagScenario::placeholderTag<18>, nullptr, KagCommandType::none},
        {"jinjabutton", nullptr, &KagScenario::placeholderTag<19>, nullptr, KagCommandType::none},
        {"knowJinjaInfo", nullptr, &KagScenario::placeholderTag<20>, nullptr, KagCommandType::none},
    };
    return kTags;
}

} // namespace mirel::app::krkrz
