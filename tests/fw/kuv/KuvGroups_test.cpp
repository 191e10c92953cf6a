// The group and matching-id requests over a fake connection: what each
// sends, which record it files, and what its caller and the client keep of
// the answer.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeSocketController.h"
#include "dravel/fw/json/NlohmannJsonHelper.h"
#include "dravel/fw/kuv/KuvGroupRecords.h"

namespace dravel::test {
namespace {

using fw::json::NlohmannJsonHelper;
using fw::kuv::KuvGroupDetail;
using fw::kuv::KuvManagerImpl;

// The parser throws on malformed text, so a mistyped input makes the test fail instead of passing
// as empty JSON.
NlohmannJsonHelper jsonOf(const char* text)
{
    return NlohmannJsonHelper(nlohmann::json::parse(text));
}

// The parameter line of a sent request, up to its closing "  },".
std::string paramsLine(const std::string& text)
{
    // The text is compared as sent, spacing and member order included, which parsed JSON would
    // hide. The end is searched together with the "id" line because a nested object such as
    // groupInfo has closing braces of its own.
    const std::string open = "\"params\": {\n";
    const std::size_t start = text.find(open) + open.size();
    return text.substr(start, text.find("  },\n  \"id\"") - start);
}

// The record type the pending request was filed with.
char recordKind(const fw::kuv::JsonRpcRequestBase& request)
{
    using fw::kuv::JsonRpcRequest;
    // Each record type is a separate instance of the request template, so a cast to the exact
    // instance identifies it. The '?' at the end matches no case, so an unexpected type fails the
    // comparison.
    if (dynamic_cast<const JsonRpcRequest<fw::kuv::KuvUser>*>(&request) != nullptr) return 'U';
    if (dynamic_cast<const JsonRpcRequest<fw::kuv::KuvRoom>*>(&request) != nullptr) return 'R';
    if (dynamic_cast<const JsonRpcRequest<KuvGroupDetail>*>(&request) != nullptr) return 'D';
    if (dynamic_cast<const JsonRpcRequest<fw::kuv::KuvGroupUser>*>(&request) != nullptr) return 'G';
    return '?';
}

// Nothing is answered in this test, so each request stays pending and its stored fields can be
// compared with the text that went out.
TEST(KuvGroups, RequestsByTheParameterRules)
{
    KuvSocketClient fixture;
    KuvManagerImpl& client = fixture.client();
    // The hash of the application id is the base of the matching ids below: reset sends it alone,
    // and the suffix "eu" gives the hash followed by _eu.
    const std::string appHash = KuvManagerImpl::md5Hex(fixture.host().appId);
    // The limit stays at its default here, and the request then has no "limit" member at all. The
    // empty groupInfo object is left out in the same way.
    fw::kuv::CreateGroupParams unlimited;
    unlimited.isAutoDisband = true;
    unlimited.groupInfo = jsonOf("{}");
    // The counterpart with a limit and a filled object. The groupUserInfo is an array, and since
    // only objects are sent it must not show up in the parameters.
    fw::kuv::CreateGroupParams limited;
    limited.limit = 4;
    limited.groupInfo = jsonOf(R"({"a":1})");
    limited.groupUserInfo = jsonOf("[1]");
    struct Case {
        const char* name;
        std::function<void()> call;
        const char* method;
        // A std::string and not a plain pointer, because some expected texts are built at run time
        // from the hash.
        std::string params;
        char record;
        // Tells which of the two handlers the request must carry: onResult_ if true, onDone_ if
        // false.
        bool resultCallback;
    };
    // An id made only of digits goes out as a bare number, 12345, and other text as a quoted
    // string. Leaving a group uses the same method as removing a member, with the own id u-1001.
    // The callbacks passed in are empty, yet each request must still carry a handler of the
    // client's own.
    const std::vector<Case> cases = {
        {"createGroup, no limit, empty object", [&] { client.createGroup(unlimited, {}); }, "CREATE_GROUP",
         "\"isAutoDisband\": true,\"canInviteAnyMember\": false", 'U', true},
        {"createGroup, limit, object, array", [&] { client.createGroup(limited, {}); }, "CREATE_GROUP",
         "\"limit\": 4,\"isAutoDisband\": false,\"canInviteAnyMember\": false,\"groupInfo\": {\n  \"a\": 1\n}", 'U',
         true},
        {"inviteGroup digits", [&] { client.inviteGroup("12345", {}); }, "INVITE_GROUP", "\"userId\": 12345", 'U',
         false},
        {"inviteGroup text", [&] { client.inviteGroup("ab12", {}); }, "INVITE_GROUP", "\"userId\": \"ab12\"", 'U',
         false},
        // A quote stays inside its string instead of adding members.
        {"inviteGroup quote", [&] { client.inviteGroup("a\",\"x\": \"1", {}); }, "INVITE_GROUP",
         "\"userId\": \"a\\\",\\\"x\\\": \\\"1\"", 'U', false},
        {"bandGroup", [&] { client.bandGroup("g-1", jsonOf(R"({"seat":2})"), {}); }, "BAND_GROUP",
         "\"groupId\": \"g-1\",\"groupUserInfo\": {\n  \"seat\": 2\n}", 'U', true},
        {"bandGroup empty info", [&] { client.bandGroup("g-1", NlohmannJsonHelper(), {}); }, "BAND_GROUP",
         "\"groupId\": \"g-1\"", 'U', true},
        {"rebandGroup", [&] { client.rebandGroup({}); }, "REBAND_GROUP", "", 'U', false},
        {"disbandGroupMember", [&] { client.disbandGroupMember("u-7", {}); }, "DISBAND_GROUP_MEMBER",
         "\"userId\": \"u-7\"", 'U', false},
        {"leaveGroup", [&] { client.leaveGroup({}); }, "DISBAND_GROUP_MEMBER", "\"userId\": \"u-1001\"", 'U', false},
        {"disbandGroup", [&] { client.disbandGroup({}); }, "DISBAND_GROUP", "", 'U', false},
        {"getGroupDetail", [&] { client.getGroupDetail({}); }, "GET_GROUP_DETAIL", "", 'U', true},
        {"changeLeader", [&] { client.changeLeader("u-8", {}); }, "CHANGE_LEADER", "\"userId\": \"u-8\"", 'U', false},
        {"modifyGroupInfo", [&] { client.modifyGroupInfo(jsonOf(R"({"k":"v"})"), {}); }, "MODIFY_GROUP_INFO",
         "\"groupInfo\": {\n  \"k\": \"v\"\n}", 'D', false},
        {"modifyGroupUser empty object", [&] { client.modifyGroupUser(jsonOf("{}"), {}); }, "MODIFY_GROUP_USER", "",
         'G', false},
        {"getEnterRoom", [&] { client.getEnterRoom({}); }, "GET_ENTER_ROOM", "", 'R', false},
        {"changeMatchingId", [&] { client.changeMatchingId("m-1", {}); }, "CHANGE_MATCHING_ID",
         "\"newMatchingId\": \"m-1\"", 'U', false},
        {"changeMatchingIdSuffix", [&] { client.changeMatchingIdSuffix("eu", {}); }, "CHANGE_MATCHING_ID",
         "\"newMatchingId\": \"" + appHash + "_eu\"", 'U', false},
        {"resetMatchingId", [&] { client.resetMatchingId({}); }, "CHANGE_MATCHING_ID",
         "\"newMatchingId\": \"" + appHash + "\"", 'U', false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        c.call();
        // Each call adds one pending request and none is answered, so after case i there are i +
        // 1. This has to hold before back() is used.
        ASSERT_EQ(client.pendingRequests().size(), i + 1);
        const auto& pending = *client.pendingRequests().back();
        const std::string& sent = fixture.socket().sent.back();
        EXPECT_EQ(pending.method_, c.method);
        // The id in the record must equal the one sent, since an answer carries nothing else to
        // find its request by.
        EXPECT_EQ(pending.id_, fixture.lastSent()["id"]);
        // Request ids are MD5 digests written as hex, 16 bytes giving 32 characters.
        EXPECT_EQ(pending.id_.size(), 32u);
        EXPECT_EQ(paramsLine(sent), c.params);
        EXPECT_EQ(recordKind(pending), c.record);
        EXPECT_FALSE(pending.reloadRooms_);
        EXPECT_EQ(bool(pending.onResult_), c.resultCallback);
        // Together with the line above, this demands that exactly one of the two handlers is set.
        EXPECT_NE(bool(pending.onDone_), c.resultCallback);
    }
    client.terminate();
    EXPECT_TRUE(client.pendingRequests().empty()) << "terminate drops what waits, calling nothing";
}

TEST(KuvGroups, TextIdsStayInsideTheirString)
{
    KuvSocketClient fixture;
    // Unescaped, the first quote would end the string and the rest would add a groupId member. The
    // final backslash would swallow the closing quote.
    const std::string forged = "a\", \"groupId\": \"g-9\\";
    fixture.client().changeLeader(forged, {});
    // Parsing the sent text again shows what a receiver sees: one member whose value is the input,
    // character for character.
    const nlohmann::json params = fixture.lastSent()["params"];
    EXPECT_EQ(params.size(), 1u);
    EXPECT_EQ(params["userId"], forged);

    // With an empty uuid the member is still sent, as an empty string, and not left out.
    fixture.client().getUser()->uuid.clear();
    fixture.client().leaveGroup({});
    EXPECT_EQ(paramsLine(fixture.socket().sent.back()), "\"userId\": \"\"") << "nobody signed in";
}

TEST(KuvGroups, CreateGroupFailureKeepsCurrent)
{
    KuvSocketClient fixture;
    KuvManagerImpl& client = fixture.client();
    // A group put in place beforehand makes a kept group distinguishable from no group at all.
    const auto held = std::make_shared<KuvGroupDetail>();
    held->groupId = "held";
    client.setCurrentGroup(held);
    std::shared_ptr<KuvGroupDetail> heard;
    int code = 0;
    // Stores what the latest answer delivered, so each check below must follow the answer it is
    // about.
    const auto keep = [&](const std::shared_ptr<KuvGroupDetail>& group, int result) {
        heard = group;
        code = result;
    };

    client.createGroup({}, keep);
    // The server's own error code does not reach the caller: -32000 arrives as -15006.
    fixture.answerLast(R"("error":{"code":-32000})");
    EXPECT_EQ(code, -15006);
    EXPECT_EQ(heard, held) << "a failure hands over the group the client held";
    EXPECT_EQ(client.currentGroup(), held);

    client.createGroup({}, keep);
    // The first member carries the uuid of the signed-in user and the leader mark, the second
    // neither, so the checks can tell own user, leader and plain member apart.
    fixture.answerLast(R"("result":{"groupDetail":{"groupId":"g1","groupInfo":{"n":1},"members":[
        {"userProfile":{"uuid":"u-1001","kuid":"1001"},"isLeader":true,"groupUserStatus":2},
        {"userProfile":{"uuid":"u-7","kuid":"7"},"groupUserInfo":{"s":1}}]}})");
    // These requests report success as 1, unlike the friend operations, which report 0.
    EXPECT_EQ(code, 1);
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard, client.currentGroup());
    EXPECT_EQ(heard->groupId, "g1");
    ASSERT_EQ(heard->members.size(), 2u);
    // The leader is the member object itself, not a copy, so a change to one shows in the other.
    EXPECT_EQ(heard->leader, heard->members[0]);
    EXPECT_EQ(heard->members[0]->user, client.getUser()) << "the own user is one record";
    EXPECT_EQ(heard->members[0]->groupUserStatus, 2);
    EXPECT_EQ((*heard->members[1]->groupUserInfo)["s"], 1);

    // Without "groupDetail", or with one of the wrong kind, success still
    // replaces the group with an empty one.
    for (const char* answer : {R"("result":{})", R"("result":{"groupDetail":"g2"})"}) {
        SCOPED_TRACE(answer);
        // The comparison is by address, so each answer must produce a new object. In the second
        // round the old group is already an empty one, and it still has to be replaced.
        const auto before = client.currentGroup();
        client.createGroup({}, keep);
        fixture.answerLast(answer);
        ASSERT_TRUE(heard);
        EXPECT_NE(heard, before);
        EXPECT_TRUE(heard->groupId.empty() && heard->members.empty() && !heard->leader && !heard->groupInfo);
        EXPECT_EQ(client.currentGroup(), heard);
    }
}

TEST(KuvGroups, BandAndDetailHandEmptyOnFailure)
{
    KuvSocketClient fixture;
    KuvManagerImpl& client = fixture.client();
    const auto held = std::make_shared<KuvGroupDetail>();
    client.setCurrentGroup(held);
    std::shared_ptr<KuvGroupDetail> heard;
    int code = 0;
    const auto keep = [&](const std::shared_ptr<KuvGroupDetail>& group, int result) {
        heard = group;
        code = result;
    };
    // Both calls get the same failing answer and must react alike, unlike createGroup, which hands
    // over the held group.
    for (const bool band : {true, false}) {
        SCOPED_TRACE(band ? "bandGroup" : "getGroupDetail");
        // Filled in before each call so that a null afterwards proves the callback ran with null.
        // Left empty, the check would also pass if nothing had been called.
        heard = held;
        band ? client.bandGroup("g", {}, keep) : client.getGroupDetail(keep);
        // A null result counts as a failure, while an empty object counts as a success.
        fixture.answerLast(R"("result":null)");
        EXPECT_EQ(code, -15006);
        EXPECT_FALSE(heard);
        EXPECT_EQ(client.currentGroup(), held);
    }

    client.bandGroup("g", {}, keep);
    // The answer to bandGroup holds the group inside a "groupDetail" member, as with createGroup.
    fixture.answerLast(R"("result":{"groupDetail":{"groupId":"b1"}})");
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->groupId, "b1");
    EXPECT_EQ(client.currentGroup(), heard);
    // The detail is the whole result, not a member of it.
    client.getGroupDetail(keep);
    // Both levels carry a groupId, so the value found shows which level was read: d1 is right,
    // "no" would mean the inner object.
    fixture.answerLast(R"("result":{"groupId":"d1","groupDetail":{"groupId":"no"}})");
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->groupId, "d1");
    EXPECT_EQ(client.currentGroup(), heard);
}

TEST(KuvGroups, ChangeMatchingIdOnSuccessOnly)
{
    KuvSocketClient fixture;
    KuvManagerImpl& client = fixture.client();
    // Kept to show at the end that a reset leads back to exactly this id.
    const std::string initial = client.getMatchingId();
    ASSERT_TRUE(client.isDefaultMatchingId());
    std::vector<int> codes;
    const auto keep = [&codes](int code) { codes.push_back(code); };

    std::string wanted = "m-1";
    client.changeMatchingId(wanted, keep);
    wanted = "changed by the caller";
    // The new id must not be taken over when the request is sent. After an error the client still
    // reports the old one.
    fixture.answerLast(R"("error":{"code":5})");
    EXPECT_EQ(client.getMatchingId(), initial);
    client.changeMatchingId("m-1", keep);
    fixture.answerLast(R"("result":{})");
    EXPECT_EQ(client.getMatchingId(), "m-1");
    EXPECT_FALSE(client.isDefaultMatchingId());

    // Two changes are now waiting at the same time, so the client cannot keep the wanted id in one
    // shared place.
    client.changeMatchingIdSuffix("eu", keep);
    std::string copy = "kept";
    client.changeMatchingId(copy, keep);
    copy = "changed";
    // Answers in reverse order of the requests.
    const nlohmann::json second = fixture.lastSent();
    // The last message belongs to the request for "kept", so the one before it is the suffix
    // request.
    const std::string firstId = nlohmann::json::parse(fixture.socket().sent[fixture.socket().sent.size() - 2])["id"];
    // The answer is built by hand because it has to name a chosen request. It waits in the fake
    // socket until processSocketMessage reads it.
    fixture.socket().push(R"({"id":")" + second["id"].get<std::string>() + R"(","result":{}})");
    client.processSocketMessage();
    EXPECT_EQ(client.getMatchingId(), "kept") << "each request keeps its own copy";
    fixture.socket().push(R"({"id":")" + firstId + R"(","result":{}})");
    client.processSocketMessage();
    // The suffix request was sent first but answered last, and its id now holds: the order of the
    // answers decides, not that of the requests.
    EXPECT_EQ(client.getMatchingId(), KuvManagerImpl::md5Hex(fixture.host().appId) + "_eu");

    client.resetMatchingId(keep);
    fixture.answerLast(R"("result":{})");
    EXPECT_EQ(client.getMatchingId(), initial);
    EXPECT_TRUE(client.isDefaultMatchingId());
    // One entry per answer: the refused change, then m-1, "kept", the suffix and the reset, each
    // reported once.
    EXPECT_EQ(codes, (std::vector<int>{-15006, 1, 1, 1, 1}));

    // Without a callback the answer still counts.
    client.changeMatchingId("quiet", {});
    // The client's own step on the answer must run whether or not the caller passed a callback.
    fixture.answerLast(R"("result":{})");
    EXPECT_EQ(client.getMatchingId(), "quiet");
}

TEST(KuvGroups, EnterRoomAnswersTheRoomAfterTheReceiveStep)
{
    KuvSocketClient fixture;
    KuvManagerImpl& client = fixture.client();
    std::shared_ptr<fw::kuv::KuvRoom> heard;
    int code = 0;
    const auto keep = [&](const std::shared_ptr<fw::kuv::KuvRoom>& room, int result) {
        heard = room;
        code = result;
    };
    client.getEnterRoom(keep);
    // The room lists the user's own kuid, 1001, as a member, and the client then reports it as the
    // user's room. The callback must run after that step, or the two objects compared below would
    // differ.
    fixture.answerLast(R"("result":{"room":{"id":"r5","serverenvex":"devqa","members":[{"kuid":"1001"}]}})");
    EXPECT_EQ(code, 1);
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->roomId, "r5");
    EXPECT_EQ(heard, client.getMyRoom());

    // A failed answer still reports the room the user is in.
    client.getEnterRoom(keep);
    // The callback gets the error code together with the room from the earlier answer, so a room
    // that is not null does not mean success.
    fixture.answerLast(R"("error":{"code":1})");
    EXPECT_EQ(code, -15006);
    EXPECT_EQ(heard, client.getMyRoom());
    ASSERT_TRUE(heard);

    client.getEnterRoom(keep);
    // The reverse case: the code says success, but the room is null and the client's room list is
    // empty. Callers have to check both values.
    fixture.answerLast(R"("result":{})");
    EXPECT_EQ(code, 1);
    EXPECT_FALSE(heard) << "no room object: the user's room is gone";
    EXPECT_TRUE(client.getRooms().empty());
}

} // namespace
} // namespace dravel::test
