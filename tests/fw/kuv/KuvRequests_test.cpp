// The room, readiness, status, pick, ban and chat requests: preconditions,
// their parameters as sent, and the chat destination rule.
#include <gtest/gtest.h>

#include "FakeSocketController.h"

namespace dravel::test {
namespace {

using fw::kuv::CreateRoomParam;
using nlohmann::json;

// The params line of the last sent text.
std::string paramsLine(const FakeSocketController& socket)
{
    // The text is cut between two fixed markers, so a request must already have been sent and its
    // params must be written directly before its id. The 12 is the length of the opening marker
    // including its line break; it has to change if the marker does. Comparing raw text this way
    // shows key order and quoting, which a parsed document would hide.
    const std::string& text = socket.sent.back();
    const std::size_t start = text.find("\"params\": {\n") + 12;
    return text.substr(start, text.find("  },\n  \"id\"") - start);
}

// Refusals come back inside the call itself, so the codes can be compared without answering
// anything on the fake connection.
TEST(RoomRequests, OwnerBeforeMember)
{
    KuvSocketClient fixture;
    auto& client = fixture.client();
    std::vector<std::string> heard;
    const auto keep = [&heard](int code, const std::string& text) {
        heard.push_back(std::to_string(code) + " " + text);
    };
    CreateRoomParam create;
    create.callback = keep;
    // The signed-in user 1001 is both owner and member here. The owner check comes first, so
    // createRoom gives -15015 and not the member code -15012.
    auto owned = fixture.addRoom("r1", {"1001"});
    owned->owner.kuid = "1001";
    client.createRoom(create);
    // With 7 as owner, user 1001 is a plain member. Creating or entering a room now gives -15012,
    // and changing or removing the room gives -15008.
    owned->owner.kuid = "7";
    client.createRoom(create);
    client.enterRoom("r1", keep);
    // The text passed back is the id of the room the user is already in, so asking for r2 still
    // reports r1.
    client.enterRoom("r2", "{}", keep);
    client.leaveRoom("r9", keep);
    client.modifyRoom("{}", keep);
    client.removeRoom(keep);
    client.readyRoom("r9", [&heard](int code) { heard.push_back(std::to_string(code)); });
    EXPECT_EQ(heard, (std::vector<std::string>{"-15015 ", "-15012 ", "-15012 r1", "-15012 r1", "-15008 ", "-15008 ",
                                               "-15008 ", "-15008"}));
    EXPECT_TRUE(fixture.socket().sent.empty());
    EXPECT_NO_THROW(client.createRoom(CreateRoomParam{})) << "an empty callback is skipped";
    EXPECT_NO_THROW(client.leaveRoom("r9", {}));
}

TEST(RoomRequests, ParametersInOrderWithTheirKinds)
{
    KuvSocketClient fixture;
    auto& client = fixture.client();
    // Opts are handed over by pointer and appear as an object at the end of the params. When the
    // pointer is null the key is left out altogether, as the second createRoom shows.
    const json opts = {{"z", 1}};
    CreateRoomParam create;
    create.establishMember = 2;
    create.expireSec = 60;
    // Text that does not parse as JSON is sent as a quoted string, while text that does parse is
    // sent as its value. So "not json" stays a string and "12" further down arrives as the number
    // 12.
    create.roomInfo = "not json";
    create.allowEnter = true;
    create.removeDisconnectUser = true;
    create.opts = &opts;
    client.createRoom(create);
    EXPECT_EQ(paramsLine(fixture.socket()),
              "\"establishMember\": 2,\"expireSec\": 60,\"roomInfo\": \"not json\",\"userInfo\": {},"
              "\"allowEnter\": true,\"serverenvex\": \"devqa\",\"cond\": {\n  \"removeDisconnectUser\": true\n},"
              "\"opts\": {\n  \"z\": 1\n}");
    EXPECT_EQ(client.getUser()->userInfo, "{}") << "stored before the answer";
    EXPECT_TRUE(client.pendingRequests().back()->reloadRooms_);

    create.roomInfo = "12";
    create.opts = nullptr;
    create.userInfo = "{\"lv\":1}";
    client.createRoom(create);
    EXPECT_EQ(fixture.lastSent()["params"]["roomInfo"], 12);
    EXPECT_FALSE(fixture.lastSent()["params"].contains("opts"));

    // Neither room has user 1001 as a member, so the membership check lets enterRoom through. The
    // ids follow the same rule as roomInfo: 42 goes out as a number and abc as a string.
    fixture.addRoom("42", {});
    fixture.addRoom("abc", {}, 200);
    client.enterRoom("42", {});
    EXPECT_EQ(paramsLine(fixture.socket()), "\"roomId\": 42,\"userInfo\": {}");
    client.readyRoom("abc", {});
    EXPECT_EQ(paramsLine(fixture.socket()), "\"roomId\": \"abc\"");
    // The text is stored on the own user before an answer arrives. Unlike createRoom, this request
    // does not ask for the room list to be read again.
    client.modifyUser("plain", {});
    EXPECT_EQ(client.getUser()->userInfo, "plain");
    EXPECT_FALSE(client.pendingRequests().back()->reloadRooms_);
    const std::size_t sent = fixture.socket().sent.size();
    client.forceEstablishRoom("abc");
    client.forceEstablishRoom("none");
    EXPECT_EQ(fixture.socket().sent.size(), sent) << "state 200 or more, or not listed: nothing sent";
    // Room 42 has the fixture's default state 100, below the limit of 200, so this call is the one
    // that goes out.
    client.forceEstablishRoom("42");
    EXPECT_EQ(fixture.lastSent()["method"], "FORCE_ESTABLISH_ROOM");
    EXPECT_TRUE(client.pendingRequests().back()->reloadRooms_);
}

TEST(RoomRequests, QueriesAnswerFromTheList)
{
    KuvSocketClient fixture;
    auto& client = fixture.client();
    EXPECT_TRUE(client.getRooms().empty());
    EXPECT_EQ(client.getMyRoom(), nullptr);
    // A room without the own user comes first, so getMyRoom has to search by member and cannot
    // just return the front of the list. It returns the listed record itself, not a copy.
    fixture.addRoom("r1", {"7"});
    const auto mine = fixture.addRoom("r2", {"1001"});
    auto copy = client.getRooms();
    copy.clear();
    EXPECT_EQ(client.getRooms().size(), 2u);
    EXPECT_EQ(client.getMyRoom(), mine);
}

TEST(PickRequests, PickAndBanObjectsInAscendingKeyOrder)
{
    KuvSocketClient fixture;
    auto& client = fixture.client();
    fw::kuv::KuvPickupRequest pick;
    // A list with one entry is sent as a bare string, a longer one as an array, and an empty one
    // is dropped. The values inside nextPickable stay arrays even with a single entry.
    pick.picks = {{"b", {"x", "y"}}, {"a", {"one"}}, {"empty", {}}};
    pick.nextPickable = {{"n", {"only"}}};
    client.pickup(pick, {});
    EXPECT_EQ(fixture.lastSent()["method"], "PICKUP");
    EXPECT_EQ(paramsLine(fixture.socket()),
              "\"a\": \"one\",\"b\": [\n  \"x\",\n  \"y\"\n],\"nextPickable\": {\n  \"n\": [\n    \"only\"\n  ]\n}");
    // The NPC flag changes the method name and adds the target and team after the picks. An empty
    // nextPickable leaves no key behind.
    pick.isNpc = true;
    pick.teamId = 2;
    pick.targetNpcUniqueId = "npc-1";
    pick.nextPickable.clear();
    client.pickup(pick, {});
    EXPECT_EQ(fixture.lastSent()["method"], "NPC_PICKUP");
    EXPECT_EQ(paramsLine(fixture.socket()),
              "\"a\": \"one\",\"b\": [\n  \"x\",\n  \"y\"\n],\"targetNpcUniqueId\": \"npc-1\",\"teamId\": 2");

    fw::kuv::KuvBanRequest ban;
    ban.bans = {{"c", {"z"}}};
    client.selectBan(ban, {});
    EXPECT_EQ(fixture.lastSent()["method"], "SELECT_BAN");
    EXPECT_EQ(paramsLine(fixture.socket()), "\"c\": \"z\"");

    fw::kuv::KuvPickableSet set;
    set.entries["k"].pickable = {"p"};
    client.setPickable(set, {});
    EXPECT_EQ(fixture.lastSent()["method"], "SET_PICKABLE");
    EXPECT_EQ(fixture.lastSent()["params"], json::parse(R"({"k":{"pickable":["p"]}})"));
}

TEST(PickRequests, CurrentPickStartsFromAFreshRecord)
{
    KuvSocketClient fixture;
    auto& client = fixture.client();
    int code = 0;
    // The starting text shows that the callback did run with a new record: after an error the
    // phase is empty, neither this text nor a leftover.
    std::string phase = "untouched";
    const auto keep = [&](const fw::kuv::KuvCurrentPick& pick, int result) {
        code = result;
        phase = pick.currentPhase;
    };
    client.getCurrentPick(keep);
    fixture.answerLast(R"("error":{"code":3})");
    EXPECT_EQ(code, -15006);
    EXPECT_EQ(phase, "");
    client.getCurrentPick(keep);
    fixture.answerLast(R"("result":{"currentPhase":"ban"})");
    // Success is reported as 1 here, not 0.
    EXPECT_EQ(code, 1);
    EXPECT_EQ(phase, "ban");
}

TEST(ChatRequests, DestinationsAndMessageOrder)
{
    KuvSocketClient fixture;
    auto& client = fixture.client();
    client.postChatToAll("a", {});
    EXPECT_EQ(paramsLine(fixture.socket()), "\"to\": \"ALL\",\"message\": \"a\"");
    client.postChatToGroup("b", {});
    EXPECT_EQ(fixture.lastSent()["params"]["to"], "Group");
    client.postChatToRoom("c", {});
    EXPECT_EQ(fixture.lastSent()["params"]["to"], "Room");
    client.postChatToRoomTeam("d", {});
    EXPECT_EQ(fixture.lastSent()["params"]["to"], "RoomTeam");
    // Contrast with roomInfo, where digits become a number: a chat message of digits must stay
    // text.
    client.postChat("123", "u9", {});
    EXPECT_EQ(paramsLine(fixture.socket()), "\"to\": \"u9\",\"message\": \"123\"") << "the message is always quoted";
    client.startChatPolling();
    // A second start while polling is already running makes no new request and returns null.
    EXPECT_EQ(client.startChatPolling(), nullptr);
}

TEST(ChatDestination, Table)
{
    KuvSocketClient fixture;
    auto& client = fixture.client();
    client.setContentsId("game");
    struct Case {
        const char* destination;
        int kind;
        const char* target;
    };
    // The first part decides the kind, and unknown names fall to kind 4. A leading contents id is
    // skipped for the kind, yet the target is still the second part of the whole text, so
    // "game::Team::42" gives kind 2 with target "Team".
    for (const Case& c :
         {Case{"", 0, "-"}, Case{"ALL", 1, "-"}, Case{"Team::42", 2, "42"}, Case{"Team", 2, "-"}, Case{"Group", 3, "-"},
          Case{"Group::x", 3, "-"}, Case{"Room", 5, "-"}, Case{"Room::7", 5, "7"}, Case{"Room::7::2", 6, "7"},
          Case{"RoomTeam", 4, "-"}, Case{"u-55", 4, "-"}, Case{"u-55::x", 4, "x"}, Case{"game::ALL", 1, "-"},
          Case{"game::Team::42", 2, "Team"}, Case{"game::game", 4, "game"}, Case{"::Room", 4, "Room"}}) {
        SCOPED_TRACE(c.destination);
        // The dash shows whether the call wrote a target at all; it must survive for destinations
        // without a second part, and for Group even with one.
        std::string target = "-";
        EXPECT_EQ(client.classifyChatDestination(c.destination, target), c.kind);
        EXPECT_EQ(target, c.target);
    }
}

} // namespace
} // namespace dravel::test
