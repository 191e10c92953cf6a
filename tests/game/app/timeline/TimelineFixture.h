#pragma once
// The day timeline's tables (tests/fixtures/epk/timeline: three dates, a
// repeated ksfile, the yunn epilogue, a date-less epilogue row, titles and
// summaries) loaded as the resident ones, with a KAG configuration whose
// epilogue list names the Kestle epilogue, for one test.
#include <gtest/gtest.h>

#include "dravel/fw/util/EnginePaths.h"
#include "game/app/gamedata/ResidentEpk.h"
#include "game/app/krkrz/base/KAGConfig.h"

namespace dravel::test::timeline {

class TimelineTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousDirectory_ = fw::util::EnginePaths::dataDirectory();
        fw::util::EnginePaths::setDataDirectory(DRAVEL_TIMELINE_TABLES_DIR);
        auto& packs = resident_.packs();
        using mirel::app::gamedata::ResidentEpk;
        ASSERT_EQ(resident_.loadEpk("timeline_data", packs.timelineData, {}), ResidentEpk::kLoaded);
        ASSERT_EQ(resident_.loadEpk("timeline_text", packs.timelineText, {}), ResidentEpk::kLoaded);
        ASSERT_EQ(resident_.loadEpk("statictext", packs.staticText, {}), ResidentEpk::kLoaded);
        ASSERT_EQ(resident_.loadEpk("uistring", packs.uistring, {}), ResidentEpk::kLoaded);
        ResidentEpk::setInstance(&resident_);
        mirel::app::krkrz::KAGConfig::loadText(
            R"({"scenario_epilogue": ["ケストルエピローグ.ks"], "scenario_brummel": []})", "KAGConfig.json");
    }
    void TearDown() override
    {
        mirel::app::krkrz::KAGConfig::release();
        mirel::app::gamedata::ResidentEpk::setInstance(nullptr);
        if (previousDirectory_.empty()) {
            fw::util::EnginePaths::clearDataDirectory();
        } else {
            fw::util::EnginePaths::setDataDirectory(previousDirectory_);
        }
    }

private:
    std::string previousDirectory_;
    mirel::app::gamedata::ResidentEpk resident_;
};

} // namespace dravel::test::timeline
