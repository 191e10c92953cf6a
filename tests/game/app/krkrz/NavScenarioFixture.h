#pragma once
// The "nav" fixture case for tests of jumps and script positions: its
// configuration and nav.ks in a resource folder, fresh game-data roots, the
// play state, no return points or logged flow, and a flow tracker; startAt
// runs a script from a line.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "Fixtures.h"
#include "KagResourceFolder.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/krkrz/module/KAGFlowLogger.h"
#include "game/app/krkrz/module/KAGFlowTracker.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/module/KagScenarioSwitch.h"
#include "game/app/krkrz/base/KagStoryFrame.h"

namespace dravel::test::kag {

class NavScenarioFixture : public ::testing::Test {
protected:
    using Scenario = mirel::app::krkrz::KagScenario;

    void SetUp() override
    {
        namespace Kag = mirel::app::krkrz::Kag;
        common_.reset();
        mirel::app::gamedata::cmn::GameDataRoot::setInstance(&common_);
        mirel::app::gamedata::zym::GameDataRoot::setInstance(&product_);
        mirel::app::krkrz::KAGConfig::loadText(readFixture("kag/nav/KAGConfig.json"), "KAGConfig.json");
        mirel::app::krkrz::StoryFrameState::instance().reset();
        Kag::resetPlayState();
        // Return points and a logged flow an earlier case left would give a
        // page search an earlier script to go back to.
        Kag::clearPendingScenarios();
        if (mirel::app::krkrz::KAGFlowLogger* log = Kag::flowLogger()) {
            log->setEntries({});
        }
        Kag::createFlowTracker();
        writeScript("nav.ks");
    }
    void TearDown() override
    {
        namespace Kag = mirel::app::krkrz::Kag;
        Kag::setRunningScenario(nullptr);
        Kag::releaseFlowTracker();
        Kag::resetPlayState();
        Kag::clearPendingScenarios();
        mirel::app::krkrz::KAGConfig::release();
        mirel::app::gamedata::zym::GameDataRoot::setInstance(nullptr);
        mirel::app::gamedata::cmn::GameDataRoot::setInstance(nullptr);
    }

    // A script of the case into the resource folder.
    void writeScript(const std::string& name) { folder_.write(name, readFixture("kag/nav/" + name)); }

    // `name` loaded and running, seeked to the first span on `line`.
    static std::shared_ptr<Scenario> startAt(const char* name, std::int32_t line)
    {
        auto scenario = std::make_shared<Scenario>(name, Scenario::kNoStartLine, nullptr);
        scenario->load(nullptr, Scenario::kNoStartLine);
        mirel::app::krkrz::Kag::flowTracker()->setScenario(name);
        mirel::app::krkrz::Kag::setRunningScenario(scenario);
        scenario->seekLine(line);
        return scenario;
    }

    KagResourceFolder folder_;
    mirel::app::gamedata::cmn::GameDataRoot common_;
    mirel::app::gamedata::zym::GameDataRoot product_;
};

} // namespace dravel::test::kag
