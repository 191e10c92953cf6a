// The matching queue: its name and routing key, the rooms its messages
// build, and the announcements it would publish.
#include <gtest/gtest.h>

#include "CapturingSink.h"
#include "KuvRoomClient.h"

namespace dravel::test {
namespace {

using enum fw::kuv::KuvEventType;
using fw::kuv::KuvRoom;

// One message carries several cases at once: establishMember is 4 but only two members are listed,
// the second has neither purchaseId nor pick, and kuid 11 is picked for twice.
constexpr const char* kCompleted = R"({"method":"MATCHING_COMPLETE","params":{"contentsId":"cid","roomId":"m1",
    "matchingId":"mid","roomInfo":{"map":3},"establishMember":4,
    "members":[{"user":{"uuid":"u-1","kuid":"11","purchaseId":"p1"},"userInfo":{"lv":1}},
               {"user":{"uuid":"u-2","kuid":"12"}}],
    "picks":[{"userId":{"kuid":"11"},"hero":"a"},{"userId":{"kuid":"11"},"hero":"b"}]}})";

TEST(Matching, QueueNameAndCompletedRoom)
{
    KuvRoomClient fixture;
    // The contents id has to be set before the join, because it becomes part of the queue name
    // checked below.
    fixture.client().setContentsId("cid");
    CapturingSink sink;
    std::vector<std::shared_ptr<KuvRoom>> matched;
    fixture.client().joinMatchingQueue("user", "secret",
                                       [&](const std::shared_ptr<KuvRoom>& room) { matched.push_back(room); });
    ASSERT_TRUE(fixture.client().hasMatchingQueue());
    EXPECT_TRUE(sink.contains("queuename to_game_server_matching_devqa:cid..devqa"));
    // A second join while a queue is already held. Its callback fails the test if anything below
    // ever calls it.
    fixture.client().joinMatchingQueue("other", "pw", [&](const std::shared_ptr<KuvRoom>&) { FAIL(); });

    // The same text with 2 as the first argument must neither call back nor build a room. With 1
    // it does both, so the four events counted later all come from the second call.
    fixture.client().handleMatchingMessage(2, kCompleted, [&](const std::shared_ptr<KuvRoom>&) { FAIL(); });
    const auto collect = [&](const std::shared_ptr<KuvRoom>& room) { matched.push_back(room); };
    fixture.client().handleMatchingMessage(1, kCompleted, collect);
    // The callback given to the join and collect push into the same vector, so a size of one also
    // shows that only the callback passed with the message ran.
    ASSERT_EQ(matched.size(), 1u);
    const KuvRoom& room = *matched[0];
    EXPECT_EQ(room.roomId, "m1");
    EXPECT_EQ(room.matchingId, "mid");
    EXPECT_EQ(room.info, R"({"map":3})");
    // Two members come from the message and two are added to reach establishMember: 2 + 2 = 4. The
    // added ones are at the end and are marked isCpu.
    ASSERT_EQ(room.members.size(), 4u);
    EXPECT_EQ(room.members[0]->purchaseId, "p1");
    EXPECT_EQ(room.members[0]->userInfo, R"({"lv":1})");
    ASSERT_NE(room.members[0]->pick, nullptr);
    EXPECT_EQ((*room.members[0]->pick)["hero"], "b") << "the later pick wins";
    EXPECT_EQ(room.members[1]->pick, nullptr);
    EXPECT_TRUE(room.members[2]->isCpu && room.members[3]->isCpu);
    EXPECT_TRUE(fixture.client().getRooms().empty()) << "the room belongs to the host";
    EXPECT_EQ(fixture.events.size(), 4u) << "one room update for each member added";

    // Another method builds the room and hands nothing on; a message
    // without a room id or that is not JSON is dropped.
    std::string other = kCompleted;
    // 17 is the length of MATCHING_COMPLETE, so the whole method name is replaced and the rest of
    // the message stays as it was.
    other.replace(other.find("MATCHING_COMPLETE"), 17, "MATCHING_UPDATE");
    for (const std::string& text : {other, std::string(R"({"method":"MATCHING_COMPLETE","params":{}})"),
                                    std::string("{\"method\":"), std::string("[1,2]")}) {
        fixture.client().handleMatchingMessage(1, text, collect);
    }
    EXPECT_EQ(matched.size(), 1u);
    // Only the MATCHING_UPDATE text adds members: 4 events from before plus 4 now make 8. The
    // other three texts raise none.
    EXPECT_EQ(fixture.events.size(), 8u);
    EXPECT_TRUE(sink.contains("kuv: matching message without a room dropped"));
}

TEST(Matching, AnnouncementsOnlyWithAQueue)
{
    KuvRoomClient fixture;
    fixture.client().setContentsId("cid");
    CapturingSink sink;
    auto room = std::make_shared<KuvRoom>();
    room->roomId = "m1";
    fixture.client().openRoom(room, "10.0.0.5", {7000, 7001});
    EXPECT_FALSE(sink.contains("send json")) << "no queue, no line";
    // An empty callback is enough here, since this test feeds no matching message.
    fixture.client().joinMatchingQueue("user", "pw", {});
    fixture.client().openRoom(room, "10.0.0.5", {7000, 7001});
    fixture.client().closeRoom(room);
    // The room was given no matchingId of its own, so the expected line takes the id from the
    // client.
    const std::string matchingId = fixture.client().getMatchingId();
    EXPECT_TRUE(sink.contains(
        R"(send json {"jsonrpc": "2.0","method": "OPEN_ROOM","params": {"contentsId": "cid","roomId": "m1",)"
        R"("matchingId": ")" +
        matchingId +
        R"(","toClient": {"serverIPAddress": "10.0.0.5","serverPort": 7000,"serverPorts": [7000,7001]}}})"));
    EXPECT_TRUE(sink.contains(
        R"(send json {"jsonrpc": "2.0","method": "CLOSE_ROOM","params": {"contentsId": "cid","roomId": "m1"}})"));
    fixture.client().leaveMatchingQueue();
    EXPECT_FALSE(fixture.client().hasMatchingQueue());
}

} // namespace
} // namespace dravel::test
