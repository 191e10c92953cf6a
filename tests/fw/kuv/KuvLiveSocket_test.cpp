// The JSON-RPC connection against the live-service test server over
// verified TLS: the URL's token and nonce, the greeting, a room request
// answered after the room list, pushed notifications and a refusal. One
// handshake a test.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <algorithm>

#include "KuvService.h"

namespace dravel::test {
namespace {

using fw::kuv::KuvEventType;

// Opens the socket and reads the two greeting texts; false on a failed
// connection or after 10 seconds. The client is not stepped meanwhile: its
// idle step would read the greetings as messages.
bool openAndGreet(KuvService& service)
{
    auto& client = service.client();
    if (client.openSocket() != 0) return false;
    int greeted = 0;
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (greeted < 2 && client.socketStatus() == 0 && std::chrono::steady_clock::now() < deadline) {
        if (client.receiveSocketText(text) == 1) ++greeted;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return greeted == 2 && text == "Success";
}

std::size_t logIndex(const std::vector<std::string>& log, const std::string& line)
{
    return static_cast<std::size_t>(std::find(log.begin(), log.end(), line) - log.begin());
}

TEST(KuvLiveSocket, CreateRoomAnswersAfterTheRoomList)
{
    LiveServiceOptions options;
    options.socketToken = "TOK";
    options.environment = "devqa";
    options.pushes = {R"({"method":"ON_CREATE_ROOM","params":{"serverenvex":"devqa","roomId":"p1"}})"};
    KuvService service(options);
    auto& client = service.client();
    client.getUser()->kuid = LiveServiceServer::kKuid;
    std::vector<KuvEventType> events;
    client.setEventHandler([&events](KuvEventType type, auto) { events.push_back(type); });
    client.setSocketCredentials("TOK", "n-1");
    EXPECT_EQ(client.makeSocketUrl("/"), "wss://" + service.server().socketHost() + "/?token=TOK&verify=n-1");
    ASSERT_TRUE(openAndGreet(service));

    int code = 0;
    fw::kuv::CreateRoomParam create;
    create.establishMember = 2;
    create.callback = [&code](int result, const std::string&) { code = result; };
    client.createRoom(create);
    ASSERT_TRUE(service.pumpUntil([&] {
        client.processSocketMessage();
        return code != 0;
    }));
    EXPECT_EQ(code, 1);
    ASSERT_EQ(client.getRooms().size(), 1u)
        << "the pushed room is replaced by the list, the other environment left out";
    EXPECT_EQ(client.getRooms()[0]->roomId, "r1");
    EXPECT_EQ(client.getMyRoom(), client.getRooms()[0]);
    EXPECT_EQ(events.front(), fw::kuv::KUV_EVENT_ROOM_INFO_UPDATED) << "the push came first";
    const auto log = service.server().log();
    EXPECT_LT(logIndex(log, "token TOK"), logIndex(log, "method CREATE_ROOM"));
    EXPECT_LT(logIndex(log, "method CREATE_ROOM"), logIndex(log, "method GET_ALL_ROOM_LIST"));
    EXPECT_LT(logIndex(log, "method GET_ALL_ROOM_LIST"), log.size());
    client.closeSocket();
    EXPECT_FALSE(client.hasSocket());
}

TEST(KuvLiveSocket, RefusedTokenIsAConnectFailure)
{
    LiveServiceOptions options;
    options.socketToken = "TOK";
    KuvService service(options);
    auto& client = service.client();
    client.setSocketCredentials("WRONG", "n-1");
    EXPECT_FALSE(openAndGreet(service));
    EXPECT_LT(client.socketStatus(), 0);
    int code = 0;
    client.getAllRoomList([&code](int result, const std::string&) { code = result; });
    EXPECT_LT(code, 0) << "a request on the failed connection";
    client.closeSocket();
    client.getAllRoomList([&code](int result, const std::string&) { code = result; });
    EXPECT_EQ(code, -15009);
    const auto log = service.server().log();
    EXPECT_EQ(
        std::count_if(log.begin(), log.end(), [](const std::string& line) { return line.rfind("method", 0) == 0; }), 0);
}

} // namespace
} // namespace dravel::test
