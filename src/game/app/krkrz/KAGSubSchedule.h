#pragma once
// Runs the handlers of a list of commands at once, as the story-flag replay
// of a jump does.
//
// Stand-in: the per-span schedule of scenario play (passed-through flag,
// start offset, running time) joins this class with the scenario step.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/app/krkrz/KAGScenarioData.h"

namespace mirel::app::krkrz {

class SubSchedule {
public:
    using Commands = std::vector<std::shared_ptr<ScenarioData>>;

    // The resumed value that the revert walk hands its first command.
    static constexpr std::int32_t kRevertResumed = 16;

    explicit SubSchedule(Commands commands);

    // Calls each command's main handler in order, the first with `resumed`
    // and the later ones with 0. 0 when a handler asked to be called again
    // (the schedule then stays on that command); otherwise the last
    // command's result: 1 done, 3 done with the next span continuing the
    // running time, 2 the scenario step returns at once. `running` is set at
    // the start and cleared once every command has run.
    std::int32_t exec(KagScenario& scenario, JumpInfo* jumpInfo, std::int32_t resumed, std::int64_t* timeBudget,
                      bool& running);
    // The same walk over the revert handlers.
    std::int32_t revert(KagScenario& scenario, JumpInfo* jumpInfo, std::int32_t resumed, std::int64_t* timeBudget,
                        bool& running);

private:
    std::int32_t run(KagTagHandler ScenarioData::*which, KagScenario& scenario, JumpInfo* jumpInfo,
                     std::int32_t resumed, std::int64_t* timeBudget, bool& running);

    Commands commands_;
    std::size_t current_ = 0;
};

} // namespace mirel::app::krkrz
