#include "game/app/krkrz/Kag.h"

#include <utility>

#include "game/app/krkrz/KAGColorCondition.h"
#include "game/app/krkrz/KAGConfig.h"
#include "game/app/krkrz/KAGLayer.h"
#include "game/app/krkrz/KAGService.h"
#include "game/app/krkrz/KAGStateManager.h"
#include "game/app/krkrz/KagPlay.h"

namespace mirel::app::krkrz::Kag {
namespace {

struct KagState {
    std::int32_t playMode = 0;
    std::int32_t playSubIndex = 0;
    std::int32_t now = 0;
    std::int32_t frameStep = 0;
    std::shared_ptr<KagScenario> running;
};

KagState& kagState()
{
    static KagState kag;
    return kag;
}

} // namespace

void initialize()
{
    // Stand-in: the renderer is made here too once it exists.
    KAGConfig::load();
    KAGColorCondition::startUp();
    createFlowTracker();
}

void terminate()
{
    releaseFlowTracker();
    KAGConfig::release();
    KAGColorCondition::shutDown();
    KAGService::instance().stateManager()->layerSet()->clear();
}

bool checkPlayMode()
{
    const KagState& kag = kagState();
    switch (kag.playMode) {
    case 1:
    case 2:
    case 5:
        return true;
    case 6:
        return kag.playSubIndex >= 14 && kag.playSubIndex <= 39;
    default:
        // Mode 4 tests the running scenario against the last-episode list;
        // the scenario runtime plugs that in together with its scenarios.
        return false;
    }
}

void setPlayMode(std::int32_t mode, std::int32_t subIndex)
{
    kagState().playMode = mode;
    kagState().playSubIndex = subIndex;
}

std::int32_t now()
{
    return kagState().now;
}

void setNow(std::int32_t milliseconds)
{
    kagState().now = milliseconds;
}

std::int32_t frameStep()
{
    return kagState().frameStep;
}

void setFrameStep(std::int32_t milliseconds)
{
    kagState().frameStep = milliseconds;
}

std::shared_ptr<KagScenario> runningScenario()
{
    return kagState().running;
}

void setRunningScenario(std::shared_ptr<KagScenario> scenario)
{
    kagState().running = std::move(scenario);
}

} // namespace mirel::app::krkrz::Kag
