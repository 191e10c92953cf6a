/*
 * Walks a span's command list with a cursor that keeps its place between frames, and settles how
 * much of the span's time each walk uses up. A walk makes one KagExecContext on its stack and
 * hands it to the handlers, which insert commands, read the budget or report time through it. Time
 * they do not report is settled by the context's destructor as the walk returns. Both classes work
 * on the schedule's `remaining_`, and a JumpInfo, when given, adds up what is taken from it.
 */
#include "game/app/krkrz/compile/KAGSubSchedule.h"

#include <iterator>

#include "dravel/fw/debug/EventTrace.h"
#include "game/app/util/DebugAssert.h"
#include "game/app/krkrz/compile/KAGJumpInfo.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/base/KagHost.h"

namespace mirel::app::krkrz {
namespace {

constexpr const char* kTypesLogSource = "KAGTypes";

// Built on first use, so setting it does not depend on the order in which static objects are made.
SubSchedule::CallObserver& callObserver()
{
    static SubSchedule::CallObserver observer;
    return observer;
}

} // namespace

// --- the execution context ------------------------------------------------------

KagExecContext::KagExecContext(KagStepRecord* step, SubSchedule* host, JumpInfo* jump, std::int64_t frameTime)
    : step(step),
      host(host),
      jump(jump),
      frameTime(frameTime),
      stage(&KAGService::instance()),
      frame(&KagHost::current())
{
    // A missing host is only logged: the context then reports a budget of 0 and no skipping, and
    // its charges do nothing.
    if (host == nullptr) {
        kagLog(200, kTypesLogSource, __LINE__, "[tl.jump] host not exists");
    }
}

KAGService& stageOf(const KagExecContext* context)
{
    return context != nullptr ? *context->stage : KAGService::instance();
}

KagHost& hostOf(const KagExecContext* context)
{
    // A context keeps the host that was current when it was made; a null context asks for the
    // current one at each call.
    return context != nullptr ? *context->frame : KagHost::current();
}

std::int64_t KagExecContext::remainingBudget() const
{
    return host != nullptr ? host->remaining() : 0;
}

bool KagExecContext::isSkipping() const
{
    return host != nullptr && host->skipping();
}

KagExecContext::~KagExecContext()
{
    // Done in the destructor so that a paused run and a finished one are both charged. The call
    // observer runs earlier and still sees the budget without this charge.
    chargeEndOfRun();
}

// Inserts a copy, so the caller's command need not outlive the call. The list belongs to the
// schedule, so the context must have a host.
KagExecContext::CommandList::iterator KagExecContext::insertCommand(CommandList::iterator position,
                                                                    const ScenarioData& command)
{
    return host->commands_.insert(position, std::make_shared<ScenarioData>(command));
}

void KagExecContext::consumeTime(std::int64_t milliseconds)
{
    charge(milliseconds);
    // Counts the full amount, even where `charge` took less because the budget ran out.
    consumed += milliseconds;
    // With kTimeConsumed set, the destructor adds no frame on top: 5 ms consumed in a 16 ms frame
    // cost the span 5, not 21.
    flags = static_cast<std::uint8_t>((flags & ~kFirstCall) | kTimeConsumed);
}

void KagExecContext::chargeEndOfRun()
{
    // Holds when the last command called was a continued one (elapsed not 0) and no time was
    // reported; the whole frame is then charged. A command on its first call costs nothing by
    // itself.
    if ((flags & (kFirstCall | kTimeConsumed)) == 0) {
        charge(frameTime);
    }
}

void KagExecContext::charge(std::int64_t milliseconds)
{
    // A context without a host has no budget to charge; it was logged when
    // the context was made.
    if (host == nullptr) {
        return;
    }
    // Capped at what is left: with 10 remaining, a charge of 16 takes 10 and leaves 0, and the
    // jump is also given 10.
    const std::int64_t taken = milliseconds < host->remaining_ ? milliseconds : host->remaining_;
    if (jump != nullptr) {
        jump->addTime(taken);
    }
    host->remaining_ -= taken;
}

// --- the schedule -------------------------------------------------------------------

SubSchedule::SubSchedule(const ScenarioSpan* span, bool skipping, std::int64_t duration)
    : span_(span),
      commands_{span->data()},
      cursor_(commands_.begin()),
      duration_(duration),
      remaining_(duration),
      skipping_(skipping)
{
}

void SubSchedule::setCallObserver(CallObserver observer)
{
    callObserver() = std::move(observer);
}

std::int32_t SubSchedule::exec(KagStepRecord* step, KagScenario& scenario, JumpInfo* jump, std::int32_t elapsed,
                               std::int64_t frameTime, bool& running)
{
    return run("exec", &ScenarioData::handler, step, scenario, jump, elapsed, frameTime, running);
}

std::int32_t SubSchedule::revert(KagStepRecord* step, KagScenario& scenario, JumpInfo* jump, std::int32_t,
                                 std::int64_t frameTime, bool& running)
{
    return run("revert", &ScenarioData::revertHandler, step, scenario, jump, kRevertElapsed, frameTime, running);
}

std::int32_t SubSchedule::run(const char* word, KagTagHandler ScenarioData::*which, KagStepRecord* step,
                              KagScenario& scenario, JumpInfo* jump, std::int32_t elapsed, std::int64_t frameTime,
                              bool& running)
{
    // Stays true only when a command pauses the run; the other exits set it to false.
    running = true;
    KagExecContext context(step, this, jump, frameTime);
    std::int32_t result = 1;
    while (cursor_ != commands_.end()) {
        ScenarioData* command = cursor_->get();
        if (passes(*command)) {
            if (elapsed == 0) {
                context.flags |= KagExecContext::kFirstCall;
            } else {
                context.flags &= static_cast<std::uint8_t>(~KagExecContext::kFirstCall);
            }
            // The trace line reads the jump's total, so it needs a jump.
            if (jump != nullptr) {
                trace(word, context, *command, elapsed);
            }
            const KagTagHandler handler = command->*which;
            // A tag without a handler does nothing, so it is not reported as run.
            if (which == &ScenarioData::handler && elapsed == 0 && handler != nullptr) {
                if (auto* observer = dravel::fw::debug::eventObserver()) {
                    observer->onTagRun(command->name);
                }
            }
            result = handler != nullptr ? (scenario.*handler)(&context, command, elapsed) : 1;
            ++callCount_;
            ++commandCallCount_;
            // Asked after the handler, so commands it has just inserted behind the cursor count
            // and the span is not reported as finished.
            if (which == &ScenarioData::handler && callObserver()) {
                callObserver()(*this, *command, result, result != 0 && std::next(cursor_) == commands_.end());
            }
            // The cursor and `commandCallCount_` stay as they are, so the next run calls the same
            // command again: after pausing on two frames and finishing on the third, its count is
            // 3.
            if (result == 0) {
                return 0;
            }
        } else {
            result = 1;
        }
        ++cursor_;
        // Tested before the assertion, so the last command may hand a result such as 2 to the
        // caller.
        if (cursor_ == commands_.end()) {
            running = false;
            return result;
        }
        if (result != 1) {
            debug::DebugAssert::assertFailed(kTypesLogSource, __LINE__, "r == 1");
        }
        commandCallCount_ = 0;
        elapsed = 0;
    }
    // Only a schedule whose list was already run through gets here.
    running = false;
    return result;
}

std::int32_t SubSchedule::execSynchronously(KagScenario& scenario)
{
    KagStepRecord scratch;
    // No jump and a frame time of 0: the end-of-run charge takes nothing.
    KagExecContext context(&scratch, this, nullptr, 0);
    std::int32_t result = 1;
    for (; cursor_ != commands_.end(); ++cursor_) {
        // Looks at the command before this one. Results 0, 1, 2 raise no assertion, since the 0
        // was turned into 1, and the replay returns 2.
        if (cursor_ != commands_.begin() && result != 1) {
            debug::DebugAssert::assertFailed(kTypesLogSource, __LINE__, "r == 1");
        }
        ScenarioData* command = cursor_->get();
        result = 1;
        if (!passes(*command)) {
            continue;
        }
        context.flags |= KagExecContext::kFirstCall;
        if (command->handler != nullptr) {
            result = (scenario.*(command->handler))(&context, command, 0);
        }
        ++callCount_;
        commandCallCount_ = 0;
        // A page replay never waits.
        if (result == 0) {
            result = 1;
        }
    }
    return result;
}

void SubSchedule::trace(const char* word, const KagExecContext& context, const ScenarioData& command,
                        std::int32_t elapsed) const
{
    // The first elapsed is the time the span has used, 300 for a duration of 1000 with 700
    // remaining; `cmdElapsed` is the value handed to the command.
    kagLogV(100, kTypesLogSource, __LINE__, "[tl.%s] span=%04d:%s, elapsed=%05d, jump=%05d, cmd=%s, cmdElapsed=%05d ",
            word, span_->line(), span_->data()->name.c_str(), static_cast<int>(duration_ - remaining_),
            static_cast<int>(context.jump->total), command.name.c_str(), elapsed);
}

} // namespace mirel::app::krkrz
