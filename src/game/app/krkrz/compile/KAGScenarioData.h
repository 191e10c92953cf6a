#pragma once
// The command record that a span carries and a tag handler runs on, and what
// a handler receives while it runs.
#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "dravel/fw/timeline/TlArena.h"
#include "dravel/fw/timeline/TlBuilder.h"
#include "game/app/krkrz/base/KAGAttributes.h"
#include "game/app/krkrz/base/KagRunSchedule.h"

namespace mirel::app::krkrz {

class KAGService;
class KagHost;
class KagScenario;
class SubSchedule;
struct JumpInfo;
struct KagExecContext;
struct ScenarioData;

// A `KagScenario` member that executes a tag. `elapsed` is 0 on the first
// call in the frame its span starts and for a command that follows another
// in the same run; on later frames the scenario time since the span started;
// 16 in the story-flag replays of a jump. Result 0: call again next frame;
// 1: done, the next command runs at once; any other value is the run's
// result when it comes from the last command. Null is the empty handler.
using KagTagHandler = std::int32_t (KagScenario::*)(KagExecContext* context, ScenarioData* data, std::int32_t elapsed);

// One command of a script. Shared by its span and any schedule running it;
// always held by std::shared_ptr.
struct ScenarioData {
    // Takes the handler of `name` from the main registry and its revert
    // handler from the revert registry; each is empty when absent.
    ScenarioData(std::string name, KAGAttributeMap attributes);
    // With the handlers already looked up.
    ScenarioData(std::string name, KAGAttributeMap attributes, KagTagHandler handler, KagTagHandler revertHandler);
    // The copy's parameter set reads the copy's own map.
    ScenarioData(const ScenarioData& other);
    ScenarioData& operator=(const ScenarioData&) = delete;

    const KAGAttributeMap& attributes() const { return attributes_; }
    // The attributes as the span's parameter set: it reads this record's
    // map, so a span shares the record instead of holding a second set.
    const dravel::fw::timeline::ParameterSet& parameters() const { return parameters_; }

    std::string name;
    KagTagHandler handler = nullptr;
    KagTagHandler revertHandler = nullptr;

private:
    // Written only while the command is dispatched ("__undefined_tag__") and
    // stamped by the track builder ("__line__"), before its span shares the
    // map: a later write would change states already recorded from it.
    friend class KagScenario;
    friend class TrackBuilder;
    KAGAttributeMap& mutableAttributes() { return attributes_; }

    KAGAttributeMap attributes_;
    dravel::fw::timeline::ParameterSet parameters_{dravel::fw::timeline::ParameterSet::Borrowed{attributes_}};
};

// A command that the registry lacks: named "undefined", with the handlers of
// "undefined" and a copy of `attributes`; made through `allocator` (a
// track's; by default on the heap).
std::shared_ptr<ScenarioData> makeUndefinedScenarioData(
    KAGAttributeMap attributes,
    const dravel::fw::timeline::TlRecordAllocator& allocator = dravel::fw::timeline::TlRecordAllocator());

// The step record of the timeline step: whether a jump is in progress and
// whether the frame was stepped. Schedules pass it through untouched.
struct KagStepRecord {
    std::uint8_t jumping = 0;
    std::uint8_t frameStep = 0;
};

// What a tag handler receives: one per run of a schedule, on its stack.
// Destroying it charges the run's time to the host (see chargeEndOfRun), so
// the charge also happens when a handler throws. It also hands the handler
// the stage it works on and the frame that plays it: a tag reaches the story
// frame only through `frame`.
// The layers and movers a tag starts read its schedule through the
// `KagRunSchedule` face.
struct KagExecContext final : KagRunSchedule {
    using CommandList = std::list<std::shared_ptr<ScenarioData>>;

    // Set when the command was called with elapsed 0; cleared otherwise and
    // by consumeTime.
    static constexpr std::uint8_t kFirstCall = 1;
    // Set by consumeTime.
    static constexpr std::uint8_t kTimeConsumed = 2;

    // Logs "[tl.jump] host not exists" without a host.
    KagExecContext(KagStepRecord* step, SubSchedule* host, JumpInfo* jump, std::int64_t frameTime);
    ~KagExecContext();
    KagExecContext(const KagExecContext&) = delete;
    KagExecContext& operator=(const KagExecContext&) = delete;

    // Inserts a copy of `command` into the host's list before `position` and
    // returns the copy's position. Behind the running command: the position
    // after the host's cursor; several in order: each behind the previous.
    CommandList::iterator insertCommand(CommandList::iterator position, const ScenarioData& command);
    // Charges `milliseconds` to the host's remaining budget (and to the jump,
    // as much as the budget had); the whole time counts as consumed.
    void consumeTime(std::int64_t milliseconds);
    // Starts a crossfade of max(`milliseconds`, 1) over the front base
    // layer (Kag_transitions.cpp): the layers held so far are released, and
    // a host on the way to a jump starts it as already over.
    void startTimedWait(std::int32_t milliseconds, bool keepEffects);

    // The host's remaining budget and skip state; 0 and false without one.
    std::int64_t remainingBudget() const override;
    bool isSkipping() const override;

    KagStepRecord* step;
    // The schedule that runs the command.
    SubSchedule* host;
    JumpInfo* jump;
    std::int64_t frameTime;
    // The service and the installed host when the context is made.
    KAGService* stage;
    KagHost* frame;
    std::int64_t consumed = 0;
    std::uint8_t flags = 0;

private:
    // A run that called one command with elapsed above 0 and charged nothing
    // spends the frame's time from the host's budget.
    void chargeEndOfRun();
    // Takes up to `milliseconds` from the host's budget, handing what was
    // taken to the jump.
    void charge(std::int64_t milliseconds);
};

// A handler's stage and host: its context's; the service and the installed
// host for a handler called without a context.
KAGService& stageOf(const KagExecContext* context);
KagHost& hostOf(const KagExecContext* context);

} // namespace mirel::app::krkrz
