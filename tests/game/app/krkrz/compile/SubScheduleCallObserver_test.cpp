// The call hook of span runs that play tracing hangs in: one report per main
// handler call, after the call, with the command's call count and whether the
// span's commands are done; revert and page-replay runs report nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../KagScriptedScenario.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"

namespace dravel::test::subschedulecallobserver {

using namespace mirel::app::krkrz;
using kag::ScriptedScenario;
using kag::spanOf;

struct Report {
    std::string name;
    std::int32_t result;
    std::uint32_t commandCalls;
    bool spanFinished;

    bool operator==(const Report&) const = default;
};

// Records every report while alive; the process-wide hook is empty again after.
class RecordedCalls {
public:
    RecordedCalls()
    {
        SubSchedule::setCallObserver(
            [this](const SubSchedule& host, const ScenarioData& command, std::int32_t result, bool spanFinished) {
                reports.push_back({command.name, result, host.commandCallCount(), spanFinished});
            });
    }
    ~RecordedCalls() { SubSchedule::setCallObserver(nullptr); }
    RecordedCalls(const RecordedCalls&) = delete;
    RecordedCalls& operator=(const RecordedCalls&) = delete;

    std::vector<Report> reports;
};

TEST(SubScheduleCallObserver, ReportsEachMainCallAfterItReturns)
{
    ScriptedScenario scenario;
    scenario.reactions["compound"] = [](KagExecContext& context, ScenarioData&, std::int32_t) {
        context.insertCommand(std::next(context.host->cursor()), *ScriptedScenario::command("after"));
        return 1;
    };
    scenario.results("after", {0, 1});
    const auto span = spanOf(ScriptedScenario::command("compound"));
    SubSchedule schedule(span.get(), false, 0);
    RecordedCalls recorded;

    bool running = false;
    EXPECT_EQ(schedule.exec(nullptr, scenario, nullptr, 0, 16, running), 0);
    EXPECT_EQ(schedule.exec(nullptr, scenario, nullptr, 16, 16, running), 1);
    const std::vector<Report> expected = {
        {"compound", 1, 1, false}, // the inserted command still follows
        {"after", 0, 1, false},    // waits: called again next frame
        {"after", 1, 2, true},
    };
    EXPECT_EQ(recorded.reports, expected);
}

TEST(SubScheduleCallObserver, RevertAndReplayRunsReportNothing)
{
    ScriptedScenario scenario;
    const auto span = spanOf(ScriptedScenario::command("useskill"));
    RecordedCalls recorded;
    bool running = false;
    SubSchedule reverted(span.get(), false, 0);
    EXPECT_EQ(reverted.revert(nullptr, scenario, nullptr, 0, 16, running), 1);
    SubSchedule replayed(span.get(), false, 0);
    EXPECT_EQ(replayed.execSynchronously(scenario), 1);
    EXPECT_EQ(scenario.calls.size(), 2u) << "both runs called the handler";
    EXPECT_TRUE(recorded.reports.empty());
}

} // namespace dravel::test::subschedulecallobserver
