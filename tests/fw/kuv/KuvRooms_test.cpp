// The room list, its members, room objects read from the service, computer
// members and the state step.
#include <gtest/gtest.h>

#include "CapturingSink.h"
#include "KuvRoomClient.h"

namespace dravel::test {
namespace {

using fw::kuv::KuvEventType;
using fw::kuv::KuvRoom;
using fw::kuv::KuvUser;
using nlohmann::json;
using enum fw::kuv::KuvEventType;

// Checks how the client keeps its rooms: which are listed, how a service's room object is merged
// into an existing room, and when a state moves. Tests start from a fresh KuvRoomClient, put rooms
// in with addRoom and call the client directly. Outcomes are read from the shared room objects and
// from the fixture's events, which stand in firing order. The client's own user has the kuid 1001.
std::vector<std::string> kuidsOf(const KuvRoom& room)
{
    std::vector<std::string> kuids;
    for (const auto& member : room.members) kuids.push_back(member->kuid);
    return kuids;
}

TEST(KuvRooms, ListAndMemberChangesFireOnlyWhenSomethingChanges)
{
    KuvRoomClient fixture;
    auto& client = fixture.client();
    const auto first = fixture.addRoom("r1", {"7"});
    // A separate object with the same id, so the pointer comparison below tells which of the two
    // the list kept.
    auto twin = std::make_shared<KuvRoom>();
    twin->roomId = "r1";
    client.addRoom(twin);
    ASSERT_EQ(client.getRooms().size(), 1u);
    EXPECT_EQ(client.findRoom("r1"), first) << "a second record of a listed id is not added";

    auto owned = fixture.addRoom("r2", {});
    // 1001 is the client's own kuid. Owning a room without being among its members satisfies
    // findOwnedRoom but not getMyRoom.
    owned->owner.kuid = "1001";
    EXPECT_EQ(client.findOwnedRoom(), owned);
    EXPECT_EQ(client.getMyRoom(), nullptr);

    // A new object rather than the member addRoom made: adding and removing must match by kuid,
    // not by pointer.
    auto user = std::make_shared<KuvUser>();
    user->kuid = "7";
    client.addRoomMember(first, user);
    client.removeRoomMember(owned, user);
    EXPECT_TRUE(fixture.events.empty()) << "a kuid already there, a member not there";
    client.addRoomMember(owned, client.getUser());
    client.removeRoomMember(first, user);
    EXPECT_EQ(fixture.events,
              (std::vector<KuvFiredEvent>{{KUV_EVENT_ROOM_UPDATED, "r2"}, {KUV_EVENT_ROOM_UPDATED, "r1"}}));
    EXPECT_EQ(client.getMyRoom(), owned);
    EXPECT_EQ(client.findRoomOfUser(client.getUser()), owned);

    client.eraseRoom("none");
    client.eraseRoom("r1");
    ASSERT_EQ(client.getRooms().size(), 1u);
    EXPECT_EQ(client.getRooms()[0], owned);
}

TEST(KuvRooms, ReadRoomTakesFallbacksAndKeepsWhatIsAbsent)
{
    KuvRoomClient fixture;
    auto& client = fixture.client();
    auto room = std::make_shared<KuvRoom>();
    room->matchingId = "m0";
    // The room id comes from "id" and the info from "roomInfo", as "roomId" and "info" are absent.
    // An object is stored as compact text with its keys sorted, so b, a turns into a, b.
    client.readRoom(room, json::parse(R"({"id":"r9","roomInfo":{"b":[1,2],"a":"x"},"establishMember":4,
        "ownerUser":{"uuid":"u7","kuid":"7"},"readyCountDownTimerEndAt":1700000000123,"status":-1})"));
    EXPECT_EQ(room->roomId, "r9");
    EXPECT_EQ(room->info, R"({"a":"x","b":[1,2]})");
    EXPECT_EQ(room->matchingId, "m0");
    EXPECT_EQ(room->establishMember, 4);
    EXPECT_EQ(room->owner.uuid, "u7");
    EXPECT_EQ(room->owner.kuid, "7");
    EXPECT_EQ(room->readyCountDownTimerEndAt.epoch, 1700000000123);
    EXPECT_EQ(room->readyCountDownTimerEndAt.milliseconds, 123);
    EXPECT_EQ(room->state, 100) << "a status below 0 takes no state step";

    // With both names present "roomId" wins over "id". Status 0 lies below the current 100, so the
    // state stays.
    client.readRoom(room, json::parse(R"({"roomId":"r8","id":"r9","info":"plain","matchingId":"m1","status":0})"));
    EXPECT_EQ(room->roomId, "r8");
    EXPECT_EQ(room->info, "plain");
    EXPECT_EQ(room->matchingId, "m1");
    EXPECT_EQ(room->owner.kuid, "7");
    EXPECT_EQ(room->state, 100);
}

TEST(KuvRooms, ReadRoomMembersMatchByKuidAndDropTheUnlisted)
{
    KuvRoomClient fixture;
    auto& client = fixture.client();
    const auto room = fixture.addRoom("r1", {"7", "8"});
    room->members[0]->name = "Seven";
    // Marks 8 as a computer member, which lets it outlive lists that do not name it.
    room->members[1]->isCpu = true;
    // Held to prove that a listed member is updated in place, not replaced: its name, absent from
    // the entry, must survive.
    const auto seven = room->members[0];
    // Entries come wrapped in "user" or flat. The two without a kuid cannot be matched and add
    // nobody.
    client.readRoom(room, json::parse(R"({"roomId":"r1","members":[
        {"user":{"kuid":"7","uuid":"u7","userInfo":{"lv":3},"status":240,"profileImageUrl":"https://p/7"}},
        {"uuid":"no-kuid"}, {"user":{"name":"also no kuid"}},
        {"kuid":"9","name":"Nine","roomTeamId":2}]})"));
    EXPECT_EQ(kuidsOf(*room), (std::vector<std::string>{"7", "8", "9"})) << "the computer member stays";
    EXPECT_EQ(room->members[0], seven);
    EXPECT_EQ(seven->name, "Seven");
    EXPECT_EQ(seven->uuid, "u7");
    EXPECT_EQ(seven->userInfo, R"({"lv":3})");
    EXPECT_EQ(seven->status, 240);
    EXPECT_EQ(seven->image->url, "https://p/7");
    EXPECT_EQ(room->members[2]->name, "Nine");
    EXPECT_EQ(room->members[2]->roomTeamId, 2);

    client.readRoom(room, json::parse(R"({"roomId":"r1"})"));
    EXPECT_EQ(room->members.size(), 3u) << "without \"members\" the list stays";
    // Leaves out the events of the reads above. The empty list then drops 7 and 9, with one event
    // for each.
    fixture.events.clear();
    client.readRoom(room, json::parse(R"({"roomId":"r1","members":[]})"));
    EXPECT_EQ(kuidsOf(*room), (std::vector<std::string>{"8"}));
    EXPECT_EQ(fixture.events,
              (std::vector<KuvFiredEvent>{{KUV_EVENT_ROOM_UPDATED, "r1"}, {KUV_EVENT_ROOM_UPDATED, "r1"}}));
}

// New members are numbered by position: with 3 present and establishMember 5, indexes 3 and 4 are
// filled. A full room gets none, so the second call adds nothing.
TEST(KuvRooms, FillCpuMembersCountsOnFromTheMembers)
{
    KuvRoomClient fixture;
    const auto room = fixture.addRoom("r1", {"1", "2", "3"});
    room->establishMember = 5;
    fixture.client().fillCpuMembers(room);
    ASSERT_EQ(room->members.size(), 5u);
    for (int i = 3; i < 5; ++i) {
        const KuvUser& cpu = *room->members[i];
        EXPECT_EQ(cpu.kuid, "r1_kuid_" + std::to_string(i));
        EXPECT_EQ(cpu.uuid, "r1_uuid_" + std::to_string(i));
        EXPECT_EQ(cpu.name, "CPU-" + std::to_string(i));
        EXPECT_EQ(cpu.userInfo, "{}");
        EXPECT_TRUE(cpu.isCpu);
    }
    fixture.client().fillCpuMembers(room);
    EXPECT_EQ(room->members.size(), 5u);
}

TEST(KuvRooms, UserLookups)
{
    KuvRoomClient fixture;
    auto& client = fixture.client();
    const auto room = fixture.addRoom("r1", {"7"});
    // Found although r1 lists just 7: the lookup covers the client's own user as well as room
    // members.
    EXPECT_EQ(client.findRoomUser("1001"), client.getUser());
    EXPECT_EQ(client.findRoomUser("7"), room->members[0]);
    EXPECT_EQ(client.findRoomUser("8"), nullptr);
    EXPECT_EQ(client.findUserByUuid("u-1001"), client.getUser());
    EXPECT_EQ(client.findUserByUuid("u7"), nullptr) << "room members are not in the user table";
    EXPECT_EQ(client.findUserByKuvUid("1001"), client.getUser());
    EXPECT_EQ(client.findUserByKuvUid("7"), nullptr);
}

// An event needs a rise, the client's own user in the room and a target that has an event. From
// 100 to 240 the states 200 and 230 are passed without their events, as the target alone counts.
TEST(RoomState, NeverFalls)
{
    struct Case {
        std::int32_t from;
        std::int32_t to;
        bool member;
        std::int32_t after;
        std::vector<KuvEventType> events;
    };
    const std::vector<Case> cases = {
        {100, 200, true, 200, {KUV_EVENT_ROOM_STANDBY}},
        {200, 230, true, 230, {KUV_EVENT_READY_ROOM_START}},
        {230, 250, true, 250, {KUV_EVENT_PICKUP_START}},
        {250, 300, true, 300, {KUV_EVENT_BATTLE_START}},
        {300, 500, true, 500, {KUV_EVENT_BATTLE_END}},
        {100, 240, true, 240, {}},
        {300, 250, true, 300, {}},
        {300, 300, true, 300, {}},
        {100, 300, false, 300, {}},
        {-5, 0, true, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        KuvRoomClient fixture;
        CapturingSink log;
        ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
        const auto room =
            fixture.addRoom("r1", c.member ? std::vector<std::string>{"1001"} : std::vector<std::string>{"7"}, c.from);
        fixture.client().setRoomState(room, c.to);
        EXPECT_EQ(room->state, c.after);
        std::vector<KuvEventType> fired;
        for (const KuvFiredEvent& event : fixture.events) fired.push_back(event.type);
        EXPECT_EQ(fired, c.events);
        EXPECT_TRUE(log.contains("state from " + std::to_string(c.from) + " to " + std::to_string(c.to)));
        // Compared as a bool, so the line must be missing when the state stays, whereas the line
        // above is written for refused steps too.
        EXPECT_EQ(log.contains("state changed"), c.after != c.from);
        EXPECT_EQ(log.contains("room r1 is entered"), c.after != c.from && c.member);
    }
}

} // namespace
} // namespace dravel::test
