// The debug boot menu's sub-frame driven by touches on its real menu.
#include "game/app/frame/debugtop/SubFrameDebugTop.h"

#include <gtest/gtest.h>

#include "DebugTopFixture.h"

namespace mirel::app::frame::debugtop {
namespace {

using DebugTop = test::DebugSubFrameFixture;

// Clicks through the boot menu and checks the code each update returns, plus the fade and pending
// values the frame leaves behind. The update after a click returns the button's number, and later
// updates return 1 whatever is clicked.
TEST_F(DebugTop, StoryTestExitCode2ThenOne)
{
    // Nothing advances this three-second fade before onInitialize, so the finished, inverted state
    // checked below has to come from that call.
    vfx_->fadeToBlack(3.0f);
    {
        SubFrameDebugTop frame;
        EXPECT_EQ(frame.onInitialize(), 1);
        EXPECT_EQ(pending(), (std::array<std::int32_t, 4>{-1, -1, -1, -1}));
        EXPECT_TRUE(vfx_->fade().inverted && vfx_->isFadeFinished()) << "a finished fade-in: no cover";
        ASSERT_EQ(menus_->windows().size(), 1u);
        EXPECT_STREQ(newestTitle(), "mirel boot menu");
        EXPECT_EQ(frame.onUpdate(0.016f), 0);
        click(2);
        EXPECT_EQ(frame.onUpdate(0.016f), 2) << "the update that draws the click";
        EXPECT_EQ(frame.onUpdate(0.016f), 1);
        click(5);
        EXPECT_EQ(frame.onUpdate(0.016f), 1) << "once chosen, always 1";
        EXPECT_EQ(frame.onTerminate(), 1);
        EXPECT_TRUE(menus_->windows().empty());
        EXPECT_FALSE(vfx_->fade().inverted) << "black for the next scene";
        EXPECT_TRUE(vfx_->isFadeFinished());
    }
    // Each button needs a new frame, since one that has already chosen would keep returning 1.
    for (std::int32_t button = 1; button <= 5; ++button) {
        SubFrameDebugTop frame;
        frame.onInitialize();
        click(button);
        EXPECT_EQ(frame.onUpdate(0.016f), button);
    }
    EXPECT_TRUE(menus_->windows().empty()) << "the destructor removes a menu still shown";
}

} // namespace
} // namespace mirel::app::frame::debugtop
