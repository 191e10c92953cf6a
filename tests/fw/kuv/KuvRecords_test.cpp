// The records: kind accessors, picture listeners, the pick readers, the
// pickable set's JSON, the request parameters and the two dumps.
#include <type_traits>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CapturingSink.h"
#include "KuvTestClient.h"
#include "ScopedTimeZone.h"
#include "fw/kuv/JsonRpcRequest.h"
#include "fw/kuv/KuvPickReaders.h"

namespace dravel::test {
namespace {

using fw::kuv::KuvPropertyMap;
using fw::kuv::KuvRoom;
using fw::kuv::KuvUser;
using nlohmann::json;

// Each accessor returns the object itself when the kind matches and null otherwise, so callers can
// test the kind and convert in one step. asReserved is null for both kinds here.
TEST(KuvRecords, KindAccessors)
{
    KuvUser user;
    KuvRoom room;
    fw::kuv::KuvObject& asUser = user;
    fw::kuv::KuvObject& asRoom = room;
    EXPECT_EQ(asUser.asUser(), &user);
    EXPECT_EQ(asUser.asRoom(), nullptr);
    EXPECT_EQ(asRoom.asUser(), nullptr);
    EXPECT_EQ(asRoom.asRoom(), &room);
    EXPECT_EQ(asUser.asReserved(), nullptr);
    EXPECT_EQ(asRoom.asReserved(), nullptr);
}

// Readers fill fresh records field by field, so every default matters: a
// missing image or friend record would be dereferenced, an unset time read
// as 1970.
TEST(KuvRecords, FreshUserHasImageAndFriendData)
{
    // A zone with a bias, so an unset time that forgot it shows.
    const ScopedTimeZone zone("JST-9");
    const std::int32_t bias = fw::time::Time::getTimeZoneBias();
    // In a TZ string the sign counts westwards, so JST-9 is nine hours ahead of UTC and the bias
    // is -9 × 60 = -540 minutes.
    ASSERT_EQ(bias, -540);
    // An unset time still carries the local bias while its epoch is the invalid mark and the
    // checked date parts are zero. Comparing the epoch alone would miss a time built without its
    // zone.
    const auto unsetWithBias = [bias](const fw::time::Time& time) {
        return time.epoch == fw::time::Time::kInvalidEpoch && time.zone == bias && time.year == 0 &&
               time.milliseconds == 0;
    };

    const std::shared_ptr<KuvUser> user = fw::kuv::makeUser();
    const std::shared_ptr<KuvUser> other = fw::kuv::makeUser();
    ASSERT_TRUE(user->image && user->friendData);
    // If two users shared an image record, a picture stored for one would show up on the other.
    EXPECT_NE(user->image, other->image) << "each user owns its own image";
    EXPECT_NE(user->friendData, other->friendData);
    EXPECT_TRUE(user->image->url.empty() && user->image->data.empty());
    EXPECT_EQ(user->status, 100);
    EXPECT_EQ(user->onlineStatus, -1);
    EXPECT_EQ(user->roomTeamId, -1);
    EXPECT_FALSE(user->isCpu || user->isApprovedSendTeamRequest || user->pick);
    EXPECT_TRUE(unsetWithBias(user->teamRequestDate));
    EXPECT_TRUE(unsetWithBias(user->friendData->sendFriendRequestLimitDate));
    EXPECT_TRUE(unsetWithBias(user->friendData->receiveFriendRequestLimitDate));
    EXPECT_FALSE(user->friendData->isApprovedSendFriendRequest || user->friendData->isNewReceiveFriendRequest);

    const std::shared_ptr<KuvRoom> room = fw::kuv::makeRoom();
    EXPECT_EQ(room->state, 100);
    EXPECT_EQ(room->serverPort, 0);
    EXPECT_EQ(room->establishMember, 0);
    EXPECT_TRUE(room->members.empty() && room->serverPorts.empty());
    EXPECT_TRUE(unsetWithBias(room->readyCountDownTimerEndAt));

    const auto chat = fw::kuv::makeChatLog();
    EXPECT_EQ(chat->kind, 0);
    EXPECT_FALSE(chat->user);
    EXPECT_TRUE(unsetWithBias(chat->date));
    const auto phase = fw::kuv::makeNextPhase();
    EXPECT_TRUE(unsetWithBias(phase->timerStartAt) && unsetWithBias(phase->timerNow) &&
                unsetWithBias(phase->timerEndAt));
    const auto team = fw::kuv::makeTeam();
    EXPECT_TRUE(team->id.empty() && team->kuid.empty() && team->uuid.empty());
    EXPECT_TRUE(unsetWithBias(team->createdAt) && unsetWithBias(team->updatedAt));
    static_assert(!std::is_polymorphic_v<fw::kuv::KuvTeam>, "a team is no KuvObject");
    EXPECT_FALSE(std::make_shared<fw::kuv::KuvGroupDetail>()->inviteFrom);
}

TEST(KuvRecords, ImageListenersWaitForBytes)
{
    KuvUser user;
    int calls = 0;
    // The listener has to be handed the user's current image record, so the pointer is compared on
    // every call.
    user.imageListeners.push_back([&](const std::shared_ptr<KuvUser::Image>& image) {
        ++calls;
        EXPECT_EQ(image, user.image);
    });
    // Without bytes the call does nothing and keeps the listener. With bytes it runs the listener
    // and empties the list, which is why the two calls below raise the count only to 1.
    user.notifyImageListeners();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(user.imageListeners.size(), 1u) << "kept for later";
    user.image->data = {1, 2};
    user.notifyImageListeners();
    user.notifyImageListeners();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(user.imageListeners.empty());
}

TEST(KuvRecords, PropertyMapKinds)
{
    struct Case {
        const char* text;
        KuvPropertyMap expected;
    };
    for (const Case& c : {
             // Integers and strings become a list of one, arrays keep their integers and strings,
             // and a nested object such as "c" is left out along with its key.
             Case{R"({"a":[1,"x"],"b":7,"c":{"d":1}})", {{"a", {"1", "x"}}, {"b", {"7"}}}},
             Case{R"({"n":-3,"s":"t","e":[]})", {{"e", {}}, {"n", {"-3"}}, {"s", {"t"}}}},
             // Kinds the service never sends are skipped, never fatal.
             Case{R"({"f":1.5,"b":true,"z":null,"m":[true,2,[3],null,"y"]})", {{"m", {"2", "y"}}}},
             Case{R"([1,2])", {}},
             Case{R"("text")", {}},
         }) {
        SCOPED_TRACE(c.text);
        KuvPropertyMap map;
        fw::kuv::readPropertyMap(json::parse(c.text), map);
        EXPECT_EQ(map, c.expected);
    }
}

TEST(KuvRecords, PickReadersFindRoomUsers)
{
    const ScopedEngineConfig config("");
    KuvTestHost host;
    fw::kuv::KuvManagerImpl client(host);
    // The readers look users up by kuid through the client. With no rooms added, the signed-in
    // user is the one who can be found.
    client.getUser()->kuid = "1001";

    fw::kuv::KuvPickEntry entry;
    // Without a userId the entry has a null user, but its properties are still read.
    fw::kuv::readPickEntry(json::parse(R"({"slot":["a"]})"), entry, client);
    EXPECT_EQ(entry.user, nullptr);
    EXPECT_EQ(entry.properties, (KuvPropertyMap{{"slot", {"a"}}}));

    fw::kuv::KuvCurrentPick pick;
    fw::kuv::readCurrentPick(json::parse(R"({
        "picks": [{"userId": {"kuid": "1001"}, "userStatus": {"isReady": true, "isConnect": 1, "teamId": 2},
                   "ban": {"x": [4]}, "slot": "s"},
                  {"userId": {"kuid": "nobody"}}],
        "timer_start_at": 1700000000123, "timer_now": null, "timer_end_at": "soon",
        "currentPhase": "pick", "currentOrder": [3, "x", 1],
        "currentOrderUser": [{"kuid": "1001"}, {"kuid": 5}, 7]})"),
                             pick, client);
    ASSERT_EQ(pick.picks.size(), 2u);
    EXPECT_EQ(pick.picks[0].user, client.getUser());
    EXPECT_TRUE(pick.picks[0].isReady);
    EXPECT_FALSE(pick.picks[0].isConnect) << "a number is no boolean";
    EXPECT_EQ(pick.picks[0].teamId, 2);
    EXPECT_EQ(pick.picks[0].ban, (KuvPropertyMap{{"x", {"4"}}}));
    // userId, userStatus and ban go to fields of their own and must not turn up again among the
    // properties, so only "slot" is left.
    EXPECT_EQ(pick.picks[0].properties, (KuvPropertyMap{{"slot", {"s"}}}));
    EXPECT_EQ(pick.picks[1].user, nullptr);
    EXPECT_EQ(pick.timerStartAt.epoch, 1700000000123);
    // The epoch is in milliseconds, and its last three digits, 123, are also stored as the
    // milliseconds part.
    EXPECT_EQ(pick.timerStartAt.milliseconds, 123);
    // A null and a string both leave the time unset, so a bad timer value does not pass for a real
    // moment.
    EXPECT_FALSE(pick.timerNow.isValid());
    EXPECT_FALSE(pick.timerEndAt.isValid());
    EXPECT_EQ(pick.currentPhase, "pick");
    // The non-number is dropped and the rest close up, so [3, "x", 1] gives {3, 1}. The user list
    // below keeps its gaps, so the two lists cannot be paired by index once something was skipped.
    EXPECT_EQ(pick.currentOrder, (std::vector<std::int32_t>{3, 1}));
    ASSERT_EQ(pick.currentOrderUsers.size(), 3u) << "unknown users keep their place";
    EXPECT_EQ(pick.currentOrderUsers[0], client.getUser());
    EXPECT_EQ(pick.currentOrderUsers[1], nullptr);
    EXPECT_EQ(pick.currentOrderUsers[2], nullptr);

    fw::kuv::KuvCurrentPick odd;
    // Lists of the wrong kind, here an object and a number, are read as empty.
    fw::kuv::readCurrentPick(json::parse(R"({"picks": {"a": 1}, "currentOrder": 5})"), odd, client);
    EXPECT_TRUE(odd.picks.empty());
    EXPECT_TRUE(odd.currentOrder.empty());
}

TEST(KuvRecords, PickableSetJson)
{
    fw::kuv::KuvPickableSet set;
    // "b" is added before "a", yet the expected text has "a" first: the keys come out sorted,
    // which keeps the JSON the same whatever the order of insertion. "b" has no parent pick, so
    // that key is left out for it.
    set.entries["b"].pickable = {"1", "2"};
    fw::kuv::KuvPickable& parented = set.entries["a"];
    parented.pickable = {"x"};
    parented.parentPick.parent = "p";
    parented.parentPick.pickable = {{"k", {"v"}}};
    EXPECT_EQ(
        fw::kuv::pickableSetJson(set).dump(),
        R"({"a":{"parentPick":{"parent":"p","pickable":{"k":["v"]}},"pickable":["x"]},"b":{"pickable":["1","2"]}})");
    // The text above has neither teamId nor targetNpcUniqueId. Both appear at the top level once
    // the set is marked as an NPC's and they are filled in.
    set.isNpc = true;
    set.teamId = 3;
    set.targetNpcUniqueId = "npc";
    const json npc = fw::kuv::pickableSetJson(set);
    EXPECT_EQ(npc["teamId"], 3);
    EXPECT_EQ(npc["targetNpcUniqueId"], "npc");
}

TEST(KuvRecords, ParametersAndPendingRequest)
{
    // Kind 1 needs both the flag and text that reads as JSON. "abc" with the flag and "{}" without
    // it are each kind 0.
    EXPECT_EQ(fw::kuv::makeTextParam("k", "{}", true).kind, 1);
    EXPECT_EQ(fw::kuv::makeTextParam("k", "abc", true).kind, 0);
    EXPECT_EQ(fw::kuv::makeTextParam("k", "{}", false).kind, 0);
    EXPECT_EQ(fw::kuv::makeIntParam("n", -4).value, "-4");
    EXPECT_EQ(fw::kuv::makeBoolParam("b", false).value, "false");
    const json value = json::parse(R"({"a":[1]})");
    // JSON parameters are sent as text indented by two spaces, so the exact line breaks are part
    // of the expected value.
    EXPECT_EQ(fw::kuv::makeJsonParam("j", &value).value, "{\n  \"a\": [\n    1\n  ]\n}");
    // A null pointer is accepted and gives an empty value.
    EXPECT_EQ(fw::kuv::makeJsonParam("j", nullptr).value, "");

    json params = {{"max", 1000}};
    fw::kuv::JsonRpcRequestBase request("GET_ALL_ROOM_LIST", "id1", &params, true, nullptr);
    // Changed after the request was built. The request still has to hold 1000, so a caller may
    // reuse or destroy its own parameters.
    params["max"] = 1;
    ASSERT_NE(request.request_, nullptr);
    EXPECT_EQ((*request.request_)["max"], 1000) << "a copy of its own";
    EXPECT_TRUE(request.reloadRooms_);
    EXPECT_FALSE(request.onResult_);
    // Without parameters the request holds a null pointer and not an empty object, so code that
    // reads request_ has to check it first.
    EXPECT_EQ(fw::kuv::JsonRpcRequestBase("M", "i", nullptr, false, nullptr).request_, nullptr);
}

TEST(KuvRecords, DumpsLineByLine)
{
    CapturingSink log;
    // The dump logs at debug level, so the threshold has to be lowered or no line would reach the
    // sink.
    ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    auto member = std::make_shared<KuvUser>();
    member->uuid = "u1";
    member->kuid = "k1";
    member->name = "N";
    member->image->url = "https://i/p.png";
    // The keys are given as b, a and dumped as a, b, because the JSON object keeps its keys
    // sorted.
    member->pick = std::make_unique<json>(json::parse(R"({"b":1,"a":"x"})"));
    member->onlineStatus = 2;
    KuvRoom room;
    room.roomId = "r";
    room.info = "{}";
    room.owner.kuid = "k1";
    room.serverIPAddress = "10.0.0.1";
    room.serverPort = 7000;
    room.serverPorts = {7000, 7001};
    room.establishMember = 4;
    room.members = {member};
    room.dump();
    // Fields left unset still get their line: empty text ends after the equals sign, flags print
    // as 0 and unset dates as -1. Lines of a member are indented further than those of its room.
    const std::vector<std::string> expected = {
        "room id = r",
        "     info = {}",
        "     owner = k1",
        "     state = 100",
        "     hostname = 10.0.0.1",
        "     port = 7000",
        "     ports = 7000,7001",
        "     settingmembercount = 4",
        "     user contents_uuid = u1",
        "          kuv_uid = k1",
        "          purchaseId = ",
        "          name = N",
        "          info = ",
        "          url = https://i/p.png",
        "          pick = {\"a\":\"x\",\"b\":1}",
        "          onlineStatus = 2",
        "          isApprovedSendFriendRequest = 0",
        "          sendFriendRequestLimitDate = -1",
        "          isNewReceiveFriendRequest = 0",
        "          receiveFriendRequestLimitDate = -1",
        "          isApprovedSendTeamRequest = 0",
    };
    std::vector<std::string> lines;
    // Keeps the lines that start with "room" or with five spaces, in their logged order, so
    // unrelated log text cannot upset the comparison.
    for (const std::string& text : log.texts()) {
        if (text.rfind("room", 0) == 0 || text.rfind("     ", 0) == 0) lines.push_back(text);
    }
    EXPECT_EQ(lines, expected);
    // Two ports are joined as 7000,7001 without a trailing comma, and no ports at all give empty
    // text.
    EXPECT_EQ(fw::kuv::joinPorts({}), "");
}

} // namespace
} // namespace dravel::test
