// The pick, group and chat notifications, fed through a fake connection one
// per frame; the chat sender fetched by profile against the test server.
#include <gtest/gtest.h>

#include "FakeSocketController.h"
#include "KuvService.h"
#include "dravel/fw/kuv/KuvGroupRecords.h"
#include "fw/kuv/KuvPartyNotices.h"

namespace dravel::test {
namespace {

using enum fw::kuv::KuvEventType;
using fw::kuv::KuvGroupDetail;
using fw::kuv::KuvGroupUser;
using fw::kuv::KuvObject;

// Holds a share of the event's object, so a test can inspect it after the notification has been
// handled. The object may be null, as some group events carry none.
struct Raised {
    fw::kuv::KuvEventType type;
    std::shared_ptr<KuvObject> object;
};

// A socket client that keeps the records of the events it fires.
class NoticeClient : public KuvSocketClient {
public:
    NoticeClient()
    {
        // The handler captures this, so the fixture has to stay at one address for as long as its
        // client can raise events.
        client().setEventHandler([this](fw::kuv::KuvEventType type, std::shared_ptr<KuvObject> object) {
            raised.push_back({type, std::move(object)});
        });
    }

    // The signed-in user and "u-7" as the current group.
    std::shared_ptr<KuvGroupDetail> joinGroup()
    {
        // The tests rely on the order: members[0] is the signed-in user and members[1] is u-7. The
        // first entry shares the client's own user record instead of copying it, so the uuid
        // written here is also the client's.
        auto group = std::make_shared<KuvGroupDetail>();
        for (const char* uuid : {"u-1001", "u-7"}) {
            auto member = std::make_shared<KuvGroupUser>();
            member->user = std::string(uuid) == "u-1001" ? client().getUser() : std::make_shared<fw::kuv::KuvUser>();
            member->user->uuid = uuid;
            group->members.push_back(member);
        }
        client().setCurrentGroup(group);
        return group;
    }

    std::vector<Raised> raised;
};

TEST(KuvNotify, PickPhaseRecords)
{
    NoticeClient fixture;
    // The kuids give the member order, so members[1] is the user with kuid 7 that the checks below
    // compare against.
    const auto room = fixture.addRoom("r1", {"1001", "7"});
    fixture.notify("ON_START_PICK", R"({"roomId":"r1"})");
    EXPECT_EQ(room->state, 250);
    // Sent once without picks and once with them. Both raise the event, and the first one simply
    // carries an empty list.
    fixture.notify("ON_FINISH_PICK", R"({"roomId":"r1"})");
    fixture.notify("ON_FINISH_PICK", R"({"picks":[{"userId":{"kuid":"7"},"hero":"a"},{"userId":{"kuid":"99"}}]})");
    fixture.notify("ON_SELECT_BAN", R"({"userId":{"kuid":"7"},"hero":"b"})");
    // Kuid 99 is in no room, so this one raises nothing: seven notifications go in and six events
    // come out. The undo for kuid 7 does raise one.
    fixture.notify("ON_READY", R"({"userId":{"kuid":"99"}})");
    fixture.notify("ON_UNDO_READY", R"({"userId":{"kuid":"7"}})");
    fixture.notify("ON_NEXT_PHASE", R"({"order":[2,1],"orderUser":[{"kuid":"7"},{"kuid":"99"}],"next":"ban",
        "timer_start_at":1000,"timer_now":2000,"timer_end_at":3000})");
    std::vector<fw::kuv::KuvEventType> types;
    for (const Raised& event : fixture.raised) types.push_back(event.type);
    ASSERT_EQ(types, (std::vector<fw::kuv::KuvEventType>{KUV_EVENT_PICKUP_START, KUV_EVENT_FINISH_PICK,
                                                         KUV_EVENT_FINISH_PICK, KUV_EVENT_PICK_BAN,
                                                         KUV_EVENT_CANCEL_PICK_COMPLETE, KUV_EVENT_NEXT_PHASE}));
    EXPECT_TRUE(fixture.raised[1].object->asUpdatePick()->picks.empty());
    const auto& picks = fixture.raised[2].object->asUpdatePick()->picks;
    ASSERT_EQ(picks.size(), 2u);
    EXPECT_EQ(picks[0].user, room->members[1]);
    // A plain string is stored as a list of one, so "hero":"a" reads back as {"a"}.
    EXPECT_EQ(picks[0].properties.at("hero"), std::vector<std::string>{"a"});
    // A pick by an unknown user keeps its entry with a null user, so code that reads picks has to
    // check for null. The phase order below drops such users instead.
    EXPECT_EQ(picks[1].user, nullptr) << "not in any room";
    EXPECT_TRUE(fixture.raised[3].object->asUpdatePick()->isBan);
    // The event carries the room's own member record, not a copy, so pointers are compared.
    EXPECT_EQ(fixture.raised[4].object.get(), room->members[1].get());
    const fw::kuv::KuvNextPhase& phase = *fixture.raised[5].object->asNextPhase();
    EXPECT_EQ(phase.order, (std::vector<std::int32_t>{2, 1}));
    ASSERT_EQ(phase.orderUsers.size(), 1u) << "the unknown user is skipped";
    EXPECT_EQ(phase.orderUsers[0]->kuid, "7");
    EXPECT_EQ(phase.next, "ban");
    // The three timer values differ (1000, 2000, 3000), so a reader that mixed up the fields would
    // show here.
    EXPECT_EQ(phase.timerNow.epoch, 2000);
}

TEST(KuvNotify, DisbandSelfDropsGroup)
{
    NoticeClient fixture;
    const auto group = fixture.joinGroup();
    // Taken before the removal, because the member leaves the group's list while the event must
    // still carry this same record.
    const auto other = group->members[1];
    // A rejoin by someone who is not in the group still raises its event, with a null object, and
    // leaves the group as it was.
    fixture.notify("ON_REBAND_GROUP", R"({"rebandMember":{"uuid":"u-99"}})");
    fixture.notify("ON_DISBAND_GROUP_MEMBER", R"({"removeMember":{"uuid":"u-7"}})");
    ASSERT_EQ(fixture.client().currentGroup(), group);
    EXPECT_EQ(group->members.size(), 1u) << "only the named member goes";
    // When the removed member is the signed-in user, the client lets go of the whole group, not
    // just one entry. The event is the same GROUP_QUIT as for anyone else.
    fixture.notify("ON_DISBAND_GROUP_MEMBER", R"({"removeMember":{"uuid":"u-1001"}})");
    EXPECT_EQ(fixture.client().currentGroup(), nullptr);
    // No group is left at this point, yet the event is still raised. A handler has to accept a
    // null object for it.
    fixture.notify("ON_DISBAND_GROUP", "{}");
    ASSERT_EQ(fixture.raised.size(), 4u);
    EXPECT_EQ(fixture.raised[0].type, KUV_EVENT_GROUP_REJOIN);
    EXPECT_EQ(fixture.raised[0].object, nullptr);
    EXPECT_EQ(fixture.raised[1].type, KUV_EVENT_GROUP_QUIT);
    EXPECT_EQ(fixture.raised[1].object, other);
    EXPECT_EQ(fixture.raised[2].type, KUV_EVENT_GROUP_QUIT);
    EXPECT_EQ(fixture.raised[3].type, KUV_EVENT_GROUP_REMOVE);
    EXPECT_EQ(fixture.raised[3].object, nullptr) << "there was no group left";
}

TEST(KuvNotify, GroupChangesKeepTheCurrentGroup)
{
    NoticeClient fixture;
    const auto group = fixture.joinGroup();
    // The inviter is named by uuid alone and is the second member listed, so inviteFrom has to be
    // found by uuid and not taken from the first place.
    fixture.notify("ON_INVITE_GROUP", R"({"groupDetail":{"groupId":"g2","members":[
        {"userProfile":{"uuid":"u-3","kuid":"3"}},{"userProfile":{"uuid":"u-4","kuid":"4"}}]},
        "inviteFrom":{"uuid":"u-4"}})");
    fixture.notify("ON_BAND_GROUP", R"({"newMember":{"uuid":"u-5","kuid":"5","name":"Five"},"groupUserInfo":{"c":1}})");
    fixture.notify("ON_CHANGE_LEADER", R"({"newLeader":{"uuid":"u-7"}})");
    fixture.notify("ON_MODIFY_GROUP_INFO", R"({"groupInfo":{"title":"t"}})");
    fixture.notify("ON_MODIFY_GROUP_USER", R"({"userId":{"uuid":"u-7"},"groupUserInfo":{"ready":true}})");
    // Rejoining sets u-7's status, checked as 100 below, while the member who has just joined as
    // u-5 has 0.
    fixture.notify("ON_REBAND_GROUP", R"({"rebandMember":{"uuid":"u-7"}})");
    EXPECT_EQ(fixture.client().currentGroup(), group) << "an invitation does not replace the group";
    // Each of the six notifications raises one event, so an index into raised is also the position
    // of the notification: raised[3] belongs to ON_MODIFY_GROUP_INFO.
    ASSERT_EQ(fixture.raised.size(), 6u);
    const KuvGroupDetail& invited = *fixture.raised[0].object->asGroupDetail();
    EXPECT_EQ(invited.groupId, "g2");
    ASSERT_NE(invited.inviteFrom, nullptr);
    EXPECT_EQ(invited.inviteFrom->user->uuid, "u-4");
    ASSERT_EQ(group->members.size(), 3u);
    EXPECT_EQ(group->members[2]->user->name, "Five");
    EXPECT_EQ(group->members[2]->groupUserStatus, 0);
    // The leader is the same record as the member, so later changes to that member show through
    // both.
    EXPECT_EQ(group->leader, group->members[1]);
    EXPECT_EQ(group->groupInfo->dump(), R"({"title":"t"})");
    EXPECT_EQ(group->members[1]->groupUserInfo->dump(), R"({"ready":true})");
    EXPECT_EQ(group->members[1]->groupUserStatus, 100);
    EXPECT_EQ(fixture.raised[3].type, KUV_EVENT_MODIFY_GROUP_INFO);
    // Changes of the group's info are made in place and the event hands out the current group
    // itself, so pointers held from before stay valid and up to date.
    EXPECT_EQ(fixture.raised[3].object, group);
}

// Room channels find the sender among the rooms' members; the own messages
// raise nothing.
TEST(KuvNotify, PostChatFindsItsSender)
{
    NoticeClient fixture;
    fixture.addRoom("r1", {"1001", "7"});
    // The sender is the signed-in user, so this message is swallowed. The single event counted
    // below comes from the next one.
    fixture.notify("ON_POST_CHAT", R"({"from":{"uuid":"u-1001","kuid":"1001"},"to":"ALL","text":"mine"})");
    fixture.notify("ON_POST_CHAT", R"({"from":{"uuid":"u-7","kuid":"7"},"to":"Room::r1","text":"room",
        "sendDate":1700000000,"id":"c1"})");
    ASSERT_EQ(fixture.raised.size(), 1u);
    const fw::kuv::KuvChatLog& chat = *fixture.raised[0].object->asChatLog();
    EXPECT_EQ(chat.kind, 5);
    EXPECT_EQ(chat.text, "room");
    EXPECT_EQ(chat.id, "c1");
    EXPECT_EQ(chat.user->kuid, "7");
    // sendDate is in seconds and the epoch in milliseconds: 1700000000 becomes 1700000000000.
    EXPECT_EQ(chat.date.epoch, 1700000000000);
}

// An unknown sender comes by profile; one whose profile cannot be fetched
// drops the message. The queue answers in order, so the second chat's event
// comes after the first one's answer.
TEST(KuvNotify, UnknownChatSenderComesByProfile)
{
    LiveServiceOptions options;
    // u-6 answers 404 and u-5 with a profile, so one chat of each outcome goes through the same
    // queue.
    options.routes = nlohmann::json::array({{{"method", "GET"}, {"path", "/user/u-6/profile"}, {"status", 404}},
                                            {{"method", "GET"},
                                             {"path", "/user/u-5/profile"},
                                             {"body", R"({"uuid":"u-5","kuid":"5","name":"Five"})"}}})
                         .dump();
    KuvService service(options);
    ASSERT_EQ(service.signIn(), 0);
    std::vector<std::shared_ptr<KuvObject>> chats;
    // Set after the sign-in and limited to chats, so no other event can end the wait below.
    service.client().setEventHandler([&](fw::kuv::KuvEventType type, std::shared_ptr<KuvObject> object) {
        if (type == KUV_EVENT_RECEIVE_CHAT) chats.push_back(std::move(object));
    });
    for (const char* sender : {"u-6", "u-5"}) {
        // Params goes out of scope at the end of each pass, before any profile has arrived. The
        // pending chat therefore cannot lean on this reference and needs its own copy of what it
        // uses later.
        const auto params =
            nlohmann::json::parse(R"({"from":{"uuid":")" + std::string(sender) + R"("},"to":"u-1001"})");
        fw::kuv::party_notices::postChat(service.client(), params);
    }
    EXPECT_TRUE(chats.empty()) << "not before the profile is in";
    ASSERT_TRUE(service.pumpUntil([&] { return !chats.empty(); }));
    // By the time the u-5 chat is raised, the u-6 answer has been handled as well, so a count of
    // one shows that the first chat was dropped and not merely late.
    ASSERT_EQ(chats.size(), 1u);
    const fw::kuv::KuvChatLog& chat = *chats[0]->asChatLog();
    // A target that is a user's uuid gives kind 4, while the Room:: target in the test above gives
    // kind 5.
    EXPECT_EQ(chat.kind, 4);
    EXPECT_EQ(chat.target, "u-1001");
    EXPECT_EQ(chat.user->name, "Five");
}

} // namespace
} // namespace dravel::test
