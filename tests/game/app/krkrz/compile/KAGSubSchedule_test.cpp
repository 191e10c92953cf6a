// Running the commands of a span: the handler contract (elapsed values,
// results, inserted commands), time charged to the span's budget and to a
// jump, revert and synchronous runs, and a jump's life.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CapturingSink.h"
#include "../KagScriptedScenario.h"
#include "game/app/krkrz/compile/KAGJumpInfo.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"

namespace dravel::test::kagsubschedule {

using namespace mirel::app::krkrz;
using kag::ScriptedScenario;
using kag::spanOf;

// A jump that runs the one span.
JumpInfo jumpThrough(ScenarioSpan& span)
{
    // The cursor refers to the caller's span, so that span has to outlive the returned jump.
    return JumpInfo(JumpInfo::Cursor(nullptr, &span));
}

TEST(SubSchedule, ChargeBeyondRemaining)
{
    const struct {
        std::int64_t charge;
        std::int64_t jumpTotal;
        std::int64_t remaining;
        const char* line;
    } cases[] = {
        {700, 500, 0, "[tl.jump] time= 00500 <- 00000 + 00500"},
        // Exactly the budget goes through the second branch: the jump gets
        // the old remaining.
        {500, 500, 0, "[tl.jump] time= 00500 <- 00000 + 00500"},
        {200, 200, 300, "[tl.jump] time= 00200 <- 00000 + 00200"},
    };
    // The jump is charged the smaller of the charge and what is left of 500: 700 gives it 500 and
    // leaves 0, while 200 gives it 200 and leaves 300.
    for (const auto& item : cases) {
        SCOPED_TRACE(item.charge);
        ScriptedScenario scenario;
        std::int64_t consumed = -1;
        std::uint8_t flags = 0;
        // The context is visible only while the handler runs, so its values are copied out here.
        // The -1 in "consumed" would show that the handler was never called.
        scenario.reactions["wait"] = [&](KagExecContext& context, ScenarioData&, std::int32_t) {
            context.consumeTime(item.charge);
            consumed = context.consumed;
            flags = context.flags;
            return 1;
        };
        const auto span = spanOf(ScriptedScenario::command("wait"));
        JumpInfo jump = jumpThrough(*span);
        SubSchedule schedule(span.get(), true, 500);
        CapturingSink sink;
        bool running = false;
        EXPECT_EQ(schedule.exec(nullptr, scenario, &jump, 0, 16, running), 1);
        EXPECT_EQ(jump.total, item.jumpTotal);
        EXPECT_EQ(schedule.remaining(), item.remaining);
        EXPECT_EQ(consumed, item.charge) << "the whole time counts as consumed";
        EXPECT_EQ(flags, KagExecContext::kTimeConsumed) << "first-call bit cleared, consumed bit set";
        EXPECT_TRUE(sink.contains(item.line));
    }
}

TEST(SubSchedule, WaitingCommandChargesFrameDelta)
{
    ScriptedScenario scenario;
    // A result of 0 means "call me again next frame" and 1 means done, so this command takes four
    // calls.
    scenario.results("wait", {0, 0, 0, 1});
    const auto span = spanOf(ScriptedScenario::command("wait"));
    JumpInfo jump = jumpThrough(*span);
    SubSchedule schedule(span.get(), true, 1000);

    // Frame by frame: elapsed since the span started, and what remains after.
    const struct {
        std::int32_t elapsed;
        std::int32_t result;
        std::int64_t remaining;
        bool running;
    } frames[] = {{0, 0, 1000, true}, {16, 0, 984, true}, {40, 0, 968, true}, {60, 1, 952, false}};
    for (const auto& frame : frames) {
        SCOPED_TRACE(frame.elapsed);
        bool running = false;
        // Each call after the first costs the frame delta of 16, not the growth of elapsed: from
        // 16 to 40 is 24, yet the budget falls by 16, from 984 to 968.
        EXPECT_EQ(schedule.exec(nullptr, scenario, &jump, frame.elapsed, 16, running), frame.result);
        EXPECT_EQ(running, frame.running);
        EXPECT_EQ(schedule.remaining(), frame.remaining) << "the first call is free";
    }
    // Three paid calls of 16 make 48, the same amount the budget lost (1000 - 952).
    EXPECT_EQ(jump.total, 48);
    ASSERT_EQ(scenario.calls.size(), 4u);
    EXPECT_EQ(scenario.calls[0].flags, KagExecContext::kFirstCall);
    EXPECT_EQ(scenario.calls[3].elapsed, 60);
    // The first-call bit belongs to the first call alone.
    EXPECT_EQ(scenario.calls[3].flags, 0);
    EXPECT_EQ(schedule.callCount(), 4u);
}

TEST(SubSchedule, LastResultTwoWithoutAssertion)
{
    ScriptedScenario scenario;
    scenario.results("jumpout", {2});
    {
        const auto span = spanOf(ScriptedScenario::command("jumpout"));
        SubSchedule schedule(span.get(), false, 0);
        CapturingSink sink;
        // Starts as true so that the check below shows exec writing false.
        bool running = true;
        // As the result of the last command, 2 is passed on to the caller unchanged.
        EXPECT_EQ(schedule.exec(nullptr, scenario, nullptr, 0, 16, running), 2);
        EXPECT_FALSE(running);
        EXPECT_FALSE(sink.contains("<mirel assertion failed>"));
    }
    // From a command that is not the last: the assertion, and the run goes
    // on to the last command's result.
    scenario.reactions["compound"] = [](KagExecContext& context, ScenarioData&, std::int32_t) {
        // Placing a command behind the cursor means "compound" is no longer the last one when it
        // returns its 2.
        context.insertCommand(std::next(context.host->cursor()), *ScriptedScenario::command("after"));
        return 2;
    };
    const auto span = spanOf(ScriptedScenario::command("compound"));
    SubSchedule schedule(span.get(), false, 0);
    CapturingSink sink;
    bool running = true;
    // The 2 is logged and dropped, and the 1 comes from "after".
    EXPECT_EQ(schedule.exec(nullptr, scenario, nullptr, 0, 16, running), 1);
    EXPECT_FALSE(running);
    EXPECT_TRUE(sink.contains("[r == 1] <mirel assertion failed>"));
    EXPECT_EQ(scenario.calls.back().name, "after");
}

TEST(SubSchedule, InsertedCommandsRunInOrderInTheSameFrame)
{
    ScriptedScenario scenario;
    scenario.reactions["combo"] = [](KagExecContext& context, ScenarioData&, std::int32_t) {
        auto position = std::next(context.host->cursor());
        // insertCommand returns the position of the new command; the step past it puts "second"
        // behind "first".
        position = std::next(context.insertCommand(position, *ScriptedScenario::command("first")));
        context.insertCommand(position, *ScriptedScenario::command("second"));
        return 1;
    };
    // "second" waits once, which splits the run over two calls of exec.
    scenario.results("second", {0, 1});
    const auto span = spanOf(ScriptedScenario::command("combo"));
    SubSchedule schedule(span.get(), false, 0);
    bool running = false;
    EXPECT_EQ(schedule.exec(nullptr, scenario, nullptr, 30, 16, running), 0);
    // Three commands were called in this frame, but the count covers only the one now waiting,
    // "second".
    EXPECT_EQ(schedule.commandCallCount(), 1u);
    // The run resumes at the waiting command: "combo" is not called again, so nothing is inserted
    // twice.
    EXPECT_EQ(schedule.exec(nullptr, scenario, nullptr, 50, 16, running), 1);

    std::vector<std::string> names;
    std::vector<std::int32_t> elapsed;
    for (const auto& call : scenario.calls) {
        names.push_back(call.name);
        elapsed.push_back(call.elapsed);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"combo", "first", "second", "second"}));
    EXPECT_EQ(elapsed, (std::vector<std::int32_t>{30, 0, 0, 50})) << "later commands of a run start at 0";
    EXPECT_EQ(span->data()->name, "combo") << "the span's command is not replaced";
    // Finished commands stay in the schedule's list: "combo" and the two it inserted.
    EXPECT_EQ(schedule.commands().size(), 3u);
}

TEST(SubSchedule, RevertStartsAtSixteenAndTraces)
{
    ScriptedScenario scenario;
    const auto span = spanOf(ScriptedScenario::command("useskill"), KAGService::kStoryFlagCommandType, 12);
    JumpInfo jump = jumpThrough(*span);
    SubSchedule schedule(span.get(), false, 0);
    // Without a threshold this low the trace line would not be logged.
    ScopedLogThreshold threshold(100);
    CapturingSink sink;
    bool running = false;
    EXPECT_EQ(schedule.revert(nullptr, scenario, &jump, 0, 16, running), 1);
    ASSERT_EQ(scenario.calls.size(), 1u);
    EXPECT_TRUE(scenario.calls[0].reverted);
    // The span's elapsed is passed as 0, yet the handler sees 16. The trace shows both values, as
    // elapsed=00000 and cmdElapsed=00016.
    EXPECT_EQ(scenario.calls[0].elapsed, 16);
    EXPECT_TRUE(
        sink.contains("[tl.revert] span=0012:useskill, elapsed=00000, jump=00000, cmd=useskill, cmdElapsed=00016 "));
}

TEST(SubSchedule, TraceOnlyDuringAJumpAndAdmittedDebug)
{
    ScriptedScenario scenario;
    const auto span = spanOf(ScriptedScenario::command("image"), 10, 3);
    const std::string trace = "[tl.exec] span=0003:image";
    // Of the four combinations only threshold 100 with a jump may trace; either condition alone is
    // not enough.
    for (const int threshold : {100, 200}) {
        for (const bool withJump : {false, true}) {
            SCOPED_TRACE(testing::Message() << threshold << " " << withJump);
            // Built anew for each combination, so no time charged in one carries over to the next.
            JumpInfo jump = jumpThrough(*span);
            SubSchedule schedule(span.get(), withJump, 0);
            ScopedLogThreshold level(threshold);
            CapturingSink sink;
            bool running = false;
            schedule.exec(nullptr, scenario, withJump ? &jump : nullptr, 0, 16, running);
            EXPECT_EQ(sink.contains(trace), threshold == 100 && withJump);
        }
    }
}

TEST(SubSchedule, SynchronousRunNeverPausesAndFilters)
{
    ScriptedScenario scenario;
    scenario.reactions["text"] = [](KagExecContext& context, ScenarioData&, std::int32_t) {
        context.insertCommand(std::next(context.host->cursor()), *ScriptedScenario::command("ruby"));
        // Goes to the end of the list, behind "ruby", so reaching it proves that the run went past
        // the filtered command.
        context.insertCommand(context.host->commands().end(), *ScriptedScenario::command("return"));
        // In a frame-by-frame run this 0 would pause the span. Here the run moves on, and "text"
        // is not called a second time.
        return 0;
    };
    const auto span = spanOf(ScriptedScenario::command("text"));
    SubSchedule schedule(span.get(), false, 0);
    // Returning false skips a command. The filter also applies to commands inserted during the
    // run, as "ruby" is.
    schedule.setFilter([](const ScenarioData& command) { return command.name != "ruby"; });
    EXPECT_EQ(schedule.execSynchronously(scenario), 1);
    ASSERT_EQ(scenario.calls.size(), 2u);
    EXPECT_EQ(scenario.calls[0].name, "text");
    EXPECT_EQ(scenario.calls[1].name, "return");
    EXPECT_EQ(scenario.calls[1].elapsed, 0);
    EXPECT_EQ(scenario.calls[1].flags, KagExecContext::kFirstCall);
}

TEST(KagExecContext, WithoutHostChargesNothing)
{
    const auto span = spanOf(ScriptedScenario::command("wait"));
    JumpInfo jump = jumpThrough(*span);
    CapturingSink sink;
    {
        // The first argument is the missing host. The inner block ends the context before the log
        // and the total are checked, so whatever its destructor does is covered too.
        KagExecContext context(nullptr, nullptr, &jump, 16);
        context.consumeTime(100);
        // The context still counts the time for itself; only the jump's total stays at 0, as there
        // is no host to charge through.
        EXPECT_EQ(context.consumed, 100);
    }
    EXPECT_TRUE(sink.contains("[tl.jump] host not exists"));
    EXPECT_EQ(jump.total, 0);
}

TEST(JumpInfo, EndsBeforeReleasingWhatItKeeps)
{
    // Declared outside the block because the callbacks write to it while the jump is being
    // destroyed.
    std::vector<std::string> order;
    const auto span = spanOf(ScriptedScenario::command("p"));
    {
        auto path = std::make_shared<JumpInfo::Path>(JumpInfo::Path{JumpInfo::Cursor(nullptr, span.get())});
        JumpInfo jump(JumpInfo::Cursor(nullptr, span.get()), path);
        // Drops the test's own reference, leaving the jump as the owner of the path.
        path.reset();
        // A shared_ptr built from nullptr with a deleter still calls that deleter when its last
        // owner goes, so no real object is needed to record the release.
        jump.keepAlive = std::shared_ptr<void>(nullptr, [&](void*) { order.push_back("keepAlive"); });
        jump.keepAlive2 = std::shared_ptr<void>(nullptr, [&](void*) { order.push_back("keepAlive2"); });
        // Copies the path into an object whose deleter records the release. The copy is made
        // before the assignment lets go of the old path.
        jump.path = std::shared_ptr<JumpInfo::Path>(new JumpInfo::Path(*jump.path), [&](JumpInfo::Path* p) {
            order.push_back("path");
            delete p;
        });
        jump.onEnd = [&] { order.push_back("onEnd"); };
        EXPECT_EQ(jump.startCursor.span(), span.get());
    }
    // onEnd comes first, so it can still use what the jump keeps. C++ destroys members in reverse
    // order of declaration, so moving a field in JumpInfo can change the rest of this order.
    EXPECT_EQ(order, (std::vector<std::string>{"onEnd", "keepAlive2", "path", "keepAlive"}));
}

} // namespace dravel::test::kagsubschedule
