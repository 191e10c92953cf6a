// The debug-top sub-frame: its menu's life in the debug menu manager, the
// choice it ends with, and the boot going where the choice leads.
#include "fw/frame/debugtop/SubFrameDebugTop.h"

#include <gtest/gtest.h>

#include <memory>

#include "TempDir.h"
#include "TestRootFrame.h"
#include "dravel/fw/debug/DebugMenuManager.h"
#include "dravel/fw/debug/DebugMenuTop.h"
#include "dravel/fw/net/IfAdapter.h"
#include "dravel/fw/frame/ScriptedSubFrame.h"

namespace dravel::fw::frame::debugtop {
namespace {

// Presses entry `entry` (from 1) of the boot list through the manager.
void pressBootEntry(debug::DebugMenuManager& manager, const debug::DebugMenuTop& menu, int entry)
{
    // The cast is needed because bootList() is not const. Entries count from 1 and items from 0,
    // so entry 5 is item 4.
    const debug::DebugWindowPartsBase& item = *const_cast<debug::DebugMenuTop&>(menu).bootList().item(entry - 1);
    // Four units in from the corner, so that the touch falls inside the item.
    const int xs[] = {item.x() + 4};
    const int ys[] = {item.y() + 4};
    // Began and ended at the same point make a press. A failed ASSERT leaves only this helper, and
    // the calling test runs on.
    ASSERT_TRUE(manager.onTouchBegan(xs, ys, 1));
    ASSERT_TRUE(manager.onTouchEnded(xs, ys, 1));
}

class SubFrameDebugTopTest : public ::testing::Test {
protected:
    SubFrameDebugTopTest()
    {
        // An empty adapter list keeps the menu independent of the network cards of the machine
        // running the test.
        net::IfAdapter::setQuery([] { return std::vector<platform::NetworkInterfaceRecord>{}; });
    }
    ~SubFrameDebugTopTest() override { net::IfAdapter::setQuery({}); }
};

TEST_F(SubFrameDebugTopTest, LinksItsMenuEndsWithTheChoiceAndUnlinksIt)
{
    // Must exist before onInitialize(): the sub-frame is not handed a manager, yet its menu turns
    // up in this one.
    debug::DebugMenuManager manager;
    SubFrameDebugTop top;
    EXPECT_EQ(top.onInitialize(), 1);
    ASSERT_NE(top.menu(), nullptr);
    ASSERT_EQ(manager.windows().head(), top.menu());
    EXPECT_EQ(top.onUpdate(0.016f), 0);
    pressBootEntry(manager, *top.menu(), 5);
    // The press is picked up by the next update, which returns the entry's number; later updates
    // return a plain 1.
    EXPECT_EQ(top.onUpdate(0.016f), 5) << "\"boot qa\"";
    EXPECT_EQ(top.onUpdate(0.016f), 1) << "chosen once";
    EXPECT_EQ(top.onTerminate(), 1);
    EXPECT_EQ(top.menu(), nullptr);
    EXPECT_TRUE(manager.windows().empty());
}

TEST_F(SubFrameDebugTopTest, DeletedWhileRunningItUnlinksItsMenu)
{
    debug::DebugMenuManager manager;
    auto top = std::make_unique<SubFrameDebugTop>();
    top->onInitialize();
    // onTerminate() was never called, so the destructor has to unlink the menu; otherwise the
    // manager would keep a pointer to a deleted one.
    top.reset();
    EXPECT_TRUE(manager.windows().empty());
}

// The boot stops at the menu; "game pad config" leads to the pad
// configuration and back to the menu.
TEST_F(SubFrameDebugTopTest, TheBootWaitsForTheChoiceAndFollowsIt)
{
    test::TempDir dir;
    test::RootFramePtr frame = test::makeRootFrame(dir.file("exe"), dir.file("home"));
    frame->debugMenu_ = std::make_unique<debug::DebugMenuManager>();
    SubFrameScript padConfig;
    padConfig.updateFrames = 2;
    // Scripts are kept outside the frame, so this one must be set before the boot creates the pad
    // configuration and cleared at the end.
    setSubFrameScript(SubFrameKind::PadConfig, padConfig);
    frame->setSubFrameFactory(SubFrameKind::PadConfig, [] { return new ScriptedSubFrame(SubFrameKind::PadConfig); });
    // With the menu enabled and the boot in state 1, updates stay at the menu until an entry is
    // pressed.
    frame->dispDebugMenu_ = true;
    frame->bootState_ = 1;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(frame->onUpdate(0.016f), 0);
    }
    auto* top = dynamic_cast<SubFrameDebugTop*>(frame->child_);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(frame->bootState_, 1) << "waiting for a choice";
    // The press alone changes nothing in the boot. The update after it ends the sub-frame and
    // moves the boot to state 9, after which `top` must no longer be used.
    pressBootEntry(*frame->debugMenu_, *top->menu(), 9);
    ASSERT_EQ(frame->onUpdate(0.016f), 0);
    EXPECT_TRUE(frame->debugMenu_->windows().empty()) << "the menu is gone with its sub-frame";
    EXPECT_EQ(frame->bootState_, 9);
    ASSERT_EQ(frame->onUpdate(0.016f), 0);
    EXPECT_EQ(frame->bootState_, 1);
    EXPECT_NE(dynamic_cast<SubFrameDebugTop*>(frame->child_), nullptr) << "the boot menu is back";
    EXPECT_FALSE(frame->debugMenu_->windows().empty());
    // The frame goes before the scripts are reset, so that no scripted sub-frame is left running
    // without its script.
    frame.reset();
    resetSubFrameScripts();
}

} // namespace
} // namespace dravel::fw::frame::debugtop
