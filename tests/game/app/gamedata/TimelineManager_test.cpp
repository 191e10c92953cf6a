/*
 * Builds timelines from lists of scene files already passed and checks which records remain, where
 * the current day group starts, and what offset lookups return. The fixture first loads the
 * resident tables and makes them the shared instance, because buildData finds a scene's row there.
 * Each rebuild on the same manager replaces the earlier records, so the checks run in order from a
 * full list to an empty one.
 */
#include "game/app/timeline/TimelineManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ResidentDataFolder.h"
#include "game/app/gamedata/ResidentEpk.h"

namespace {

using mirel::app::gamedata::ResidentEpk;
using mirel::app::timeline::TimelineManager;

class TimelineManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResidentEpk::setInstance(&resident_);
        ASSERT_TRUE(dravel::test::resident::pollUntilDone(resident_, 0));
    }
    void TearDown() override { ResidentEpk::setInstance(nullptr); }

    // Declared before resident_, so the folder is constructed first and destroyed last.
    dravel::test::resident::ResidentDataFolder folder_;
    ResidentEpk resident_;
};

TEST_F(TimelineManagerTest, TodayDataCountsFromTheCurrentDateGroup)
{
    TimelineManager timeline;
    const std::vector<std::string> passed = {"prologue_1.ks", "kestle_1.ks", "no_such_scene.ks", "プロローグ2日目.ks",
                                             "last_episode.ks"};
    timeline.buildData(passed, "kestle_1.ks");
    ASSERT_EQ(timeline.size(), 4u); // the scene without a row is skipped
    EXPECT_EQ(timeline.current(), 1);
    EXPECT_EQ(timeline.todayStart(), 1);
    EXPECT_EQ(timeline.getTodayData(0, false)->ksfile, "kestle_1");
    EXPECT_EQ(timeline.getTodayData(0, false)->title, "title_k1");
    // Offsets count from todayStart, here 1: offset 1 gives record 2, while 3 and -2 give 4 and
    // -1, both outside the four records.
    EXPECT_EQ(timeline.getTodayData(1, true)->ksfile, "プロローグ2日目");
    // Outside the records: the empty record.
    EXPECT_EQ(timeline.getTodayData(3, false)->ksfile, "");
    EXPECT_EQ(timeline.getTodayData(-2, false)->ksfile, "");

    // A current scene that is not listed: the last record, in the last group.
    timeline.buildData(passed, "elsewhere.ks");
    EXPECT_EQ(timeline.current(), 3);
    EXPECT_EQ(timeline.todayStart(), 3);
    EXPECT_EQ(timeline.getTodayData(0, false)->ksfile, "last_episode");

    timeline.buildData({}, "kestle_1.ks");
    EXPECT_EQ(timeline.size(), 0u);
    EXPECT_EQ(timeline.getTodayData(0, false)->ksfile, "");
}

} // namespace
