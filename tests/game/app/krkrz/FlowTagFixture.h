#pragma once
// What the call, return and jump tag tests share: a resource folder with a
// small scenario configuration, fresh game-data roots and story frame
// values, the Kag module started, and a tag run on a span of a chosen line
// of the running scenario.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "KagHostFixture.h"
#include "KagResourceFolder.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/krkrz/module/KAGFlowTracker.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGScenarioData.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/module/KagScenarioSwitch.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"

namespace dravel::test::kag {

class FlowTagFixture : public KagStageFixture {
protected:
    using Scenario = mirel::app::krkrz::KagScenario;

    // The saves of the flow tags go through the game data of the process.
    FlowTagFixture() { shareGameData(); }

    // main.ks calls sub.ks on line 3.
    static constexpr const char* kMainScript = "*start\n*before\n*mark\n@call storage=sub.ks\n*after\n";
    static constexpr const char* kSubScript = "*sub\n@return\n";

    void SetUp() override
    {
        folder_.write("KAGConfig.json", R"({
  "scenario_kestle": ["main.ks"],
  "scenario_prologue": ["sub.ks", "プロローグ2日目.ks", "missing.ks"],
  "scenario_epilogue": ["ケストルエピローグ.ks", "ユンエピローグ.ks"]
})");
        folder_.write("main.ks", kMainScript);
        folder_.write("sub.ks", kSubScript);
        KagStageFixture::SetUp();
    }
    void TearDown() override
    {
        namespace Kag = mirel::app::krkrz::Kag;
        Kag::clearPendingScenarios();
        Kag::setRunningScenario(nullptr);
        KagStageFixture::TearDown();
        Kag::resetPlayState();
    }

    // `name` loaded, current for the module and the flow tracker, at its
    // first span.
    static std::shared_ptr<Scenario> start(const char* name)
    {
        namespace Kag = mirel::app::krkrz::Kag;
        auto scenario = std::make_shared<Scenario>(name, Scenario::kNoStartLine, nullptr);
        scenario->load(nullptr, Scenario::kNoStartLine);
        Kag::flowTracker()->setScenario(name);
        Kag::setRunningScenario(scenario);
        return scenario;
    }

    // One run of the tag `name` on a span of `line` of `scenario`.
    static std::int32_t runTag(Scenario& scenario, const char* name, mirel::app::krkrz::KAGAttributeMap attributes,
                               std::int32_t line)
    {
        auto command = std::make_shared<mirel::app::krkrz::ScenarioData>(name, std::move(attributes));
        const mirel::app::krkrz::ScenarioSpan span(0, command, line);
        mirel::app::krkrz::SubSchedule schedule(&span, false, 0);
        mirel::app::krkrz::KagStepRecord step;
        bool running = false;
        return schedule.exec(&step, scenario, nullptr, 0, 16, running);
    }

    static std::string current()
    {
        const std::shared_ptr<Scenario> scenario = mirel::app::krkrz::Kag::runningScenario();
        return scenario != nullptr ? scenario->ksname() : "<none>";
    }

    // The return points as "file:line", bottom first.
    static std::vector<std::string> returnPoints()
    {
        std::vector<std::string> points;
        for (const mirel::app::krkrz::KagReturnPoint& point : mirel::app::krkrz::Kag::pendingScenarios()) {
            points.push_back(point.fileName + ":" + std::to_string(point.mode));
        }
        return points;
    }

    KagResourceFolder folder_;
};

} // namespace dravel::test::kag
