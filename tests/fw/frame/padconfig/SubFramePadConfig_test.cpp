// The pad-configuration sub-frame over a host without GUI: the save
// database set up, the pad menu opened, the end once it has closed, and a
// fresh unstarted database left behind with the waits and marks cleared.
#include "fw/frame/padconfig/SubFramePadConfig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "TempDir.h"
#include "dravel/fw/db/Database.h"
#include "dravel/fw/menu/MenuApi.h"
#include "fw/frame/SystemFrameHost.h"

namespace dravel::fw::frame::padconfig {
namespace {

// Takes SubFramePadConfig through its whole life against a host that has neither world nor GUI.
// onInitialize, onUpdate and onTerminate are polled in that order, each returning 0 while it has
// more to do and 1 when finished. The host counts the calls the frame makes on it, and the menu is
// found and closed through MenuApi by the frame's own id. The save database is a process-wide
// instance that the frame replaces while terminating.
struct PadConfigHost final : SystemFrameHost {
    world::World* world() override { return nullptr; }
    void applyMediaMode() override {}
    tvn::gui::GuiManager* systemGuiManager() override { return nullptr; }
    std::string userDataDirectory() override { return directory; }
    bool saveStorageReliable() const override { return false; }
    // Answers 0 once and 1 from then on, so onInitialize has to come back for it; a count of 2
    // also shows that it stops asking after the first nonzero answer.
    std::int32_t loadSystemFlags() override { return ++flagCalls >= 2 ? 1 : 0; }
    void clearWaitsAndMarks() override { ++clears; }
    std::string directory;
    int flagCalls = 0;
    int clears = 0;
};

// Gives up after 5000 tries, at least 5 s of sleeping, and then returns 0, so a step that never
// finishes fails its assertion instead of hanging the run.
template <class Step>
int runUntilDone(Step step)
{
    int result = 0;
    for (int i = 0; i < 5000 && (result = step()) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return result;
}

TEST(PadConfigFrame, FreshDatabaseAfterwards)
{
    test::TempDir dir;
    PadConfigHost host;
    host.directory = dir.path().string();
    // Removes an instance left by an earlier test, so the empty container path at the end can't
    // come from old state.
    db::Database::destroy();
    db::Database* database = db::Database::create();
    SubFramePadConfig frame(&host);
    ASSERT_EQ(runUntilDone([&] { return frame.onInitialize(); }), 1);
    EXPECT_FALSE(database->getContainerPath().empty()) << "set up in the user data directory";
    EXPECT_EQ(host.flagCalls, 2) << "waited for the system flags";
    ASSERT_NE(menu::MenuApi::findMenu(frame.menuId()), nullptr);
    EXPECT_EQ(menu::MenuApi::findMenu(frame.menuId())->kind, menu::MenuObject::kPadConfig);

    EXPECT_EQ(frame.onUpdate(0.016f), 0) << "the pad menu is open";
    menu::MenuApi::closeMenu(frame.menuId());
    EXPECT_EQ(runUntilDone([&] { return frame.onUpdate(0.016f); }), 1);

    ASSERT_EQ(runUntilDone([&] { return frame.onTerminate(); }), 1);
    // Asked for again because onTerminate has replaced the instance that the older pointer refers
    // to.
    db::Database* fresh = db::Database::getInstance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->getContainerPath().empty()) << "not started: the logo sets it up again";
    EXPECT_EQ(host.clears, 1);
    db::Database::destroy();
}

} // namespace
} // namespace dravel::fw::frame::padconfig
