// The JSON-RPC exchange over a fake connection: request texts, sending and
// its failures, the receive step, the keep-alive and the client's record
// of each answer.
#include <gtest/gtest.h>

#include <chrono>

#include "CapturingSink.h"
#include "FakeSocketController.h"
#include "dravel/fw/json/NlohmannJsonHelper.h"
#include "dravel/fw/kuv/KuvGroupRecords.h"

namespace dravel::test {
namespace {

using fw::kuv::buildRequestText;
using fw::kuv::makeBoolParam;
using fw::kuv::makeIntParam;
using fw::kuv::makeTextParam;
using nlohmann::json;
using enum fw::kuv::KuvEventType;

// The whole text is compared, line breaks and spaces included, so any change to the layout fails
// here even when the JSON still means the same.
TEST(JsonRpcText, EmptyParamsLine)
{
    // With no parameters the object still opens and closes on lines of its own, which gives an
    // empty "params" and not a missing one.
    EXPECT_EQ(buildRequestText("HELLO", {}, "0a1b"),
              "{\n  \"jsonrpc\": \"2.0\",\n  \"method\": \"HELLO\",\n  \"params\": {\n  },\n  \"id\": \"0a1b\"\n}\n");
    // Parameters share one line and are joined by a bare comma, and the two spaces before the
    // closing brace follow the last value directly. The last argument of makeTextParam decides the
    // quoting: with false, ab c becomes a JSON string; with true, [1, 2] goes in as it stands and
    // reads as an array.
    EXPECT_EQ(buildRequestText("M",
                               {makeIntParam("n", 3), makeTextParam("t", "ab c", false), makeBoolParam("b", true),
                                makeTextParam("j", "[1, 2]", true)},
                               "9"),
              "{\n  \"jsonrpc\": \"2.0\",\n  \"method\": \"M\",\n  \"params\": {\n"
              "\"n\": 3,\"t\": \"ab c\",\"b\": true,\"j\": [1, 2]  },\n  \"id\": \"9\"\n}\n");
}

TEST(JsonRpcText, QuotedValuesCannotBreakOutOfTheirString)
{
    // The value holds a quote, a backslash and a line break, then a tail that would add a second
    // member "admin" if the first quote ended the string.
    const std::string message = "a\"b\\c\nd\", \"admin\": true";
    const std::string text = buildRequestText("POST_CHAT", {makeTextParam("message", message, false)}, "1");
    // Parsing the text back shows both halves of the rule: the message returns unchanged, and
    // "params" has one member, so the tail stayed inside the string.
    const json parsed = json::parse(text);
    EXPECT_EQ(parsed["params"]["message"], message);
    EXPECT_EQ(parsed["params"].size(), 1u);
    EXPECT_NE(buildRequestText("X", {makeTextParam("m", "日本語 ok", false)}, "1").find("\"m\": \"日本語 ok\""),
              std::string::npos)
        << "plain texts stay byte for byte";
}

// Three ways to fail are told apart by code: no socket gives -15009, a refused send gives the
// socket's own code, and a text that was sent but names no method gives -15006. In each case the
// callback has run by the time sendRequest returns, so no stepping is needed before the checks.
TEST(JsonRpcSend, FailuresAreReportedAtOnceAndOnlyNamedRequestsWait)
{
    KuvRoomClient unconnected;
    std::vector<std::string> heard;
    const auto onDone = [&heard](int code, const std::string& text) {
        heard.push_back("done " + std::to_string(code) + text);
    };
    const auto onResult = [&heard](int code, const fw::json::NlohmannJsonHelper& result) {
        heard.push_back("result " + std::to_string(code) + (result.empty() ? " empty" : " value"));
    };
    const std::string hello = buildRequestText("HELLO", {}, "1");
    // With both callbacks given, only onResult is called, with an empty result; that is why the
    // list below holds one entry for this call. The next call has only onDone and falls back to it
    // with an empty text. The third has neither, and the failure passes silently.
    unconnected.client().sendRequest(hello, false, nullptr, onDone, onResult);
    unconnected.client().sendRequest(hello, false, nullptr, onDone, {});
    unconnected.client().sendRequest(hello, false, nullptr, {}, {});
    EXPECT_EQ(heard, (std::vector<std::string>{"result -15009 empty", "done -15009"}));

    KuvSocketClient fixture;
    auto& client = fixture.client();
    heard.clear();
    // The fake now refuses the text with -20010, and the callback gets this number unchanged. A
    // refused text is not added to the fake's sent list, so the count further down is 2 after
    // three calls.
    fixture.socket().sendResult = -20010;
    client.sendRequest(hello, false, nullptr, onDone, {});
    fixture.socket().sendResult = 0;
    // Valid JSON with an id but no method, then a text that is not JSON at all. Both reach the
    // socket and then fail with -15006, since a request is kept waiting only when a method can be
    // read from its text.
    client.sendRequest("{\"id\":\"5\"}", false, nullptr, onDone, {});
    client.sendRequest("not json", false, nullptr, {}, onResult);
    EXPECT_EQ(heard, (std::vector<std::string>{"done -20010", "done -15006", "result -15006 empty"}));
    EXPECT_EQ(fixture.socket().sent.size(), 2u) << "a text without method is sent all the same";
    EXPECT_TRUE(client.pendingRequests().empty());

    // The waiting entry gets its method and id by reading the request text, not from separate
    // arguments: HELLO and 1 both come from the text built above. The second argument becomes
    // reloadRooms_.
    client.sendRequest(hello, true, nullptr, onDone, onResult);
    ASSERT_EQ(client.pendingRequests().size(), 1u);
    const auto& pending = *client.pendingRequests()[0];
    EXPECT_EQ(pending.method_, "HELLO");
    EXPECT_EQ(pending.id_, "1");
    EXPECT_TRUE(pending.reloadRooms_);
    EXPECT_TRUE(pending.onDone_ && pending.onResult_);
}

// The code depends on the "result" member alone. A value there gives 1; null or a missing member
// gives -15006, and the code inside an "error" is not handed on.
TEST(JsonRpcAnswer, NullResultGivesMinus15006)
{
    KuvSocketClient fixture;
    auto& client = fixture.client();
    struct Case {
        const char* answer;
        int code;
        bool value;
    };
    // The third column tells whether the callback gets a non-empty helper. A "result" that is null
    // still counts as present, so it gives -15006 with a non-empty helper, while an answer with
    // only an "error" gives -15006 with an empty one. When both are there, as in the last case,
    // the null result decides and the 7 is not seen.
    for (const Case& c : {Case{R"("result":{"a":1})", 1, true}, Case{R"("result":null)", -15006, true},
                          Case{R"("error":{"code":-32000})", -15006, false},
                          Case{R"("result":null,"error":{"code":7})", -15006, true}}) {
        SCOPED_TRACE(c.answer);
        int code = 0;
        bool value = false;
        client.sendRequest(buildRequestText("GET_SOMETHING", {}, "r"), false, nullptr, {},
                           [&](int result, const fw::json::NlohmannJsonHelper& helper) {
                               code = result;
                               value = !helper.empty();
                           });
        // The step returns 1 because a message was taken, whatever the answer said; failure shows
        // only in the callback's code. The request stops waiting either way, so an error answer
        // does not leave it behind.
        EXPECT_EQ(fixture.answerLast(c.answer), 1);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(value, c.value);
        EXPECT_TRUE(client.pendingRequests().empty());
    }
}

// One answer completes one request. Of several requests with the same id the oldest is taken, and
// the others go on waiting for answers of their own.
TEST(KuvRpc, EqualIdsEarlierFirst)
{
    KuvSocketClient fixture;
    auto& client = fixture.client();
    std::vector<std::string> order;
    for (const char* name : {"first", "second"}) {
        // The name is captured by value as a pointer to a string literal, so it outlives the loop,
        // while order is shared by reference between both callbacks.
        client.sendRequest(buildRequestText("M", {}, "same"), false, nullptr,
                           [&order, name](int, const std::string&) { order.emplace_back(name); }, {});
    }
    fixture.socket().push(R"({"id":"other","result":{}})");
    fixture.socket().push(R"({"id":"same","result":{}})");
    // The unknown id comes first in the queue. The call still returns 1, as it used up a message,
    // but both requests are left as they were.
    EXPECT_EQ(client.processSocketMessage(), 1);
    EXPECT_TRUE(order.empty()) << "an id without a pending request is dropped";
    EXPECT_EQ(client.pendingRequests().size(), 2u);
    EXPECT_EQ(client.processSocketMessage(), 1);
    EXPECT_EQ(order, std::vector<std::string>{"first"});
    // Zero means that nothing was queued. The second request still waits here; the answer pushed
    // next has the same id and now reaches it.
    EXPECT_EQ(client.processSocketMessage(), 0);
    fixture.socket().push(R"({"id":"same","result":{}})");
    EXPECT_EQ(client.processSocketMessage(), 1);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

// Every group and matching-id operation without a connection, or with one
// that refuses the text: the callback hears the code before the call
// returns, nothing waits and nothing the client holds changes.
TEST(KuvRpc, NoSocketFailsBeforeReturn)
{
    struct Case {
        const char* name;
        bool socket;
        int code;
    };
    // In the first case there is no socket at all, in the second the socket is there and refuses
    // each text. The two codes differ so that a wrong path cannot pass by chance.
    for (const Case& c : {Case{"no socket", false, -15009}, Case{"refused send", true, -20009}}) {
        SCOPED_TRACE(c.name);
        KuvSocketClient fixture;
        auto& client = fixture.client();
        // This has to be set before the next line, which may close the socket and with it the
        // fake. In the case without a socket the value plays no part, and -15009 is expected.
        fixture.socket().sendResult = -20009;
        if (!c.socket) client.closeSocket();
        // The group is an empty record; what matters is its identity. The checks compare the
        // pointer, so replacing it with an equal record would also be noticed.
        const auto group = std::make_shared<fw::kuv::KuvGroupDetail>();
        client.setCurrentGroup(group);
        // Kept for the comparison at the end: the three operations on the matching id must leave
        // it alone when their request cannot be sent.
        const std::string matching = client.getMatchingId();
        std::vector<std::string> heard;
        const auto code = [&heard](const char* name) {
            return [&heard, name](int result) { heard.push_back(std::string(name) + " " + std::to_string(result)); };
        };
        // For callbacks that hand over a group, the entry also says which one: the group the
        // client holds, another one, or none.
        const auto grouped = [&heard, &group](const char* name) {
            return [&heard, &group, name](const std::shared_ptr<fw::kuv::KuvGroupDetail>& held, int result) {
                heard.push_back(std::string(name) + " " + std::to_string(result) +
                                (held == group ? " held"
                                 : held        ? " other"
                                               : " none"));
            };
        };
        const fw::json::NlohmannJsonHelper info(json::parse(R"({"a":1})"));
        // From here to resetMatchingId the order of the calls is the order of the expected list.
        // No message is processed in between, so a callback that came late or not at all would
        // shift or shorten the list.
        client.createGroup({}, grouped("createGroup"));
        client.inviteGroup("1", code("inviteGroup"));
        client.bandGroup("g", info, grouped("bandGroup"));
        client.rebandGroup(code("rebandGroup"));
        client.disbandGroupMember("u", code("disbandGroupMember"));
        client.leaveGroup(code("leaveGroup"));
        client.disbandGroup(code("disbandGroup"));
        client.getGroupDetail(grouped("getGroupDetail"));
        client.changeLeader("u", code("changeLeader"));
        client.modifyGroupInfo(info, code("modifyGroupInfo"));
        client.modifyGroupUser(info, code("modifyGroupUser"));
        client.getEnterRoom([&heard](const std::shared_ptr<fw::kuv::KuvRoom>& room, int result) {
            heard.push_back("getEnterRoom " + std::to_string(result) + (room ? " room" : " none"));
        });
        client.changeMatchingId("m", code("changeMatchingId"));
        client.changeMatchingIdSuffix("eu", code("changeMatchingIdSuffix"));
        client.resetMatchingId(code("resetMatchingId"));
        const std::string n = " " + std::to_string(c.code);
        // The three operations with a group differ on failure: createGroup hands back the group
        // already held, while bandGroup and getGroupDetail hand over none. A caller of createGroup
        // therefore cannot take a group in its callback as a sign of success and has to look at
        // the code.
        EXPECT_EQ(heard,
                  (std::vector<std::string>{
                      "createGroup" + n + " held", "inviteGroup" + n, "bandGroup" + n + " none", "rebandGroup" + n,
                      "disbandGroupMember" + n, "leaveGroup" + n, "disbandGroup" + n, "getGroupDetail" + n + " none",
                      "changeLeader" + n, "modifyGroupInfo" + n, "modifyGroupUser" + n, "getEnterRoom" + n + " none",
                      "changeMatchingId" + n, "changeMatchingIdSuffix" + n, "resetMatchingId" + n}));
        EXPECT_TRUE(client.pendingRequests().empty());
        EXPECT_EQ(client.currentGroup(), group);
        EXPECT_EQ(client.getMatchingId(), matching);
        // Closing the socket freed the fake.
        if (c.socket) EXPECT_TRUE(fixture.socket().sent.empty());
    }
}

// The result callback of a request that reloads the rooms runs after the
// fresh list is in, with its own answer's code and result.
TEST(KuvRpc, ReloadRoomsDeliversAfterRoomList)
{
    // The list request is answered once with a room of the client's own environment and once with
    // an error. The waiting callback must run in both cases, or a failed list would swallow the
    // answer to the first request.
    for (const char* listAnswer :
         {R"("result":{"rooms":[{"id":"r7","serverenvex":"devqa"}]})", R"("error":{"code":1})"}) {
        SCOPED_TRACE(listAnswer);
        KuvSocketClient fixture;
        auto& client = fixture.client();
        std::vector<std::string> heard;
        // The callback asks the client for its rooms while it runs, so the number it records shows
        // what the list held at that moment and not at the end of the test.
        client.sendRequest(buildRequestText("ENTER_ROOM", {}, "e"), true, nullptr, {},
                           [&](int code, const fw::json::NlohmannJsonHelper& result) {
                               heard.push_back(std::to_string(code) + " " + result.getString("seat", "-") + " rooms " +
                                               std::to_string(client.getRooms().size()));
                           });
        // The answer to ENTER_ROOM does not call back yet. It makes the client send
        // GET_ALL_ROOM_LIST and keep the code and result until that one is answered.
        fixture.answerLast(R"("result":{"seat":"3"})");
        EXPECT_TRUE(heard.empty());
        ASSERT_EQ(fixture.socket().sent.size(), 2u);
        EXPECT_EQ(fixture.lastSent()["method"], "GET_ALL_ROOM_LIST");
        EXPECT_EQ(fixture.lastSent()["params"], json::parse(R"({"max":1000})"));
        // The entry for ENTER_ROOM is gone by now and only the list request waits, so the held
        // answer has to travel with the list request.
        ASSERT_EQ(client.pendingRequests().size(), 1u);
        EXPECT_EQ(client.pendingRequests()[0]->method_, "GET_ALL_ROOM_LIST");
        fixture.answerLast(listAnswer);
        const bool listed = std::string(listAnswer).find("rooms") != std::string::npos;
        // With the room listed the entry is "1 3 rooms 1": code 1 and seat 3 from the first
        // answer, one room from the second. With the error it is "1 3 rooms 0"; the code stays 1
        // although the list failed.
        EXPECT_EQ(heard, std::vector<std::string>{std::string("1 3 rooms ") + (listed ? "1" : "0")})
            << "the saved code and result, with the list already applied";
        EXPECT_TRUE(client.pendingRequests().empty());
    }
}

// The same delay for a request that gave onDone and not onResult: both kinds of callback wait for
// the list.
TEST(JsonRpcAnswer, RefreshRoomsCallbackAfterList)
{
    for (const char* listAnswer : {R"("result":{"rooms":[]})", R"("error":{"code":1})"}) {
        SCOPED_TRACE(listAnswer);
        KuvSocketClient fixture;
        auto& client = fixture.client();
        std::vector<std::string> heard;
        client.sendRequest(
            buildRequestText("ENTER_ROOM", {}, "e"), true, nullptr,
            [&heard](int code, const std::string& text) { heard.push_back(std::to_string(code) + text); }, {});
        fixture.answerLast(R"("result":{})");
        EXPECT_TRUE(heard.empty());
        EXPECT_EQ(fixture.lastSent()["method"], "GET_ALL_ROOM_LIST");
        EXPECT_EQ(fixture.lastSent()["params"]["max"], 1000);
        fixture.answerLast(listAnswer);
        // The recorded entry is the code followed by the text, so a bare "1" also says that the
        // text is empty.
        EXPECT_EQ(heard, std::vector<std::string>{"1"}) << "the first answer's code, whatever the list gave";
        EXPECT_TRUE(client.pendingRequests().empty());
    }
}

// A list answer is the full truth about the rooms: what it does not name is removed, and what
// belongs to another environment is passed over.
TEST(JsonRpcAnswer, RoomListKeepsTheOwnEnvironmentAndReplacesTheList)
{
    KuvSocketClient fixture;
    auto& client = fixture.client();
    const auto old = fixture.addRoom("gone", {});
    // This room starts with one member, so the two members found later must have come from the
    // answer. The pointer is kept to show that the same object is filled again, as others may be
    // holding it.
    const auto kept = fixture.addRoom("r1", {"7"});
    CapturingSink log;
    ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    client.getAllRoomList({});
    // Of the four rooms, r1 and r2 carry the client's environment and stay. x1 names another one
    // and r3 names none, and both are left out: a missing environment is not taken as a match.
    fixture.answerLast(R"("result":{"rooms":[
        {"id":"r1","serverenvex":"devqa","members":[{"kuid":"7"},{"kuid":"1001"}]},
        {"id":"x1","serverenvex":"rel"}, {"id":"r2","serverenvex":"devqa"}, {"id":"r3"}]})");
    const auto rooms = client.getRooms();
    ASSERT_EQ(rooms.size(), 2u);
    EXPECT_EQ(rooms[0], kept) << "a listed room is read again, not replaced";
    EXPECT_EQ(rooms[1]->roomId, "r2");
    EXPECT_EQ(kept->members.size(), 2u);
    EXPECT_TRUE(client.roomListReceived());
    // The room that was already known is reported twice and the new one once, in the order of the
    // list. Nothing is fired for the room that vanished or for the two that were passed over.
    EXPECT_EQ(fixture.events,
              (std::vector<KuvFiredEvent>{
                  {KUV_EVENT_ROOM_UPDATED, "r1"}, {KUV_EVENT_ROOM_UPDATED, "r1"}, {KUV_EVENT_ROOM_UPDATED, "r2"}}));
    EXPECT_TRUE(log.contains("method GET_ALL_ROOM_LIST"));
    EXPECT_TRUE(log.contains(std::string(45, '-')));
    EXPECT_TRUE(log.contains("room id = r2"));

    client.getAllRoomList({});
    // The only room listed is of another environment, so nothing is added, and r1 and r2 go
    // because they are no longer named.
    fixture.answerLast(R"("result":{"rooms":[{"id":"x1","serverenvex":"rel"}]})");
    EXPECT_TRUE(client.getRooms().empty());
}

// An answer naming a room of another environment does not complete GET_ENTER_ROOM: the callback is
// not run, and a later answer with the same id can still complete it.
TEST(JsonRpcAnswer, EnterRoomOfAnotherEnvironmentStaysPending)
{
    KuvSocketClient fixture;
    auto& client = fixture.client();
    const auto mine = fixture.addRoom("old", {"1001"});
    int code = 0;
    const std::string text = buildRequestText("GET_ENTER_ROOM", {}, "g");
    client.sendRequest(text, false, nullptr, [&code](int result, const std::string&) { code = result; }, {});
    // Code 0 is the value set before the request, so finding it again shows that the callback was
    // not called, not that it reported 0.
    fixture.answerLast(R"("result":{"room":{"id":"r5","serverenvex":"rel"}})");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(client.pendingRequests().size(), 1u);
    // The second answer can use the same id because no other text was sent in between. It lists
    // one member but has establishMember 3 at status 230, so two computer members are added: 1 + 2
    // = 3.
    fixture.answerLast(R"("result":{"room":{"id":"r5","serverenvex":"devqa","status":230,"establishMember":3,
        "members":[{"kuid":"1001"}]}})");
    EXPECT_EQ(code, 1);
    ASSERT_EQ(client.getRooms().size(), 1u) << "the room the user was in leaves for the new one";
    const auto room = client.getRooms()[0];
    EXPECT_EQ(room->roomId, "r5");
    EXPECT_EQ(room->members.size(), 3u) << "computer members from state 230 on";

    client.sendRequest(text, false, nullptr, {}, {});
    // A null room means the user is in none. The room held is dropped even though this request has
    // no callback, so updating the rooms does not depend on someone listening.
    fixture.answerLast(R"("result":{"room":null})");
    EXPECT_TRUE(client.getRooms().empty());
    (void)mine;
}

// The requests here run one after another on one client, and code keeps the last value a callback
// gave.
TEST(JsonRpcAnswer, StatusChatAndSuccessRows)
{
    KuvSocketClient fixture;
    auto& client = fixture.client();
    int code = 0;
    const auto keep = [&code](int result) { code = result; };
    client.modifyUserOnlineStatus(3, keep);
    // The status goes out as a quoted "3" but comes back as the number 3, so the two directions
    // have different types.
    EXPECT_NE(fixture.socket().sent.back().find("\"onlineStatus\": \"3\""), std::string::npos);
    fixture.answerLast(R"("result":{"onlineStatus":3})");
    EXPECT_EQ(client.getUser()->onlineStatus, 3);
    EXPECT_EQ(code, 1);

    std::vector<std::string> found;
    // The request names users by ids such as u-1001, while the callback gets user records, read
    // here by their kuid. u-unknown fits no record the client has, so it is left out of the list
    // and is no reason for a failure code.
    client.checkUserOnlineStatus({"u-1001", "u-unknown"}, [&](const auto& users, int result) {
        for (const auto& user : users) found.push_back(user->kuid);
        code = result;
    });
    // The ids are sent as an array spread over indented lines. The check includes that layout, so
    // a compact array would fail here.
    EXPECT_NE(fixture.socket().sent.back().find("\"userIds\": [\n  \"u-1001\",\n  \"u-unknown\"\n]"),
              std::string::npos);
    fixture.answerLast(R"("result":{"userOnlineStatus":{"u-1001":2,"u-unknown":1}})");
    // The user's own status falls from 3 to 2: asking about others also updates the local user
    // when it is among the ids.
    EXPECT_EQ(client.getUser()->onlineStatus, 2);
    EXPECT_EQ(found, std::vector<std::string>{"1001"});
    EXPECT_EQ(code, 1);

    // Only "isSuccess" with the value true gives 1. A false value and a missing member both give
    // -15021, so an empty result is not read as success.
    for (const auto& [answer, expected] :
         std::vector<std::pair<std::string, int>>{{R"("result":{"isSuccess":true})", 1},
                                                  {R"("result":{"isSuccess":false})", -15021},
                                                  {R"("result":{})", -15021}}) {
        client.ready(keep);
        fixture.answerLast(answer);
        EXPECT_EQ(code, expected) << answer;
    }
    client.selectBan({}, keep);
    // code still holds -15021 from the last row, so the 1 shows that the callback did run. A
    // refusal inside a ban answer is not passed on to the caller.
    fixture.answerLast(R"("result":{"isSuccess":false})");
    EXPECT_EQ(code, 1) << "a ban answer has no success test";

    client.postChatToTeam("hi \"all\"", "42", keep);
    // The team number gets the prefix Team:: to form the receiver. Reading "params" here also
    // requires that the quotes in the message were escaped, or the text would not parse.
    EXPECT_EQ(fixture.lastSent()["params"]["to"], "Team::42");
    fixture.answerLast(R"("result":{"id":"c1","text":"hi","sendDate":1700000000})");
    // The answer to the user's own message fires the chat event, with the text from the answer
    // ("hi") and not the text that was sent. It is the only event so far, so none of the requests
    // above fired one.
    ASSERT_EQ(fixture.events.size(), 1u);
    EXPECT_EQ(fixture.events[0], (KuvFiredEvent{KUV_EVENT_RECEIVE_CHAT, "hi"}));
    EXPECT_EQ(code, 1);
}

// The keep-alive goes through three states: 1 while the idle time is counted, 2 once it has run
// out, and 0 after HELLO was sent. The clock and the sending are separate steps.
TEST(KuvSocket, KeepAliveSendsHelloAfterThirtySeconds)
{
    KuvSocketClient fixture;
    auto& client = fixture.client();
    // A poll that finds nothing starts the wait; that is what moves the state to 1 before any time
    // is counted.
    EXPECT_EQ(client.processSocketMessage(), 0);
    EXPECT_EQ(client.helloState(), 1);
    // While idle each update polls the connection once.
    client.update(29.0f);
    EXPECT_EQ(client.helloState(), 1);
    // 29.0 + 1.5 = 30.5 seconds, past the limit of thirty, so the state becomes 2. Nothing has
    // been sent yet: the next poll does that.
    client.update(1.5f);
    EXPECT_EQ(client.helloState(), 2);
    EXPECT_TRUE(fixture.socket().sent.empty());
    client.processSocketMessage();
    EXPECT_EQ(client.helloState(), 0);
    ASSERT_EQ(fixture.socket().sent.size(), 1u);
    EXPECT_EQ(fixture.lastSent()["method"], "HELLO");
    ASSERT_EQ(client.pendingRequests().size(), 1u);
    // HELLO waits like other requests but has no callback; its answer only takes it off the list.
    EXPECT_FALSE(client.pendingRequests()[0]->onDone_ || client.pendingRequests()[0]->onResult_);
    fixture.answerLast(R"("result":{})");
    EXPECT_TRUE(client.pendingRequests().empty());

    // Forty seconds are more than enough to send, and the four polls give the state room to move
    // on, yet it stays at 1.
    fixture.socket().connected = false;
    client.update(40.0f);
    for (int i = 0; i < 4; ++i) client.processSocketMessage();
    EXPECT_EQ(client.helloState(), 1) << "no keep-alive while not connected";
}

// A text that cannot be used costs one call and returns 1 like a good one, so a bad message
// neither stops the ones behind it nor looks like a connection error.
TEST(KuvSocket, BadTextsAreDroppedOnePerCall)
{
    KuvSocketClient fixture;
    auto& client = fixture.client();
    fixture.addRoom("r1", {"1001"});
    // This request waits under the text "7" for the entry below whose id is the number 7.
    client.sendRequest(buildRequestText("M", {}, "7"), false, nullptr, {}, {});
    // The texts fail at different depths: no JSON, JSON that is no object, an unknown method,
    // parameters missing or of the wrong type, 300 nested arrays, and a text of more than 16 MiB.
    // The entry with id 7 is the exception, as it completes the waiting request.
    const std::vector<std::string> texts = {"not json",
                                            "",
                                            "[1,2]",
                                            R"({"method":"ON_UNKNOWN","params":{}})",
                                            R"({"method":"ON_READY","params":{}})",
                                            R"({"method":"ON_ENTER_USER","params":[1]})",
                                            R"({"method":"ON_LEAVE_USER","params":{"roomId":5}})",
                                            std::string(300, '[') + std::string(300, ']'),
                                            R"({"id":7,"result":[]})",
                                            "{\"id\":\"x\",\"pad\":\"" + std::string(16u << 20, 'a') + "\"}"};
    for (const std::string& text : texts) fixture.socket().push(text);
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(client.processSocketMessage(), 1) << i;
    EXPECT_EQ(client.processSocketMessage(), 0);
    // The enter and leave notices with wrong parameters changed nothing: the room keeps its one
    // member.
    EXPECT_EQ(client.getRooms()[0]->members.size(), 1u);
    EXPECT_TRUE(client.pendingRequests().empty()) << "a numeric id reads as its decimal text";
    // A negative result of the receive comes back unchanged, which keeps it apart from the counts
    // 0 and 1. Once the socket is closed, both the step and the status give -15009.
    fixture.socket().receiveResult = -20010;
    EXPECT_EQ(client.processSocketMessage(), -20010);
    client.closeSocket();
    EXPECT_EQ(client.processSocketMessage(), -15009);
    EXPECT_EQ(client.socketStatus(), -15009);
}

// A frame takes the queued messages one after the other while its budget
// lasts, and at least one; the debug log gets each message's size, never its
// text.
TEST(KuvSocket, FrameTakesQueuedMessagesAndLogsOnlyTheirSize)
{
    KuvSocketClient fixture;
    auto& client = fixture.client();
    ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    CapturingSink log;
    // The words "private words" are a marker to look for in the log afterwards.
    const std::string notice = R"({"method":"ON_UNKNOWN","params":{"text":"private words"}})";
    for (int i = 0; i < 5; ++i) fixture.socket().push(notice);
    // An hour is a budget that will not run out here, so the queue decides: five messages are
    // taken, then none.
    EXPECT_EQ(client.processSocketMessages(std::chrono::hours(1)), 5);
    EXPECT_EQ(client.processSocketMessages(std::chrono::hours(1)), 0);
    for (int i = 0; i < 3; ++i) fixture.socket().push(notice);
    // One of three messages is taken although no time is left, so a slow frame still makes
    // progress. The other two stay queued for the next call.
    EXPECT_EQ(client.processSocketMessages(std::chrono::seconds(0)), 1) << "a spent budget still takes one";
    EXPECT_EQ(client.processSocketMessages(std::chrono::hours(1)), 2);

    fixture.socket().push("{\"id\":\"x\",\"pad\":\"" + std::string(1u << 20, 'a') + "\"}");
    EXPECT_EQ(client.processSocketMessages(), 1);
    EXPECT_FALSE(log.contains("private words"));
    EXPECT_FALSE(log.contains("aaaa"));
    EXPECT_TRUE(log.contains("recv websocket: " + std::to_string(notice.size()) + " bytes"));
    // No line grows with the message, even for the text of more than 1 MiB above; a cut-off copy
    // of it would already show in the two searches before.
    for (const std::string& text : log.texts()) EXPECT_LT(text.size(), 200u);

    fixture.socket().push(notice);
    // A message is queued, but the failing receive decides: the caller gets the code and not a
    // count, so a negative return must be checked before it is used as a number of messages.
    fixture.socket().receiveResult = -20010;
    EXPECT_EQ(client.processSocketMessages(std::chrono::hours(1)), -20010);
}

} // namespace
} // namespace dravel::test
