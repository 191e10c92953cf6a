// The flowchart's navigation over the small chart: pad neighbours across
// and along routes, the click that selects and the one that asks, the
// question's answers, pad repeats held while the view scrolls, and the
// pointer held off after the chart opens.
#include <gtest/gtest.h>

#include "FlowchartNavFixture.h"
#include "game/app/story/StoryRootValues.h"
#include "game/app/menu/MenuObject.h"

namespace dravel::test::menus::flowchart {
namespace {

namespace rootvalues = mirel::app::story::rootvalues;
using Scene = menu::MenuFlowchart::SceneEntry;

class FlowchartNav : public FlowchartNavFixture {};

TEST_F(FlowchartNav, VerticalNeighbourAcrossRoutes)
{
    // Below A: on route 2 a near scene well to the side, a farther one
    // almost under it and one too far to the side; on A's own route one a
    // pixel aside (more than 4 chart units).
    const struct {
        const char* key;
        float x;
        float y;
    } places[] = {{"03day_0route_00", 1000, 300}, {"03day_2route_00", 1020, 700}, {"03day_2route_01", 1002, 1000},
                  {"03day_2route_02", 1050, 400}, {"03day_0route_01", 1001, 360}, {"03day_0route_02", 1300, 300}};
    for (const auto& place : places) {
        node(place.key)->setPosition(place.x, place.y);
    }
    load();
    open({routeTitle(0, 4, 0), routeTitle(0, 4, 1), routeTitle(0, 4, 2), routeTitle(2, 4, 0), routeTitle(2, 4, 1),
          routeTitle(2, 4, 2)});
    const Scene& a = scene("03day_0route_00");
    EXPECT_EQ(a.padKeys[menu::MenuFlowchart::kDown], orlet::OlQID("03day_2route_01"))
        << "across routes the smaller step aside wins over the nearer scene";
    EXPECT_EQ(a.padKeys[menu::MenuFlowchart::kUp], orlet::OlQID());
    EXPECT_EQ(a.padKeys[menu::MenuFlowchart::kRight], orlet::OlQID("03day_0route_02"));
    EXPECT_EQ(a.padKeys[menu::MenuFlowchart::kLeft], orlet::OlQID());
    EXPECT_EQ(scene("03day_2route_00").padKeys[menu::MenuFlowchart::kUp], orlet::OlQID("03day_0route_01"));

    // The fixed neighbours of "03day_2route_11" win over the search, but
    // only toward a scene that is shown.
    common_.system.contextsavemap.clear();
    open({routeTitle(2, 4, 11), routeTitle(0, 4, 0)});
    const Scene& fixed = scene("03day_2route_11");
    EXPECT_EQ(fixed.padKeys[menu::MenuFlowchart::kUp], orlet::OlQID("03day_0route_00"));
    EXPECT_EQ(fixed.padKeys[menu::MenuFlowchart::kLeft], orlet::OlQID())
        << "the fixed one is closed and hidden, and nothing is shown left of it";
}

TEST_F(FlowchartNav, SecondClickAsksConfirmation)
{
    load();
    open({routeTitle(0, 4, 0), routeTitle(0, 4, 1)});
    ASSERT_TRUE(scene("03day_0route_02").shownLocked);

    click("03day_0route_00");
    EXPECT_EQ(menu_.currentKey(), orlet::OlQID("03day_0route_00"));
    EXPECT_EQ(menu_.dialogId(), -1) << "the first click selects";
    click("03day_0route_00");
    ASSERT_GE(menu_.dialogId(), 0) << "the second asks";
    const menu::MenuObject* question = menu::MenuApi::findObject(menu_.dialogId());
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->messageKey, "string_scene_replay_confirm");
    EXPECT_FALSE(layout_->isInputEnabled());

    // No: the input back, the same scene, nothing handed over.
    menu::MenuApi::answer(menu_.dialogId(), 1);
    frames(1);
    EXPECT_EQ(menu_.dialogId(), -1);
    EXPECT_TRUE(layout_->isInputEnabled());
    EXPECT_EQ(menu_.currentKey(), orlet::OlQID("03day_0route_00"));
    EXPECT_FALSE(menu_.sceneChosen);
    EXPECT_EQ(rootvalues::flowJump()[0], -1);

    // A locked placeholder asks nothing, however often it is clicked.
    click("03day_0route_02");
    click("03day_0route_02");
    EXPECT_EQ(menu_.dialogId(), -1);

    // Yes: the jump target and the last pick, the day counted from 1.
    click("03day_0route_01");
    click("03day_0route_01");
    menu::MenuApi::answer(menu_.dialogId(), 0);
    frames(1);
    EXPECT_TRUE(menu_.sceneChosen);
    EXPECT_EQ(rootvalues::flowJump(), (std::array<std::int32_t, 3>{0, 4, 1}));
    EXPECT_EQ(rootvalues::flowLastRoute(), 0);
    EXPECT_EQ(rootvalues::flowLastDay(), 4);
    EXPECT_EQ(rootvalues::flowLastIndex(), 1);

    // The next opening starts on the last pick and forgets it.
    menu_.terminate();
    menu_.storeLayout(layout_.get());
    menu_.attachLayout(layout_.get());
    EXPECT_EQ(menu_.currentKey(), orlet::OlQID("03day_0route_01"));
    EXPECT_EQ(rootvalues::flowLastDay(), -1);
}

TEST_F(FlowchartNav, VanishedQuestionCountsAsNo)
{
    load();
    open({routeTitle(0, 4, 0)});
    click("03day_0route_00");
    click("03day_0route_00");
    ASSERT_GE(menu_.dialogId(), 0);
    // The question is gone without an answer (the system menus were reset).
    menu::MenuApi::initialize();
    frames(1);
    EXPECT_EQ(menu_.dialogId(), -1) << "the chart does not wait for ever";
    EXPECT_TRUE(layout_->isInputEnabled());
    EXPECT_FALSE(menu_.sceneChosen);
    EXPECT_EQ(menu_.currentKey(), orlet::OlQID("03day_0route_00"));
}

TEST_F(FlowchartNav, RepeatWaitsForScroll)
{
    narrowView(200.0f);
    load();
    open({routeTitle(0, 4, 0), routeTitle(0, 4, 1), routeTitle(0, 4, 2), routeTitle(0, 4, 3)});
    click("03day_0route_00");
    menu_.moveFocus(menu::MenuFlowchart::kRight, true);
    ASSERT_EQ(menu_.currentKey(), orlet::OlQID("03day_0route_01"));
    ASSERT_TRUE(scroll()->isAutoScrolling()) << "the view glides to the scene";

    menu_.moveFocus(menu::MenuFlowchart::kRight, false);
    EXPECT_EQ(menu_.currentKey(), orlet::OlQID("03day_0route_01")) << "a repeat waits for the view";
    frames(1, 0.2f);
    menu_.moveFocus(menu::MenuFlowchart::kRight, true);
    EXPECT_EQ(menu_.currentKey(), orlet::OlQID("03day_0route_01")) << "a new press within 0.3 s too";
    frames(1, 0.2f);
    menu_.moveFocus(menu::MenuFlowchart::kRight, true);
    EXPECT_EQ(menu_.currentKey(), orlet::OlQID("03day_0route_02")) << "after 0.3 s of scrolling it is taken";
}

TEST_F(FlowchartNav, PointerIgnoredFirst20Frames)
{
    load();
    open({routeTitle(0, 4, 0), routeTitle(0, 4, 1)});
    click("03day_0route_00");
    frames(20);
    menu_.onButtonOver(*node("03day_0route_01"));
    EXPECT_EQ(menu_.currentKey(), orlet::OlQID("03day_0route_00")) << "frame 20";
    EXPECT_EQ(menu_.cursorFlags() & menu::MenuFlowchart::kCursorOn, 0) << "the cursor stays hidden";
    frames(1);
    EXPECT_NE(menu_.cursorFlags() & menu::MenuFlowchart::kCursorOn, 0);
    menu_.onButtonOver(*node("03day_0route_01"));
    EXPECT_EQ(menu_.currentKey(), orlet::OlQID("03day_0route_01")) << "frame 21";

    // A wheel turn holds the pointer again for 20 frames (the zoom is over
    // in 15).
    menu_.zoomByWheel(1.0f);
    EXPECT_EQ(menu_.frameCount(), 0);
    frames(20);
    ASSERT_FALSE(menu_.zooming());
    menu_.onButtonOver(*node("03day_0route_00"));
    EXPECT_EQ(menu_.currentKey(), orlet::OlQID("03day_0route_01"));
    frames(1);
    menu_.onButtonOver(*node("03day_0route_00"));
    EXPECT_EQ(menu_.currentKey(), orlet::OlQID("03day_0route_00"));
}

} // namespace
} // namespace dravel::test::menus::flowchart
