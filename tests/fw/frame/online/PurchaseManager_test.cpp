// The lobby keep-alive against the loopback server: a touch at the first
// update after enabling, then every 60 s, one task at a time.
#include "dravel/fw/online/PurchaseManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "ServerClientServer.h"
#include "SessionFixture.h"
#include "purchase/Client.h"

namespace {

using dravel::fw::online::PurchaseManager;

constexpr int kTouchLobby = 116;

class LobbyKeepAlive : public dravel::test::session::SessionFixture {
protected:
    // Both cases lose answers on purpose.
    LobbyKeepAlive() : manager_([this] { return now_; }) { waitScale_ = kLostAnswerWaitScale; }

    // Updates every millisecond until `done` holds; false after 10 s.
    bool updateUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            manager_.update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    static int touches(const dravel::test::net::ServerClientServer& server)
    {
        const std::vector<int> commands = server.commands();
        return static_cast<int>(std::count(commands.begin(), commands.end(), kTouchLobby));
    }

    std::int64_t now_ = 1000;
    PurchaseManager manager_;
};

TEST_F(LobbyKeepAlive, SecondTouchWaitsBehindFirst)
{
    dravel::test::net::ServerClientScript script;
    script.drop = 2; // the account request and the first touch's first try go unanswered
    dravel::test::net::ServerClientServer server(script);
    ASSERT_TRUE(server.ok());
    start(server.address());

    manager_.update();
    EXPECT_EQ(manager_.queuedTasks(), 0u) << "disabled: nothing queued";
    manager_.setEnabled(true);
    manager_.update();
    ASSERT_EQ(manager_.queuedTasks(), 1u);
    std::vector<int> second;
    manager_.touchLobby([&second](int result) { second.push_back(result); });
    ASSERT_TRUE(updateUntil([&] { return manager_.queuedTasks() == 1; }));
    EXPECT_TRUE(second.empty()) << "the second touch ran while the first was pending";
    EXPECT_EQ(touches(server), 1);
    ASSERT_TRUE(updateUntil([&] { return manager_.queuedTasks() == 0; }));
    EXPECT_EQ(second, std::vector<int>{1});
    EXPECT_EQ(touches(server), 2);

    // 60 s later nothing yet; a second more queues the next touch.
    now_ += 60;
    manager_.update();
    EXPECT_EQ(manager_.queuedTasks(), 0u);
    now_ += 1;
    manager_.update();
    EXPECT_EQ(manager_.queuedTasks(), 1u);
    EXPECT_TRUE(updateUntil([&] { return manager_.queuedTasks() == 0; }));
}

TEST_F(LobbyKeepAlive, BusySessionEndsTheTouchWithItsCode)
{
    // A file search holds the session: the touch ends at once with -10.
    dravel::test::net::ServerClientScript script;
    script.drop = 100;
    dravel::test::net::ServerClientServer server(script);
    ASSERT_TRUE(server.ok());
    start(server.address());
    char name[purchase::Client::kFoundNameCapacity];
    ASSERT_EQ(client_.findFile(name, sizeof name, ".*"), 0);
    std::vector<int> results;
    manager_.touchLobby([&results](int result) { results.push_back(result); });
    manager_.update();
    EXPECT_EQ(results, std::vector<int>{purchase::Client::kErrorBusy});
    EXPECT_EQ(manager_.queuedTasks(), 0u);
    client_.requestAbort();
    EXPECT_EQ(poll([&] { return client_.findFile(name, sizeof name, ".*"); }), purchase::Client::kErrorAborted);
}

} // namespace
