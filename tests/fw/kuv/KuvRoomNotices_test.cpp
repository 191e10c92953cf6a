// The room, member and matching notifications, fed through a fake
// connection one per frame.
#include <gtest/gtest.h>

#include "FakeSocketController.h"

namespace dravel::test {
namespace {

using Events = std::vector<KuvFiredEvent>;
using enum fw::kuv::KuvEventType;

TEST(RoomNotices, CreateThenEnterWithEstablishedMatchingStandsBy)
{
    KuvSocketClient fixture;
    // A room of another environment is ignored: the client belongs to devqa, so x1 never reaches
    // the list and raises no event.
    fixture.notify("ON_CREATE_ROOM", R"({"serverenvex":"rel","roomId":"x1"})");
    fixture.notify("ON_CREATE_ROOM", R"({"serverenvex":"devqa","roomId":"r1","roomInfo":{"k":1.5},
        "ownerUser":{"uuid":"u-1001","kuid":"1001"}})");
    // The entering kuid is the client's own, so name and info land on its own user record. The
    // matching flag also moves the room to state 200, and the standby event follows the update
    // event.
    fixture.notify("ON_ENTER_USER", R"({"roomId":"r1","enterUser":{"kuid":"1001","uuid":"u-1001"},
        "userName":"Me","userInfo":{"lv":2},"isEstablishMatching":true})");
    EXPECT_EQ(
        fixture.events,
        (Events{{KUV_EVENT_ROOM_INFO_UPDATED, "r1"}, {KUV_EVENT_ROOM_UPDATED, "r1"}, {KUV_EVENT_ROOM_STANDBY, "r1"}}));
    const auto rooms = fixture.client().getRooms();
    ASSERT_EQ(rooms.size(), 1u);
    // The room info is kept as compact JSON text, not as a parsed value.
    EXPECT_EQ(rooms[0]->info, R"({"k":1.5})");
    EXPECT_EQ(rooms[0]->owner.kuid, "1001");
    EXPECT_EQ(rooms[0]->state, 200);
    EXPECT_EQ(fixture.client().getUser()->name, "Me");
    EXPECT_EQ(fixture.client().getUser()->userInfo, R"({"lv":2})");
}

TEST(RoomNotices, CreateOfAListedRoomStartsItOver)
{
    KuvSocketClient fixture;
    // State 300 is put back to 100 on the record that is already listed. The members stay, and the
    // event is the one for room info, not for a new room.
    const auto room = fixture.addRoom("r1", {"7"}, 300);
    fixture.notify("ON_CREATE_ROOM", R"({"serverenvex":"devqa","roomId":"r1"})");
    EXPECT_EQ(room->state, 100);
    EXPECT_EQ(room->members.size(), 1u);
    EXPECT_EQ(fixture.events, (Events{{KUV_EVENT_ROOM_INFO_UPDATED, "r1"}}));
}

TEST(RoomNotices, EnterAndLeaveKeepOneRecordPerKuid)
{
    KuvSocketClient fixture;
    const auto room = fixture.addRoom("r1", {"7"});
    // Holding the member's record lets the test look at it after the user has left; leaving takes
    // it out of the room but does not clear it.
    const auto seven = room->members[0];
    // Entering again refreshes the name and info of the existing record instead of adding a second
    // one. The number 3 is stored as the text "3".
    fixture.notify("ON_ENTER_USER", R"({"roomId":"r1","enterUser":{"kuid":"7","uuid":"u7"},"userName":"Seven",
        "userInfo":3})");
    EXPECT_TRUE(fixture.events.empty()) << "already a member";
    EXPECT_EQ(seven->name, "Seven");
    EXPECT_EQ(seven->userInfo, "3");
    // An unlisted room and a user who is not a member are both passed over without an event, so
    // the one event at the end comes from the leave of 7.
    fixture.notify("ON_ENTER_USER", R"({"roomId":"nope","enterUser":{"kuid":"8"}})");
    fixture.notify("ON_LEAVE_USER", R"({"roomId":"r1","leaveUser":{"kuid":"8"}})");
    fixture.notify("ON_LEAVE_USER", R"({"roomId":"r1","leaveUser":{"kuid":"7"}})");
    EXPECT_TRUE(room->members.empty());
    EXPECT_EQ(seven->name, "Seven");
    EXPECT_EQ(fixture.events, (Events{{KUV_EVENT_ROOM_UPDATED, "r1"}}));
}

TEST(RoomNotices, RemoveAndCloseRaiseTheirEventsInOrder)
{
    struct Case {
        const char* method;
        std::vector<std::string> kuids;
        std::int32_t state;
        bool twin;
        Events events;
    };
    // ROOM_LOST is raised when the own user is a member. BATTLE_END comes before the rest and
    // needs state 300: the same room in state 500 does not raise it.
    const std::vector<Case> cases = {
        {"ON_REMOVE_ROOM", {"7"}, 100, false, {{KUV_EVENT_ROOM_INFO_UPDATED, "r1"}}},
        {"ON_REMOVE_ROOM",
         {"1001"},
         300,
         false,
         {{KUV_EVENT_BATTLE_END, "r1"}, {KUV_EVENT_ROOM_INFO_UPDATED, "r1"}, {KUV_EVENT_ROOM_LOST, "r1"}}},
        {"ON_REMOVE_ROOM", {"1001"}, 500, false, {{KUV_EVENT_ROOM_INFO_UPDATED, "r1"}, {KUV_EVENT_ROOM_LOST, "r1"}}},
        {"ON_CLOSE_ROOM",
         {"7"},
         100,
         true,
         {{KUV_EVENT_ROOM_INFO_UPDATED, "r1"},
          {KUV_EVENT_ROOM_INFO_UPDATED, "r1"},
          {KUV_EVENT_ROOM_INFO_UPDATED, "r1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        KuvSocketClient fixture;
        const auto room = fixture.addRoom("r1", c.kuids, c.state);
        if (c.twin) {
            // Only a list read from the service can hold the same id twice.
            fixture.client().getAllRoomList({});
            fixture.answerLast(R"("result":{"rooms":[{"id":"r1","serverenvex":"devqa"},
                {"id":"r1","serverenvex":"devqa"}]})");
            // The events raised by reading the list are dropped so that the comparison covers the
            // notification alone.
            fixture.events.clear();
        }
        fixture.notify(c.method, R"({"roomId":"r1"})");
        EXPECT_EQ(fixture.events, c.events);
        EXPECT_TRUE(fixture.client().getRooms().empty());
        // The record outlives its place in the list, because the test still holds it, and it is
        // left in state 500.
        EXPECT_EQ(room->state, 500);
    }
}

TEST(RoomNotices, OwnerChangeWinsOverRoomInfo)
{
    KuvSocketClient fixture;
    const auto room = fixture.addRoom("r1", {});
    room->owner.uuid = "u1";
    room->info = "old";
    // The owner's uuid goes from u1 to u2, so this counts as an owner change and the roomInfo sent
    // along is not applied.
    fixture.notify("ON_MODIFY_ROOM_INFO", R"({"roomId":"r1","ownerUser":{"uuid":"u2","kuid":"2"},"roomInfo":"new"})");
    EXPECT_EQ(room->owner.kuid, "2");
    EXPECT_EQ(room->info, "old");
    // The uuid is the same as before, so now the room info is taken. The missing kuid does not
    // make it an owner change, as owners are compared by uuid.
    fixture.notify("ON_MODIFY_ROOM_INFO", R"({"roomId":"r1","ownerUser":{"uuid":"u2"},"roomInfo":{"a":true}})");
    EXPECT_EQ(room->info, R"({"a":true})");
    // With neither an owner nor room info there is nothing to change, and no event follows.
    fixture.notify("ON_MODIFY_ROOM_INFO", R"({"roomId":"r1"})");
    EXPECT_EQ(fixture.events, (Events{{KUV_EVENT_CHANGE_ROOM_OWNER, "r1"}, {KUV_EVENT_MODIFY_ROOM_INFO, "r1"}}));
}

TEST(RoomNotices, UserNotificationsFindRoomMembers)
{
    KuvSocketClient fixture;
    const auto room = fixture.addRoom("r1", {"7"});
    // These notifications carry no room id; the member is found by kuid in the listed rooms. The
    // unknown kuid 8 at the end raises nothing.
    fixture.notify("ON_MODIFY_USER", R"({"modifyUser":{"kuid":"7"},"userInfo":{"x":1}})");
    fixture.notify("ON_CONNECT_ROOM", R"({"userId":{"kuid":"7"}})");
    fixture.notify("ON_DISCONNECT_ROOM", R"({"userId":{"kuid":"7"}})");
    fixture.notify("ON_READY", R"({"userId":{"kuid":"7"}})");
    fixture.notify("ON_READY_ROOM", R"({"userId":{"kuid":"7"}})");
    fixture.notify("ON_READY_ROOM", R"({"userId":{"kuid":"8"}})");
    EXPECT_EQ(room->members[0]->userInfo, R"({"x":1})");
    EXPECT_EQ(room->members[0]->status, 240);
    EXPECT_EQ(fixture.events, (Events{{KUV_EVENT_USER_INFO_UPDATED, "7"},
                                      {KUV_EVENT_CONNECT_ROOM, "7"},
                                      {KUV_EVENT_DISCONNECT_ROOM, "7"},
                                      {KUV_EVENT_PICK_COMPLETE, "7"},
                                      {KUV_EVENT_READY_ROOM_USER, "7"}}))
        << "ON_READY is not ON_READY_ROOM";
}

TEST(RoomNotices, DisconnectOfTheOwnUserBecomesThePendingError)
{
    // The disconnect of another user leaves no error. For the own user a new connection elsewhere
    // gives -15017, while another reason or none at all gives -15018.
    for (const auto& [params, expected] : std::vector<std::pair<std::string, int>>{
             {R"({"userId":{"kuid":"7"},"reason":"ESTABLISH_NEW_CONNECTION"})", 0},
             {R"({"userId":{"kuid":"1001"},"reason":"ESTABLISH_NEW_CONNECTION"})", -15017},
             {R"({"userId":{"kuid":"1001"},"reason":"TIMEOUT"})", -15018},
             {R"({"userId":{"kuid":"1001"}})", -15018}}) {
        // A new client for each case keeps one case's pending error out of the next.
        KuvSocketClient fixture;
        fixture.notify("ON_DISCONNECT", params);
        EXPECT_EQ(fixture.client().pendingError(), expected) << params;
    }
}

TEST(RoomNotices, MatchingEstablishedForcedAndReadyStart)
{
    KuvSocketClient fixture;
    const auto room = fixture.addRoom("r1", {"1001", "7"});
    room->members[0]->uuid = "u-1001";
    // Teams are handed out by uuid, and the fixture gives a new member a kuid but no uuid.
    room->members[1]->uuid = "u7";
    // The team notification below does not list u7, so this earlier team has to remain.
    room->members[1]->roomTeamId = 4;
    // Three members are wanted and two are present, so 3 - 2 = 1 CPU member is added. Its uuid is
    // r1_uuid_2, made from the room id and its index 2, which is how the team list below reaches
    // it.
    fixture.notify("ON_FORCE_ESTABLISHED",
                   R"({"roomId":"r1","establishMember":3,"members":[{"kuid":"1001"},{"kuid":"7"}]})");
    EXPECT_EQ(room->members.size(), 3u);
    EXPECT_TRUE(room->members[2]->isCpu);
    fixture.notify("ON_READY_ROOM_START", R"({"roomId":"r1","countDownTimerEndAt":1700000000500,
        "roomTeams":{"1":[{"uuid":"u-1001"}],"2":[{"uuid":"u-1001"},{"uuid":"r1_uuid_2"}]}})");
    EXPECT_EQ(room->readyCountDownTimerEndAt.epoch, 1700000000500);
    EXPECT_EQ(room->members[0]->roomTeamId, 1) << "a uuid listed twice keeps its first team";
    EXPECT_EQ(room->members[1]->roomTeamId, 4);
    EXPECT_EQ(room->members[2]->roomTeamId, 2);
    // The status is set for each member, including u7, who is in none of the listed teams.
    for (const auto& member : room->members) EXPECT_EQ(member->status, 230);
    // Ports are cut to 16 bits: 65537 - 65536 = 1, and -1 becomes 65535. A port given as text is
    // read as a number. The room is already on standby from the forced matching, and no second
    // standby event is raised.
    fixture.notify("ON_ESTABLISH_MATCHING", R"({"roomId":"r1","toClient":{"serverIPAddress":"10.0.0.2",
        "serverPort":65537,"serverPorts":[7000,-1,"7002"]}})");
    EXPECT_EQ(room->serverIPAddress, "10.0.0.2");
    EXPECT_EQ(room->serverPort, 1);
    EXPECT_EQ(room->serverPorts, (std::vector<std::uint16_t>{7000, 65535, 7002}));
    fixture.notify("ON_START_PICK", R"({"roomId":"r1"})");
    EXPECT_EQ(room->state, 300);
    EXPECT_EQ(fixture.events, (Events{{KUV_EVENT_ROOM_UPDATED, "r1"},
                                      {KUV_EVENT_ROOM_STANDBY, "r1"},
                                      {KUV_EVENT_READY_ROOM_START, "r1"},
                                      {KUV_EVENT_BATTLE_START, "r1"}}));
}

TEST(RoomNotices, MatchingIdAndGroupRoom)
{
    KuvSocketClient fixture;
    auto& client = fixture.client();
    // The user is compared by uuid, so another user's new id leaves the own matching id at its
    // default.
    fixture.notify("ON_CHANGE_MATCHING_ID", R"({"userId":{"uuid":"u7"},"newMatchingId":"m7"})");
    EXPECT_TRUE(client.isDefaultMatchingId());
    fixture.notify("ON_CHANGE_MATCHING_ID", R"({"userId":{"uuid":"u-1001"},"newMatchingId":"m1"})");
    EXPECT_EQ(client.getMatchingId(), "m1");

    fixture.notify("ON_GROUP_ENTER_ROOM", R"({"room":{"id":"g1","serverenvex":"rel"}})");
    // A room that is not an object is ignored, as is the one from another environment before it.
    // Only the third notification adds a room, with the update event ahead of the group event.
    fixture.notify("ON_GROUP_ENTER_ROOM", R"({"room":"g1"})");
    fixture.notify("ON_GROUP_ENTER_ROOM", R"({"room":{"id":"g1","serverenvex":"devqa"}})");
    ASSERT_EQ(client.getRooms().size(), 1u);
    EXPECT_EQ(client.getRooms()[0]->roomId, "g1");
    EXPECT_EQ(fixture.events, (Events{{KUV_EVENT_ROOM_UPDATED, "g1"}, {KUV_EVENT_GROUP_ENTER_ROOM, "g1"}}));
}

} // namespace
} // namespace dravel::test
