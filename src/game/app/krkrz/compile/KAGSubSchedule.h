#pragma once
// Runs the commands of one timeline span: the span's own command first, then
// whatever its handlers insert behind themselves. A run stops at a command
// that asks to be called again and goes on from there on the next frame.
// The same walk runs the revert handlers when a jump goes back over
// story-flag commands, and a whole list without pausing when a page is
// replayed.
#include <cstdint>
#include <functional>
#include <memory>

#include "game/app/krkrz/compile/KAGScenarioData.h"

namespace mirel::app::krkrz {

class ScenarioSpan;

class SubSchedule {
public:
    using Commands = KagExecContext::CommandList;
    // False for a command the run passes over as finished.
    using Filter = std::function<bool(const ScenarioData&)>;

    // The elapsed value every revert run hands its first command.
    static constexpr std::int32_t kRevertElapsed = 16;

    // Commands = {the span's command}; `duration` in milliseconds is both the
    // budget and what remains of it.
    SubSchedule(const ScenarioSpan* span, bool skipping, std::int64_t duration);

    // Runs the main handlers from the cursor on, the first with `elapsed`,
    // every later one with 0. 0 when a command asked to be called again (the
    // cursor stays on it); otherwise the last command's result, `running`
    // then false. A result other than 1 from any other command raises the
    // assertion "r == 1" and the run goes on.
    std::int32_t exec(KagStepRecord* step, KagScenario& scenario, JumpInfo* jump, std::int32_t elapsed,
                      std::int64_t frameTime, bool& running);
    // The same walk over the revert handlers; the first command sees 16
    // whatever `elapsed` is.
    std::int32_t revert(KagStepRecord* step, KagScenario& scenario, JumpInfo* jump, std::int32_t elapsed,
                        std::int64_t frameTime, bool& running);
    // Every command once, each with elapsed 0 and no jump; a command that
    // asks to be called again counts as done. The last result.
    std::int32_t execSynchronously(KagScenario& scenario);

    void setFilter(Filter filter) { filter_ = std::move(filter); }

    // Told of every main-handler call of a span's run, after the handler has
    // returned: the schedule (its span and counts as the call left them),
    // the command, the result and whether the call finished the span's
    // commands. What a tool tracing a play hangs in; one for the process,
    // main thread only, empty by default.
    using CallObserver = std::function<void(const SubSchedule& host, const ScenarioData& command, std::int32_t result,
                                            bool spanFinished)>;
    static void setCallObserver(CallObserver observer);

    const ScenarioSpan* span() const { return span_; }
    Commands& commands() { return commands_; }
    Commands::iterator cursor() const { return cursor_; }
    bool skipping() const { return skipping_; }
    std::int64_t duration() const { return duration_; }
    std::int64_t remaining() const { return remaining_; }
    std::uint32_t callCount() const { return callCount_; }
    std::uint32_t commandCallCount() const { return commandCallCount_; }

private:
    friend struct KagExecContext;

    std::int32_t run(const char* word, KagTagHandler ScenarioData::*which, KagStepRecord* step, KagScenario& scenario,
                     JumpInfo* jump, std::int32_t elapsed, std::int64_t frameTime, bool& running);
    bool passes(const ScenarioData& command) const { return !filter_ || filter_(command); }
    void trace(const char* word, const KagExecContext& context, const ScenarioData& command,
               std::int32_t elapsed) const;

    const ScenarioSpan* span_;
    Commands commands_;
    Commands::iterator cursor_;
    std::uint32_t callCount_ = 0;
    std::uint32_t commandCallCount_ = 0;
    Filter filter_;
    std::int64_t duration_;
    // Never below 0.
    std::int64_t remaining_;
    bool skipping_;
};

} // namespace mirel::app::krkrz
