// "wave" and "waveT": a wave transition of the stage, made of a backlay and
// a "transex_w" whose method is "wave" (the wave itself is the transition
// tags' wave method).
#include <string>

#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/tags/KAGStageTags.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"
#include "game/app/krkrz/tags/KagTagTables.h"

namespace mirel::app::krkrz {

int KagScenario::tag_wave(KagExecContext* context, ScenarioData* data, int)
{
    KAGAttributeMap& attributes = data->mutableAttributes();
    KAGAttributeMap backlay{{"backlaymode", KAGService::getBacklayModeString(attributes)}};
    // Written into the command itself, so that a second run of the span
    // reads the same.
    attributes.insert_or_assign("method", "wave");
    if (canInsertBehind(context)) {
        CommandInserter inserter(*context);
        inserter.insert("backlay", std::move(backlay));
        inserter.insert("transex_w", attributes);
    }
    return 1;
}

KagTagFamily storyWaveTags()
{
    static constexpr KagTagRecord kTags[] = {
        {"wave", nullptr, &KagScenario::tag_wave, nullptr, KagCommandType::none},
        {"waveT", "wave", nullptr, nullptr, KagCommandType::none},
    };
    return kTags;
}

} // namespace mirel::app::krkrz
