// The debug story sub-frame: the route and day selectors, one at a time,
// and the pending special-scenario start they leave.
#include "game/app/frame/debugstory/SubFrameDebugStory.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "../debugtop/DebugTopFixture.h"

namespace mirel::app::frame::debugstory {
namespace {

using DebugStory = test::DebugSubFrameFixture;

// Drives the story sub-frame with touches on its menus and fixed updates, then reads the outcome
// from the pending values, which the fixture presets to four sevens. A selector opens during an
// update, a click takes effect in the update after it, and the frame returns 1 one update after
// the values are written. The day lists are checked separately through a static call, with no
// frame or menu open.
TEST_F(DebugStory, YunnDay9PendingStart)
{
    SubFrameDebugStory frame;
    EXPECT_EQ(frame.onInitialize(), 1);
    EXPECT_TRUE(menus_->windows().empty());
    EXPECT_EQ(frame.onUpdate(0.016f), 0);
    ASSERT_EQ(menus_->windows().size(), 1u);
    EXPECT_STREQ(newestTitle(), "SELECT ROUTE");
    EXPECT_EQ(frame.onUpdate(0.016f), 0) << "waiting";
    click(2);
    EXPECT_EQ(frame.onUpdate(0.016f), 0);
    ASSERT_EQ(menus_->windows().size(), 1u) << "the route selector closed in the frame its answer came";
    EXPECT_STREQ(newestTitle(), "SELECT DAY");
    // YUNN's days: 03 to 07, then 09; item 6 is "09 DAY".
    click(6);
    EXPECT_EQ(pending(), (std::array<std::int32_t, 4>{7, 7, 7, 7})) << "not before the update";
    EXPECT_EQ(frame.onUpdate(0.016f), 0);
    // Button 2 is stored as route 1, counted from zero, but the day is the label's number: item 6
    // gives 9.
    EXPECT_EQ(pending(), (std::array<std::int32_t, 4>{1, 9, 0, 0}));
    EXPECT_TRUE(menus_->windows().empty());
    EXPECT_EQ(frame.onUpdate(0.016f), 1);
    EXPECT_EQ(frame.onTerminate(), 1);
}

TEST_F(DebugStory, DayListsHaveNoDayEight)
{
    const struct {
        std::int32_t route;
        std::size_t items;
        const char* first;
        const char* last;
    } cases[] = {{0, 14, "01 DAY", "15 DAY"}, {1, 11, "03 DAY", "14 DAY"}, {2, 12, "04 DAY", "16 DAY"}};
    for (const auto& c : cases) {
        const std::vector<std::string> days = SubFrameDebugStory::dayList(c.route);
        // Element 0 is the title, so route 0 with its 14 days yields 15 strings.
        ASSERT_EQ(days.size(), c.items + 1) << c.route;
        EXPECT_EQ(days.front(), "SELECT DAY");
        EXPECT_EQ(days[1], c.first);
        EXPECT_EQ(days.back(), c.last);
        EXPECT_EQ(std::find(days.begin(), days.end(), "08 DAY"), days.end());
    }
    EXPECT_TRUE(SubFrameDebugStory::dayList(3).empty());
}

} // namespace
} // namespace mirel::app::frame::debugstory
