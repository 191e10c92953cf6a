// The flowchart's set-up over the small chart: which scenes the saved
// titles open, the placeholders and lines beside them, the chart's extent,
// day labels and icons, and the all-open achievement.
#include <gtest/gtest.h>

#include <string>

#include "FlowchartFixture.h"
#include "hiscore/HiScore.h"
#include "tvn/gui/IGuiImageNode.h"
#include "tvn/gui/IGuiTextNode.h"

namespace dravel::test::menus::flowchart {
namespace {

class FlowchartSetup : public FlowchartFixture {
protected:
    void SetUp() override
    {
        FlowchartFixture::SetUp();
        hiscore::clearPendingAchievements();
    }
    void TearDown() override
    {
        hiscore::clearPendingAchievements();
        FlowchartFixture::TearDown();
    }
    std::string dayText(int day) const
    {
        GuiNode* text = below(node(mirel::app::view::layoutnodes::numbered("day%02d", day).c_str()), "txt_day");
        return text != nullptr && text->asTextFace() != nullptr ? text->asTextFace()->getText() : "";
    }
    const menu::MenuFlowchart::SceneEntry& scene(int route, int day, int index) const
    {
        return *menu_.flowData().at(route, day, index);
    }
};

TEST_F(FlowchartSetup, FirstPrologueSceneOpensItsNeighbour)
{
    load();
    open({"プロローグ1日目"});
    const menu::MenuFlowchart::SetupCounts& counts = menu_.setupCounts();
    EXPECT_EQ(counts.open, 1);
    EXPECT_EQ(counts.locked, 1);
    EXPECT_EQ(counts.links, 1);
    EXPECT_FALSE(counts.allOpen);
    EXPECT_TRUE(hiscore::pendingAchievements().empty());

    GuiNode* first = node("00day_3route_01");
    GuiNode* second = node("00day_3route_02");
    EXPECT_TRUE(shown(first) && shown(below(first, "img_thumb")) && !shown(below(first, "img_close")));
    EXPECT_EQ(below(first, "img_thumb")->asImageFace()->getChipIndex(), scene(3, 0, 1).orderIndex);
    EXPECT_TRUE(scene(3, 0, 2).shownLocked);
    EXPECT_TRUE(shown(second) && !shown(below(second, "img_thumb")) && shown(below(second, "img_close")));
    EXPECT_FALSE(shown(node("00day_3route_03")));
    EXPECT_FALSE(shown(node("00day_0route_00")));
    EXPECT_TRUE(shown(node("00_3_01-00_3_02")));
    EXPECT_FALSE(shown(node("00_3_02-00_3_03")));
    EXPECT_FALSE(shown(menu_.branchNode(60)));
    EXPECT_TRUE(menu_.routeOpen(3));
    EXPECT_FALSE(menu_.routeOpen(0));

    // The open scene's icon with its status picture; a closed one's hidden.
    EXPECT_TRUE(shown(below(first, "icon")) && shown(below(first, "icon_koryaku")));
    EXPECT_FALSE(shown(below(second, "icon")));

    // The chart ends at the first day line right of the open scene; day
    // labels up to the highest open day, each with its UISTRING key (no row).
    EXPECT_FLOAT_EQ(node("flw_main")->getSize()[0], node("day_line1")->getPosition()[0]);
    EXPECT_FLOAT_EQ(node("flw_main")->getSize()[1], node("flw_data")->getSize()[1] + 200.0f);
    EXPECT_EQ(dayText(0), "m_flow_d_1_31");
    EXPECT_EQ(dayText(2), "m_flow_d_2_02");
    EXPECT_TRUE(shown(node("day00")));
    EXPECT_FALSE(shown(node("day01")));

    // Opening again rebuilds from scratch.
    common_.system.contextsavemap.clear();
    open({"プロローグ3日目"});
    EXPECT_FALSE(scene(3, 0, 2).shownLocked);
    EXPECT_FALSE(shown(node("00day_3route_01")));
}

TEST_F(FlowchartSetup, CrossRouteLinkStaysHidden)
{
    load();
    // "00_3_03-01_0_00" and "00_3_03-02_1_00" lead to other routes; the
    // prologue's scene before it lies to its left.
    open({"プロローグ3日目"});
    EXPECT_EQ(menu_.setupCounts().open, 1);
    EXPECT_EQ(menu_.setupCounts().locked, 0);
    EXPECT_EQ(menu_.setupCounts().links, 0);
    EXPECT_FALSE(scene(0, 1, 0).shownLocked);
    EXPECT_FALSE(shown(node("01day_0route_00")));
    EXPECT_FALSE(shown(node("00_3_03-01_0_00")));
    EXPECT_FALSE(shown(node("00day_3route_02")));
}

TEST_F(FlowchartSetup, SharedBranchStaysWithItsVisibleLink)
{
    load();
    // Branch 19 belongs to "00_0_09-00_0_11" to "00_0_09-00_0_14"; the last
    // leads to a scene left of the open one and stays hidden.
    open({routeTitle(0, 1, 9), routeTitle(0, 1, 11), "a title no rule places", ""});
    EXPECT_TRUE(scene(0, 0, 9).open && scene(0, 0, 11).open);
    EXPECT_EQ(menu_.setupCounts().open, 2);
    EXPECT_TRUE(shown(node("00_0_09-00_0_11")));
    EXPECT_FALSE(shown(node("00_0_09-00_0_14")));
    EXPECT_FALSE(scene(0, 0, 14).shownLocked);
    EXPECT_TRUE(shown(menu_.branchNode(19)));
}

TEST_F(FlowchartSetup, OpenDayCountsOffset)
{
    addScene("10day_0route_06", 100.0f, 100.0f);
    addScene("10day_0route_05", 120.0f, 100.0f);
    load();
    EXPECT_EQ(scene(0, 10, 6).dayOffset, 1) << "from the day-offset table";
    EXPECT_EQ(scene(0, 10, 5).dayOffset, 0);
    open({routeTitle(0, 11, 5)});
    EXPECT_EQ(menu_.highestOpenDay(), 10);
    common_.system.contextsavemap.clear();
    open({routeTitle(0, 11, 6)});
    EXPECT_EQ(menu_.highestOpenDay(), 11);
    EXPECT_TRUE(shown(node("day03")));
}

TEST_F(FlowchartSetup, DebugSwitchesOpenEverything)
{
    load();
    ASSERT_TRUE(dravel::fw::util::DravelConfig::load("zym2 {\n    debug_open_flowchart: true\n}\n"));
    // A scene of the first route before the first ending keeps its icon
    // hidden, though its status picture is set.
    open({});
    const menu::MenuFlowchart::SetupCounts& counts = menu_.setupCounts();
    EXPECT_TRUE(counts.allOpen);
    EXPECT_EQ(counts.locked, 0);
    EXPECT_EQ(hiscore::pendingAchievements(), std::vector<std::string>{"achievement_0020"});
    EXPECT_TRUE(shown(menu_.branchNode(60)));
    GuiNode* held = node("02day_0route_00");
    EXPECT_TRUE(shown(below(held, "icon_koryaku")));
    EXPECT_FALSE(shown(below(held, "icon")));
    EXPECT_TRUE(shown(below(node("02day_0route_01"), "icon")));
    EXPECT_FALSE(shown(below(node("00day_0route_05"), "icon"))) << "status 30";

    // The full-open status wins over a switched-off flowchart switch, and
    // the achievement is queued once per set-up.
    dravel::fw::util::DravelConfig::unload();
    ASSERT_TRUE(dravel::fw::util::DravelConfig::load("zym2 {\n    debug_open_flowchart: false\n}\n"));
    common_.frameValue10 = 1;
    common_.system.gameclear = 1;
    open({});
    EXPECT_TRUE(menu_.setupCounts().allOpen);
    EXPECT_EQ(hiscore::pendingAchievements().size(), 2u);
    EXPECT_TRUE(shown(below(held, "icon")));
}

} // namespace
} // namespace dravel::test::menus::flowchart
