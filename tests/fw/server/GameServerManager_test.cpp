/*
 * Checks how the online and offline game managers take reboot requests, and how the online one
 * reads its server address. The address comes from a callback given to the constructor, which
 * parses and logs it at once. A reboot request keeps the first non-zero code and, on the online
 * manager, also cancels the HTTP transfers that are running. The transfer test uses a local server
 * that stalls, and drives the HTTP manager until the cancelled result is delivered.
 */
#include "dravel/fw/server/GameServerManager.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "CapturingSink.h"
#include "HttpTestServer.h"
#include "NetworkScope.h"
#include "dravel/fw/net/Http.h"
#include "dravel/fw/net/SimpleHttpManager.h"
#include "../net/SimpleHttpDriver.h"

namespace dravel::test::net {
namespace {

// The first reboot request stops the online manager's transfers under way,
// so that the application sub-frame, which waits for an idle manager before
// it ends, is not held up by a stalled server.
TEST(GameServerHttp, RebootStopsTransfersUnderWay)
{
    NetworkScope scope;
    scope.start();
    HttpTestServer server([](const HttpTestRequest&) {
        HttpTestResponse response;
        // The stall is longer than the four seconds allowed below, so the test cannot pass by
        // simply waiting for the answer.
        response.stall = std::chrono::seconds(5);
        return response;
    });
    fw::server::GameServerManager online([] { return fw::frame::GameServerAddress{}; });
    ASSERT_NE(online.httpManager(), nullptr) << "made with the manager";
    fw::net::SimpleHttpManager& http = *online.httpManager();
    std::promise<void> started;
    std::atomic<bool> once{false};
    std::shared_ptr<fw::net::SimpleHttpResult> delivered;
    auto request = std::make_shared<fw::net::SimpleHttpRequest>();
    request->url = server.url("/stalled");
    request->progressCallback = [&](fw::net::SimpleHttpRequest&, auto, auto, auto, auto, bool&) {
        // Progress may be reported more than once, and setting a promise a second time throws.
        if (!once.exchange(true)) {
            started.set_value();
        }
    };
    request->completionCallback = [&delivered](const auto& result) { delivered = result; };
    http.post(request);
    // The reboot must hit a transfer that has really begun. This thread only blocks here, so the
    // progress callback has to come from another one.
    ASSERT_EQ(started.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);

    online.requestReboot(3);
    online.requestReboot(5);
    EXPECT_EQ(online.rebootCode(), 3);
    // Waits for the manager to be idle as well as for the result, since idleness is what the
    // sub-frame depends on.
    ASSERT_TRUE(updateUntil(
        http, [&] { return delivered != nullptr && http.isIdle(); }, std::chrono::seconds(4)));
    EXPECT_EQ(delivered->resultCode, fw::net::Http::kCancelled);
}

TEST(GameServer, FirstRebootCodeWins)
{
    fw::server::OfflineGameManager offline;
    fw::server::GameServerManager online([] { return fw::frame::GameServerAddress{}; });
    for (fw::server::IReboot* manager :
         {static_cast<fw::server::IReboot*>(&offline), static_cast<fw::server::IReboot*>(&online)}) {
        // Zero means no request, so it must not count as the first code.
        manager->requestReboot(0);
        EXPECT_FALSE(manager->isRebootRequested());
        manager->requestReboot(5);
        manager->requestReboot(7);
        // Nor does a later zero clear a request already made.
        manager->requestReboot(0);
        EXPECT_TRUE(manager->isRebootRequested());
        EXPECT_EQ(manager->rebootCode(), 5);
    }
}

TEST(GameServer, HostsTrimmedAndDefaults)
{
    // The first case splits at the bar and trims the blanks, while its protocol "org" and port
    // 9999 end up as empty and 0. The second keeps "https" and 8443 as given. The third yields an
    // empty host list, not a list with one empty name.
    const struct {
        fw::frame::GameServerAddress address;
        std::vector<std::string> hosts;
        const char* protocol;
        std::uint16_t port;
        const char* line;
    } cases[] = {
        {{" a.invalid | b.invalid ", "org", 9999},
         {"a.invalid", "b.invalid"},
         "",
         0,
         "[GameServerInfo] setApiHost(): host=\"a.invalid|b.invalid\", protocol=\"\", port=0"},
        {{"one.invalid", "https", 8443},
         {"one.invalid"},
         "https",
         8443,
         "[GameServerInfo] setApiHost(): host=\"one.invalid\", protocol=\"https\", port=8443"},
        {{"", "", 0}, {}, "", 0, "[GameServerInfo] setApiHost(): host=\"\", protocol=\"\", port=0"},
    };
    for (const auto& c : cases) {
        CapturingSink sink;
        // The sink has to exist first, because the line is logged while the manager is being
        // constructed.
        const fw::server::GameServerManager online([&c] { return c.address; });
        EXPECT_EQ(online.apiHost().hosts, c.hosts) << c.line;
        EXPECT_EQ(online.apiHost().protocol, c.protocol) << c.line;
        EXPECT_EQ(online.apiHost().port, c.port) << c.line;
        EXPECT_TRUE(sink.contains(c.line)) << c.line;
    }
}

} // namespace
} // namespace dravel::test::net
