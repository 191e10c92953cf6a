#include "game/app/krkrz/KagScenarioSwitch.h"

#include "game/app/krkrz/Kag.h"
#include "game/app/krkrz/KAGParser.h"

// Placeholder bodies for the interface the module's two halves share; the
// scenario choice replaces them.
namespace mirel::app::krkrz::Kag {

void setScenario(std::shared_ptr<KagScenario> scenario)
{
    setRunningScenario(std::move(scenario));
}

std::int32_t LoadScenario(const std::string&, const ScenarioSpan*, std::int32_t)
{
    return 0;
}

std::int32_t onScenarioEnd()
{
    return 1;
}

void clearPendingScenarios() {}

} // namespace mirel::app::krkrz::Kag
