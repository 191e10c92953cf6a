// The JSON-RPC connection against the live-service test server over
// verified TLS: the URL's token and nonce, the greeting, a room request
// answered after the room list, pushed notifications, the group requests
// against scripted answers, and a refusal. One handshake a test.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "KuvService.h"
#include "dravel/fw/kuv/KuvGroupRecords.h"

namespace dravel::test {
namespace {

using fw::kuv::KuvEventType;

// Opens the socket and reads the two greeting texts; false on a failed
// connection or after 10 seconds. The client is not stepped meanwhile: its
// idle step would read the greetings as messages.
bool openAndGreet(KuvService& service)
{
    auto& client = service.client();
    // Zero does not yet mean that the server has accepted the connection. Later failures show in
    // socketStatus, which the loop therefore checks on each round.
    if (client.openSocket() != 0) return false;
    int greeted = 0;
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The loop ends on the second greeting, on a status other than 0 or at the deadline. Without
    // the status check a refused connection would use up the full ten seconds.
    while (greeted < 2 && client.socketStatus() == 0 && std::chrono::steady_clock::now() < deadline) {
        if (client.receiveSocketText(text) == 1) ++greeted;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Each receive writes into the same string, so after two greetings it holds the second, which
    // has to be "Success".
    return greeted == 2 && text == "Success";
}

// Gives the position of the first equal line, or the size of the log if there is none. A missing
// line therefore counts as later than each line that is there, which a caller comparing two
// positions has to rule out separately.
std::size_t logIndex(const std::vector<std::string>& log, const std::string& line)
{
    return static_cast<std::size_t>(std::find(log.begin(), log.end(), line) - log.begin());
}

// The request for a room is complete only after the list that follows it, so the callback can rely
// on the client's rooms being up to date.
TEST(KuvLiveSocket, CreateRoomAnswersAfterTheRoomList)
{
    LiveServiceOptions options;
    options.socketToken = "TOK";
    options.environment = "devqa";
    // The server sends this notice by itself. It names room p1, which the later list does not
    // contain, so the test can see the list replace it.
    options.pushes = {R"({"method":"ON_CREATE_ROOM","params":{"serverenvex":"devqa","roomId":"p1"}})"};
    KuvService service(options);
    auto& client = service.client();
    client.getUser()->kuid = LiveServiceServer::kKuid;
    std::vector<KuvEventType> events;
    // The list is kept by reference and in order, since the first event shows whether the notice
    // was handled before the answers.
    client.setEventHandler([&events](KuvEventType type, auto) { events.push_back(type); });
    client.setSocketCredentials("TOK", "n-1");
    EXPECT_EQ(client.makeSocketUrl("/"), "wss://" + service.server().socketHost() + "/?token=TOK&verify=n-1");
    ASSERT_TRUE(openAndGreet(service));

    int code = 0;
    fw::kuv::CreateRoomParam create;
    create.establishMember = 2;
    create.callback = [&code](int result, const std::string&) { code = result; };
    client.createRoom(create);
    // The condition also reads the messages, one on each round. 0 can serve as "not yet" because
    // the codes awaited here are not 0.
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
    // The log shows the order as the server saw it: token, CREATE_ROOM, then the list request.
    EXPECT_LT(logIndex(log, "token TOK"), logIndex(log, "method CREATE_ROOM"));
    EXPECT_LT(logIndex(log, "method CREATE_ROOM"), logIndex(log, "method GET_ALL_ROOM_LIST"));
    // Closes the gap left by the two comparisons above: a list request that never arrived would
    // have the index log.size() and still pass as "later".
    EXPECT_LT(logIndex(log, "method GET_ALL_ROOM_LIST"), log.size());
    client.closeSocket();
    EXPECT_FALSE(client.hasSocket());
}

// An answer, an error-only answer, no answer, an answer with an unknown id
// and a burst of three: each request is completed by its own answer once,
// and what the server received is what the operations asked for.
TEST(KuvLiveSocket, GroupRequestsAgainstScriptedAnswers)
{
    LiveServiceOptions options;
    options.environment = "devqa";
    // Each method has its own script: an error without a result, null for no answer at all, an
    // answer under a foreign id, and an array for three answers to one request. CREATE_GROUP and
    // GET_ENTER_ROOM are not named and get the server's own answers.
    options.socketAnswers = R"({
        "INVITE_GROUP": {"error": {"code": -32000}},
        "CHANGE_LEADER": null,
        "DISBAND_GROUP": {"id": "nobody", "result": {}},
        "GET_GROUP_DETAIL": [{"result": {"groupId": "b1"}}, {"result": {"groupId": "b2"}},
                             {"result": {"groupId": "b3"}}]})";
    KuvService service(options);
    auto& client = service.client();
    client.getUser()->kuid = LiveServiceServer::kKuid;
    client.getUser()->uuid = LiveServiceServer::kUuid;
    client.setSocketCredentials("TOK", "n-1");
    ASSERT_TRUE(openAndGreet(service));

    std::vector<std::string> heard;
    const auto code = [&heard](const char* name) {
        return [&heard, name](int result) { heard.push_back(std::string(name) + " " + std::to_string(result)); };
    };
    const auto group = [&heard](const char* name) {
        return [&heard, name](const std::shared_ptr<fw::kuv::KuvGroupDetail>& detail, int result) {
            heard.push_back(std::string(name) + " " + std::to_string(result) + " " + (detail ? detail->groupId : "-"));
        };
    };
    fw::kuv::CreateGroupParams params;
    params.limit = 3;
    params.groupInfo = fw::json::NlohmannJsonHelper(nlohmann::json::parse(R"({"name":"p"})"));
    // The six requests go out back to back without waiting, so several are pending at once and
    // each answer has to find its own by id.
    client.createGroup(params, group("create"));
    client.inviteGroup("2002", code("invite"));
    client.changeLeader("u-2002", code("leader"));
    client.disbandGroup(code("disband"));
    client.getGroupDetail(group("detail"));
    client.getEnterRoom([&heard](const std::shared_ptr<fw::kuv::KuvRoom>& room, int result) {
        heard.push_back("room " + std::to_string(result) + " " + (room ? room->roomId : "-"));
    });
    // The room answer comes after the burst's last text.
    ASSERT_TRUE(service.pumpUntil([&] { return heard.size() == 4; }));
    // Four of six are heard. The leader request got no answer and the disband answer had a foreign
    // id, so neither callback ran. The error's -32000 is heard as -15006.
    EXPECT_EQ(heard, (std::vector<std::string>{"create 1 g1", "invite -15006", "detail 1 b1", "room 1 r1"}));
    ASSERT_TRUE(client.currentGroup());
    // Creating the group made g1 known, and the detail answer then put b1 in its place. b2 and b3
    // carry the id of a request that is already complete, so they are dropped and cannot overwrite
    // it.
    EXPECT_EQ(client.currentGroup()->groupId, "b1") << "the burst's later answers match nothing";
    ASSERT_EQ(client.pendingRequests().size(), 2u);
    EXPECT_EQ(client.pendingRequests()[0]->method_, "CHANGE_LEADER");
    EXPECT_EQ(client.pendingRequests()[1]->method_, "DISBAND_GROUP");

    const std::vector<std::string> received = service.server().socketRequests();
    ASSERT_EQ(received.size(), 6u);
    const nlohmann::json create = nlohmann::json::parse(received[0]);
    EXPECT_EQ(create["method"], "CREATE_GROUP");
    EXPECT_EQ(create["params"], nlohmann::json::parse(R"({"limit":3,"isAutoDisband":false,
        "canInviteAnyMember":false,"groupInfo":{"name":"p"}})"));
    // inviteGroup turns its text "2002" into a number, while changeLeader sends its id as text.
    // Both use the name userId, so the type is all that tells them apart.
    EXPECT_EQ(nlohmann::json::parse(received[1])["params"], nlohmann::json::parse(R"({"userId":2002})"));
    EXPECT_EQ(nlohmann::json::parse(received[2])["params"], nlohmann::json::parse(R"({"userId":"u-2002"})"));
    // Two requests are still waiting here, and ending the client clears them.
    client.terminate();
    EXPECT_TRUE(client.pendingRequests().empty());
}

TEST(KuvLiveSocket, RefusedTokenIsAConnectFailure)
{
    LiveServiceOptions options;
    options.socketToken = "TOK";
    KuvService service(options);
    auto& client = service.client();
    client.setSocketCredentials("WRONG", "n-1");
    // The helper returns false for a refusal as well as for a time-out; the negative status on the
    // next line shows that it was a failure of the connection.
    EXPECT_FALSE(openAndGreet(service));
    EXPECT_LT(client.socketStatus(), 0);
    int code = 0;
    // The failed socket is still there, so the request gets a negative code of the connection,
    // which is not fixed here. Once the socket is closed the code must be exactly -15009.
    client.getAllRoomList([&code](int result, const std::string&) { code = result; });
    EXPECT_LT(code, 0) << "a request on the failed connection";
    client.closeSocket();
    client.getAllRoomList([&code](int result, const std::string&) { code = result; });
    EXPECT_EQ(code, -15009);
    const auto log = service.server().log();
    // Neither of the two requests reached the server: its log has no line that begins with
    // "method".
    EXPECT_EQ(
        std::count_if(log.begin(), log.end(), [](const std::string& line) { return line.rfind("method", 0) == 0; }), 0);
}

} // namespace
} // namespace dravel::test
