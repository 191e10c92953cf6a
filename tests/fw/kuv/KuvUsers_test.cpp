// The profile, user-list and group readers: one user record per uuid, the
// picture requests and their holder bound, the list kinds' extra members,
// and the group record with its leader.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "KuvTestClient.h"
#include "dravel/fw/json/NlohmannJsonHelper.h"

namespace dravel::test {
namespace {

using fw::json::NlohmannJsonHelper;
using fw::kuv::KuvManagerImpl;
using fw::kuv::KuvUser;

// Feeds small JSON texts straight to the client's readers and checks the user and group objects
// that come out. Profiles, list entries and group members are resolved by uuid to one shared
// object, so a later read changes what an earlier read returned, and the order of reads within a
// test matters. New picture URLs additionally pass through the client's request and holder lists.
// Each test runs on its own fixture, so users recorded by one test are not seen by the next. A
// malformed literal makes the parser throw here, before any reader is reached.
NlohmannJsonHelper doc(const char* text)
{
    return NlohmannJsonHelper(nlohmann::json::parse(text));
}

// Signed in as "me", so that the empty uuid is nobody's.
class KuvUsersTest : public ::testing::Test {
protected:
    KuvUsersTest() { client_.getUser()->uuid = "me"; }

    // Members are built in this order and destroyed in reverse: the configuration is loaded and
    // the host exists before the client is constructed, and both outlast it.
    ScopedEngineConfig config_{""};
    KuvTestHost host_;
    KuvManagerImpl client_{host_};
};

using KuvUsers = KuvUsersTest;

TEST_F(KuvUsers, SameUuidSameObject)
{
    const std::shared_ptr<KuvUser> first =
        client_.readProfile(doc(R"({"uuid":"a","kuid":"1","name":"A","profileText":"t","purchaseId":"p"})"));
    first->friendData->isApprovedSendFriendRequest = true;
    first->isApprovedSendTeamRequest = true;
    // Taken before the second read, because that read puts a new friend record on the same user
    // object.
    const auto oldFriendData = first->friendData;

    const std::shared_ptr<KuvUser> again = client_.readProfile(doc(R"({"uuid":"a","name":"B"})"));
    EXPECT_EQ(again, first);
    EXPECT_NE(again->friendData, oldFriendData) << "a fresh friend record";
    EXPECT_FALSE(again->friendData->isApprovedSendFriendRequest);
    EXPECT_FALSE(again->isApprovedSendTeamRequest);
    EXPECT_EQ(again->name, "B");
    EXPECT_EQ(again->kuid, "") << "absent members are assigned empty";
    EXPECT_EQ(again->profileText, "");

    // The signed-in user is updated in place, never entered a second time;
    // a list repeating a uuid yields that one object each time.
    EXPECT_EQ(client_.readProfile(doc(R"({"uuid":"me","name":"Me"})")), client_.getUser());
    EXPECT_EQ(client_.getUser()->name, "Me");
    // Five entries, three of them odd: "a" repeats, 7 is not an object and the last has no uuid.
    // None is dropped, so indices in the result match the array. The last two share one object,
    // and the name "x" comes from the later one. Recorded afterwards are "a", "b" and the empty
    // uuid, hence a size of 3.
    const auto list = client_.readUserList(doc(R"([{"uuid":"a"},{"uuid":"b"},{"uuid":"a"},7,{"name":"x"}])"), 0, 1);
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0], first);
    EXPECT_EQ(list[2], first);
    EXPECT_EQ(list[3], list[4]) << "no uuid: the user recorded under the empty uuid";
    EXPECT_EQ(list[4]->name, "x");
    EXPECT_EQ(client_.users().size(), 3u);
    EXPECT_EQ(client_.users().count("me"), 0u);
    EXPECT_EQ(client_.users().at(""), list[3]);
}

TEST_F(KuvUsers, OnlineStatusOnlyWhenPresent)
{
    struct Case {
        const char* profile;
        int status;
    };
    // The cases share the uuid "s" and build on each other, so they can't be reordered: the first
    // sees the initial -1, the second stores 3, and the third has no status and must still find 3.
    // The rest cover conversion: the text "2" gives 2, true gives 1, and a text that is no number
    // gives 0 instead of keeping the old value.
    for (const Case& c :
         {Case{R"({"uuid":"s"})", -1}, Case{R"({"uuid":"s","onlineStatus":3})", 3}, Case{R"({"uuid":"s"})", 3},
          Case{R"({"uuid":"s","onlineStatus":"2"})", 2}, Case{R"({"uuid":"s","onlineStatus":true})", 1},
          Case{R"({"uuid":"s","onlineStatus":"busy"})", 0}}) {
        SCOPED_TRACE(c.profile);
        EXPECT_EQ(client_.readProfile(doc(c.profile))->onlineStatus, c.status);
    }
}

TEST_F(KuvUsers, PictureUrlDecidesTheRequest)
{
    const std::shared_ptr<KuvUser> user = client_.readProfile(doc(R"({"uuid":"p","profileImageUrl":""})"));
    EXPECT_TRUE(client_.imageRequests().empty()) << "no URL, nothing asked";

    client_.readProfile(doc(R"({"uuid":"p","profileImageUrl":"https://h/1"})"));
    client_.readProfile(doc(R"({"uuid":"p","profileImageUrl":"https://h/1"})"));
    // Compares the whole list, so a second entry for the same user would fail even though the URL
    // was read twice while no bytes had arrived.
    EXPECT_EQ(client_.imageRequests(), (std::vector<std::shared_ptr<KuvUser>>{user})) << "asked for once";
    EXPECT_EQ(client_.imageHolders().size(), 1u);

    // Stands in for a finished download. The user stays in the holder list, which is why the
    // counts below remain 1.
    user->image->data = {1, 2, 3};
    const std::shared_ptr<KuvUser::Image> record = user->image;
    client_.readProfile(doc(R"({"uuid":"p","profileImageUrl":"https://h/1"})"));
    EXPECT_EQ(user->image->data.size(), 3u) << "same URL with bytes: kept";
    EXPECT_EQ(client_.imageHolders().size(), 1u) << "and not asked for";

    client_.readProfile(doc(R"({"uuid":"p","profileImageUrl":"https://h/2"})"));
    // The image record is reused, not replaced, so whoever kept a pointer to it sees the new URL
    // and the cleared bytes.
    EXPECT_EQ(user->image, record);
    EXPECT_TRUE(user->image->data.empty()) << "a new URL clears the bytes";
    EXPECT_EQ(user->image->url, "https://h/2");
    EXPECT_EQ(client_.imageHolders().size(), 1u) << "still waiting for its download: asked for once";
}

TEST_F(KuvUsers, HolderBoundClearsOldestBytes)
{
    std::vector<std::shared_ptr<KuvUser>> users;
    // The bound is inclusive on purpose: with a limit of 500 this makes 501 users, one more than
    // the holder list takes.
    for (int i = 0; i <= KuvManagerImpl::maximageholders_; ++i) {
        auto user = std::make_shared<KuvUser>();
        user->image->url = "https://h/" + std::to_string(i);
        // One byte is enough, as only the size is checked; the value wraps after 255, so user 256
        // holds 0 again.
        user->image->data = {std::uint8_t(i)};
        users.push_back(user);
    }
    // Fills the holder list exactly to its bound, which must not yet cost anybody their bytes.
    for (int i = 0; i < KuvManagerImpl::maximageholders_; ++i) client_.requestUserImage(users[i]);
    EXPECT_EQ(users[0]->image->data.size(), 1u);
    // Asking again doesn't move the user to the back either: users[0] is still the oldest when the
    // next request pushes one out.
    client_.requestUserImage(users[0]);
    EXPECT_EQ(client_.imageHolders().size(), 500u) << "already asked for: nothing happens";

    client_.requestUserImage(users[500]);
    EXPECT_TRUE(users[0]->image->data.empty()) << "the oldest holder loses its bytes";
    EXPECT_EQ(users[0]->image->url, "https://h/0") << "but not its URL";
    EXPECT_EQ(users[1]->image->data.size(), 1u);
    EXPECT_EQ(client_.imageHolders().size(), 500u);
    EXPECT_EQ(client_.imageHolders().front(), users[1]);
    EXPECT_EQ(client_.imageHolders().back(), users[500]);
    client_.requestUserImage(nullptr);
    // 500 first requests plus users[500] make 501. The repeated and the null request add nothing,
    // and losing the holder place doesn't take users[0] off the request list, which is not held to
    // the 500.
    EXPECT_EQ(client_.imageRequests().size(), 501u);
}

TEST_F(KuvUsers, ListKindsReadTheirExtras)
{
    // Both entries carry every extra at once, so only the kind passed to the reader decides which
    // are used and where they go.
    const char* entry =
        R"([{"uuid":"k","isApproved":true,"isNew":true,"limitDate":"2026-03-04T05:06:07.008Z"},
            {"uuid":"e","isApproved":true,"isNew":true,"limitDate":""}])";
    struct Case {
        int kind;
        bool sentApproved;
        bool receivedNew;
        bool teamApproved;
        bool sentDate;
        bool receivedDate;
    };
    // Kind 2 stores isApproved and limitDate on the sent side, kind 3 stores isNew and limitDate
    // on the received side, and kind 5 stores isApproved as the team flag; 0, 1 and 4 take none.
    // The same uuids are read each time, so kind 3 expecting no sent approval also shows that kind
    // 2's values are gone.
    for (const Case& c : {Case{0, false, false, false, false, false}, Case{1, false, false, false, false, false},
                          Case{2, true, false, false, true, false}, Case{3, false, true, false, false, true},
                          Case{4, false, false, false, false, false}, Case{5, false, false, true, false, false}}) {
        SCOPED_TRACE(c.kind);
        const auto users = client_.readUserList(doc(entry), 0, c.kind);
        ASSERT_EQ(users.size(), 2u);
        // Must be fetched after the read, since each read gives the user a new friend record.
        const fw::kuv::KuvFriendUserData& data = *users[0]->friendData;
        EXPECT_EQ(data.isApprovedSendFriendRequest, c.sentApproved);
        EXPECT_EQ(data.isNewReceiveFriendRequest, c.receivedNew);
        EXPECT_EQ(users[0]->isApprovedSendTeamRequest, c.teamApproved);
        EXPECT_EQ(data.sendFriendRequestLimitDate.isValid(), c.sentDate);
        EXPECT_EQ(data.receiveFriendRequestLimitDate.isValid(), c.receivedDate);
        EXPECT_FALSE(users[1]->friendData->sendFriendRequestLimitDate.isValid()) << "an empty text stays unset";
        EXPECT_FALSE(users[1]->friendData->receiveFriendRequestLimitDate.isValid());
    }
    const auto sent = client_.readUserList(doc(entry), 0, 2);
    // Milliseconds since 1970 in UTC: 20516 days are 1772582400 s, 05:06:07 adds 18367 s, and the
    // fraction .008 adds the final 8 ms.
    EXPECT_EQ(sent[0]->friendData->sendFriendRequestLimitDate.epoch, 1772600767008);
    EXPECT_TRUE(client_.readUserList(doc(entry), -20404, 2).empty()) << "a failed answer";
    EXPECT_TRUE(client_.readUserList(doc(R"({"uuid":"k"})"), 0, 2).empty()) << "not an array";
    EXPECT_TRUE(client_.readUserList(NlohmannJsonHelper(), 0, 2).empty());
}

TEST_F(KuvUsers, GroupMembersAndLastLeader)
{
    // Recorded in advance, so the group read below has to find this user and rename it from
    // "known" to "One" instead of making another.
    client_.readProfile(doc(R"({"uuid":"m1","name":"known"})"));
    const auto group = client_.readGroupDetail(doc(R"({"groupId":"g","groupInfo":{"k":[1]},"members":[
        {"userProfile":{"uuid":"m1","name":"One"},"groupUserInfo":"x","isLeader":true,"groupUserStatus":2},
        {"userProfile":{"uuid":"m2"},"isLeader":false},
        {"groupUserInfo":null,"isLeader":true,"groupUserStatus":"5"}]})"));
    EXPECT_EQ(group->groupId, "g");
    ASSERT_NE(group->groupInfo, nullptr);
    EXPECT_EQ(group->groupInfo->dump(), R"({"k":[1]})");
    ASSERT_EQ(group->members.size(), 3u);
    EXPECT_EQ(group->members[0]->user, client_.users().at("m1"));
    EXPECT_EQ(group->members[0]->user->name, "One");
    // The info is kept as JSON, so a text dumps with its quotes.
    EXPECT_EQ(group->members[0]->groupUserInfo->dump(), R"("x")");
    EXPECT_EQ(group->members[0]->groupUserStatus, 2);
    EXPECT_EQ(group->members[1]->groupUserInfo, nullptr);
    EXPECT_EQ(group->members[1]->groupUserStatus, 0) << "absent: 0";
    EXPECT_EQ(group->members[2]->user, client_.users().at("")) << "no profile: the empty uuid";
    // Members 0 and 2 are both marked as leader; the later one replaces the earlier.
    EXPECT_EQ(group->leader, group->members[2]) << "the last leader wins";
    EXPECT_EQ(client_.currentGroup(), nullptr) << "reading is not joining";

    // An object in place of the members array counts as no members, and the group itself is still
    // returned.
    const auto bare = client_.readGroupDetail(doc(R"({"members":{"a":1}})"));
    EXPECT_EQ(bare->groupInfo, nullptr);
    EXPECT_TRUE(bare->members.empty());
    EXPECT_EQ(bare->leader, nullptr);
}

TEST_F(KuvUsers, GroupMemberLookup)
{
    EXPECT_EQ(client_.findGroupMember(doc(R"({"uuid":"m2"})")), nullptr) << "no current group";
    // "m2" appears twice. Both members refer to the same user object, so the lookup result is
    // compared with the member, not with its user.
    client_.setCurrentGroup(client_.readGroupDetail(doc(
        R"({"members":[{"userProfile":{"uuid":"m1"}},{"userProfile":{"uuid":"m2"}},{"userProfile":{"uuid":"m2"}}]})")));
    const auto& members = client_.currentGroup()->members;
    EXPECT_EQ(client_.findGroupMember(doc(R"({"uuid":"m2"})")), members[1]) << "the first match";
    EXPECT_EQ(client_.findGroupMember(doc(R"({"uuid":"m3"})")), nullptr);
    // "m1" is in the group, but under the key "id" it is not looked at.
    EXPECT_EQ(client_.findGroupMember(doc(R"({"id":"m1"})")), nullptr) << "no uuid member";
}

} // namespace
} // namespace dravel::test
