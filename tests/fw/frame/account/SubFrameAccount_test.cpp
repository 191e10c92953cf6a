// The account sub-frame over a root frame without a GUI: offline it finishes
// every step at once, online it asks for the store account's link until a
// run succeeds.
#include "fw/frame/account/SubFrameAccount.h"

#include <gtest/gtest.h>

#include "../../menu/RecordingMenuHost.h"
#include "FakeAccountHost.h"
#include "dravel/fw/menu/MenuApi.h"
#include "fw/frame/ExternalAccountManager.h"
#include "fw/frame/account/AccountFrameHost.h"

namespace dravel::test {
namespace {

using fw::frame::ExternalAccountManager;
using fw::menu::MenuApi;

// Stands in for the root frame. The same `links` object answers the offline question and serves as
// the host the account manager runs on, so a test steers both through one fake. With no GUI
// manager to hand out, the sub-frame has to manage without one.
class TestFrameHost final : public fw::frame::account::AccountFrameHost {
public:
    bool isOfflineApplication() const override { return links.offline; }
    tvn::gui::GuiManager* systemGuiManager() override { return nullptr; }
    ExternalAccountManager& externalAccounts() override { return manager; }

    // Must stay above `manager`, whose initialiser takes a reference to it; members are built in
    // declaration order and destroyed in reverse.
    test::FakeAccountHost links;
    ExternalAccountManager manager{links};
};

class SubFrameAccount : public ::testing::Test {
protected:
    void SetUp() override { MenuApi::setHost(&menuHost_); }
    void TearDown() override
    {
        // Drops answers a test left unused, so they can't answer a dialog of a later test.
        MenuApi::scriptAnswers({});
        // terminate() works in steps and returns 0 while it needs another call. The host is
        // detached only after the loop, so it is still set while the menus shut down.
        while (MenuApi::terminate() == 0) {
        }
        MenuApi::setHost(nullptr);
    }

    test::RecordingMenuHost menuHost_;
    // Declared before `frame_`, which keeps its address, so the sub-frame is destroyed first.
    TestFrameHost host_;
    fw::frame::account::SubFrameAccount frame_{&host_};
};

TEST_F(SubFrameAccount, OfflineFinishesAtFirstCall)
{
    host_.links.offline = true;
    EXPECT_EQ(frame_.onInitialize(), 1);
    EXPECT_EQ(frame_.onUpdate(0.0f), 1);
    EXPECT_EQ(frame_.onTerminate(), 1);
    // One manager step after the end would start a run had the sub-frame asked for one; the empty
    // call list shows that it did not.
    host_.manager.update();
    EXPECT_FALSE(host_.manager.isRunning());
    EXPECT_TRUE(host_.links.calls.empty());
    EXPECT_TRUE(host_.links.newDialogs().empty());
}

TEST_F(SubFrameAccount, RetriesUntilLinked)
{
    host_.links.listed = {"st_dev_42"};
    host_.links.failures = {{test::FakeAccountHost::kList, -33}};
    // Two failures, then success: the list call is made three times, which gives the three 76
    // entries below, and the two scripted answers cover the two error dialogs.
    host_.links.failuresLeft = 2;
    ASSERT_EQ(frame_.onInitialize(), 1);
    // Each failure's error dialog is answered.
    MenuApi::scriptAnswers({0, 0});
    int answer = 0;
    int frames = 0;
    bool sawSuccess = false;
    for (; frames < 100 && answer == 0; ++frames) {
        // Read before the manager steps, so that the check below catches the very frame in which a
        // run ends.
        const bool wasRunning = host_.manager.isRunning();
        host_.manager.update();
        answer = frame_.onUpdate(0.1f);
        // The failed runs end with one and two calls recorded, so a size of 3 singles out the
        // third run.
        if (wasRunning && !host_.manager.isRunning() && host_.links.calls.size() == 3) {
            // The run that succeeded: the sub-frame ends one call later.
            sawSuccess = true;
            EXPECT_EQ(answer, 0);
            host_.manager.update();
            answer = frame_.onUpdate(0.1f);
            EXPECT_EQ(answer, 1);
        }
        MenuApi::update(0.1f);
    }
    EXPECT_EQ(answer, 1);
    EXPECT_TRUE(sawSuccess);
    EXPECT_EQ(host_.links.calls, (std::vector<int>{76, 76, 76}));
    EXPECT_EQ(host_.links.inputLock, 0);
    // Once finished, the sub-frame keeps answering 1 to further updates.
    EXPECT_EQ(frame_.onUpdate(0.1f), 1);
    int terminated = 0;
    // Ending may take several calls, each returning 0 until it is done; ten is only a bound that
    // keeps a stuck end from hanging the test.
    for (int call = 0; call < 10 && terminated == 0; ++call) {
        terminated = frame_.onTerminate();
    }
    EXPECT_EQ(terminated, 1);
}

} // namespace
} // namespace dravel::test
