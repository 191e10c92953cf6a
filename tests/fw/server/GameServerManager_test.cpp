#include "dravel/fw/server/GameServerManager.h"

#include <gtest/gtest.h>

#include <future>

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
        response.stall = std::chrono::seconds(5);
        return response;
    });
    fw::server::GameServerManager online;
    fw::net::SimpleHttpManager& http = *online.httpManager();
    std::promise<void> started;
    std::atomic<bool> once{false};
    std::shared_ptr<fw::net::SimpleHttpResult> delivered;
    auto request = std::make_shared<fw::net::SimpleHttpRequest>();
    request->url = server.url("/stalled");
    request->progressCallback = [&](fw::net::SimpleHttpRequest&, auto, auto, auto, auto, bool&) {
        if (!once.exchange(true)) {
            started.set_value();
        }
    };
    request->completionCallback = [&delivered](const auto& result) { delivered = result; };
    http.post(request);
    ASSERT_EQ(started.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);

    online.requestReboot(3);
    online.requestReboot(5);
    EXPECT_EQ(online.rebootCode(), 3);
    ASSERT_TRUE(updateUntil(
        http, [&] { return delivered != nullptr && http.isIdle(); }, std::chrono::seconds(4)));
    EXPECT_EQ(delivered->resultCode, fw::net::Http::kCancelled);
}

} // namespace
} // namespace dravel::test::net
