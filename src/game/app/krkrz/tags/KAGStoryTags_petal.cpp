// The petal effect's tags: start, options and end of the falling petals
// (KagPetalPlugin.h).
#include <memory>
#include <string_view>

#include "game/app/krkrz/base/KAGAttributes.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/tags/KAGStageTagRules.h"
#include "game/app/krkrz/tags/KagPetalPlugin.h"
#include "game/app/krkrz/tags/KagTagTables.h"

namespace mirel::app::krkrz {

// Runs the petals through one plugin object that the scenario holds in petalPlugin_. The start tag
// makes the object when there is none, has it load its sources and spawns the petals once that
// load reports success. Until then it returns 0, which keeps the command running, and the next
// call goes on with the same object. The options tag does nothing without the object, and the end
// tag lets go of it, after which a new start builds a fresh one.
int KagScenario::tag_petalinit(KagExecContext* context, ScenarioData*, int)
{
    if (petalPlugin_ == nullptr) {
        petalPlugin_ = std::make_shared<KagPetalPlugin>();
    }
    if (!petalPlugin_->loadSources(context)) {
        return 0;
    }
    petalPlugin_->spawnPetals();
    return 1;
}

int KagScenario::tag_petaluninit(KagExecContext*, ScenarioData*, int)
{
    petalPlugin_.reset();
    return 1;
}

int KagScenario::tag_petalopt(KagExecContext*, ScenarioData* data, int)
{
    if (petalPlugin_ == nullptr) {
        return 1;
    }
    if (const char* visible = findAttribute(data->attributes(), "backvisible")) {
        const std::string_view value(visible);
        // The match is exact: another text, such as "1" or "True", leaves the target opacity as it
        // was.
        if (value == "true") {
            petalPlugin_->setTargetOpacity(1.0f);
        } else if (value == "false") {
            petalPlugin_->setTargetOpacity(0.0f);
        }
    }
    // This runs even when "backvisible" is missing or unknown, so a bare petalopt still reattaches
    // the petals.
    petalPlugin_->reattachPetals();
    return 1;
}

// The values are read, but a change of opacity over time is not carried out.
int KagScenario::tag_petal_changeopacity(KagExecContext*, ScenarioData* data, int)
{
    const KAGAttributeMap& attributes = data->attributes();
    static_cast<void>(decimalAttribute(attributes, "endopacity", 0));
    static_cast<void>(decimalAttribute(attributes, "time", 0));
    static_cast<void>(decimalAttribute(attributes, "accel", 0));
    return 1;
}

KagTagFamily storyPetalTags()
{
    static constexpr KagTagRecord kTags[] = {
        {"petal_changeopacity", nullptr, &KagScenario::tag_petal_changeopacity, nullptr, KagCommandType::none},
        {"petalinit", nullptr, &KagScenario::tag_petalinit, nullptr, KagCommandType::none},
        {"petaluninit", nullptr, &KagScenario::tag_petaluninit, nullptr, KagCommandType::none},
        {"petalopt", nullptr, &KagScenario::tag_petalopt, nullptr, KagCommandType::none},
    };
    return kTags;
}

} // namespace mirel::app::krkrz
