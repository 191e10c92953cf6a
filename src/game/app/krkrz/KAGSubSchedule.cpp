/*
 * Runs a list of commands in order and can pause between frames. exec and revert share one loop
 * and one position, differing only in the handler pointer they select. A handler's 0 leaves the
 * position on that command and `running` true, so the next call enters the same handler again.
 */
#include "game/app/krkrz/KAGSubSchedule.h"

#include <utility>

#include "game/app/debug/DebugAssert.h"
#include "game/app/krkrz/KAGParser.h"

namespace mirel::app::krkrz {

SubSchedule::SubSchedule(Commands commands) : commands_(std::move(commands)) {}

std::int32_t SubSchedule::exec(KagScenario& scenario, JumpInfo* jumpInfo, std::int32_t resumed,
                               std::int64_t* timeBudget, bool& running)
{
    return run(&ScenarioData::handler, scenario, jumpInfo, resumed, timeBudget, running);
}

std::int32_t SubSchedule::revert(KagScenario& scenario, JumpInfo* jumpInfo, std::int32_t resumed,
                                 std::int64_t* timeBudget, bool& running)
{
    return run(&ScenarioData::revertHandler, scenario, jumpInfo, resumed, timeBudget, running);
}

std::int32_t SubSchedule::run(KagTagHandler ScenarioData::*which, KagScenario& scenario, JumpInfo* jumpInfo,
                              std::int32_t resumed, std::int64_t* timeBudget, bool& running)
{
    running = true;
    std::int32_t result = 1;
    while (current_ < commands_.size()) {
        ScenarioData* data = commands_[current_].get();
        const KagTagHandler handler = data->*which;
        // The empty handler completes at once.
        result = 1;
        if (handler != nullptr) {
            KagExecContext context{data, this, jumpInfo, timeBudget};
            result = (scenario.*handler)(&context, data, resumed);
        }
        if (result == 0) {
            return 0;
        }
        // The resumed flag belongs to the command that paused; those after it start fresh within
        // the same call.
        resumed = 0;
        ++current_;
        // Only the last command may end the schedule with another result.
        MIREL_ASSERT(result == 1 || current_ == commands_.size());
    }
    // Reached only past the last command, whose result is returned; an empty or already finished
    // schedule returns 1.
    running = false;
    return result;
}

} // namespace mirel::app::krkrz
