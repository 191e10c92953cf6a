/*
 * Stands in for the whole client interface without doing any work. Most requests that take a
 * callback call it before they return, queries give fixed values or the fake's own members, and
 * the remaining operations do nothing. The only state is one user object and three strings. A test
 * signs in by setting the user's kuid, which isLoggedIn reads at each call. Because callbacks run
 * inside the request, a caller must not hold a non-recursive lock that its callback takes as well.
 */
#pragma once
// A live-service client for tests of its callers: signed out, no network,
// every request answered at once with kAnswer; a test derives and replaces
// the operations it watches.
#include <string>
#include <vector>

#include "dravel/fw/json/NlohmannJsonHelper.h"
#include "dravel/fw/kuv/IKuvManager.h"

namespace dravel::test {

// There is no queue: nothing is kept for update() to deliver later, so a test needs no pump loop
// or wait to see an answer. Callbacks are called without a check for emptiness, so a caller has to
// pass a callable one.
class FakeKuvManager : public fw::kuv::IKuvManager {
public:
    // Used both for the code given to callbacks and for calls that return a code directly, such as
    // saveToKuvGame, so a test can compare either against one constant.
    static constexpr int kAnswer = -15006;
    using Kuv = fw::kuv::IKuvManager;

    // The request is dropped, so the user's image data stays as the test left it.
    void requestUserImage(std::shared_ptr<fw::kuv::KuvUser>) override {}
    // text_ backs three getters: country, access token and matching id. Nothing in this class
    // writes it, so all three read as empty.
    const std::string& getCountry() override { return text_; }
    const std::string& getAccessToken() override { return text_; }
    // Mail address and password go out as mutable references, so a caller can write through them
    // and the next call returns what was written. Their separate strings keep such a write from
    // showing up in the other getters.
    std::string& getMailAddress() override { return mail_; }
    std::string& getPassword() override { return password_; }
    const std::string& getMatchingId() override { return text_; }
    // The callback is dropped, not called, and loginWithDialog does the same. A test that needs a
    // login result must override the one its caller uses.
    void login(fw::kuv::KuvLoginCallback) override {}
    void update(float) override {}
    // Reads through user_, so a test changes the name by writing to the object it gets from
    // user().
    const std::string& getUserName() override { return user_->name; }
    // Returns a reference into the user's image, so that pointer must not be null when this is
    // called.
    const std::vector<std::uint8_t>& getUserImageData() override { return user_->image->data; }
    // Neither overload calls its code callback or stores the event handler, and isInitialized
    // answers false afterwards as well. A caller that waits for start-up needs overrides for both.
    void initialize(fw::kuv::KuvCodeCallback, fw::kuv::KuvEventHandler) override {}
    void initialize(fw::kuv::KuvCodeCallback) override {}
    void terminate() override {}
    void setEventHandler(fw::kuv::KuvEventHandler) override {}
    bool isInitialized() override { return false; }
    void requestForceLogin() override {}
    void notifyLoginChanged() override {}
    // False even after notifyLoginChanged, because no flag is kept between the two.
    bool takeLoginChanged() override { return false; }
    // Hands out shared ownership of the same object that user() gives, so a caller may keep it
    // longer than the fake lives, and changes on either side are visible to the other.
    std::shared_ptr<fw::kuv::KuvUser> getUser() override { return user_; }
    void loginWithDialog(fw::kuv::KuvLoginCallback) override {}
    // The callback travels inside the parameter object here, so a test that overrides this finds
    // it there and not as a separate argument.
    void createRoom(const fw::kuv::CreateRoomParam& param) override { param.callback(kAnswer, {}); }
    std::vector<std::shared_ptr<fw::kuv::KuvRoom>> getRooms() override { return {}; }
    // Text callbacks take the code first and the payload second, while the user, group and team
    // callbacks further down take the payload first. Keep that order when overriding.
    void enterRoom(const std::string&, fw::kuv::KuvTextCallback callback) override { callback(kAnswer, {}); }
    void enterRoom(const std::string&, const std::string&, fw::kuv::KuvTextCallback callback) override
    {
        callback(kAnswer, {});
    }
    void leaveRoom(const std::string&, fw::kuv::KuvTextCallback callback) override { callback(kAnswer, {}); }
    void modifyRoom(const std::string&, fw::kuv::KuvTextCallback callback) override { callback(kAnswer, {}); }
    void modifyUser(const std::string&, fw::kuv::KuvTextCallback callback) override { callback(kAnswer, {}); }
    void removeRoom(fw::kuv::KuvTextCallback callback) override { callback(kAnswer, {}); }
    // Neither overload has a callback to answer, and no room is recorded: getMyRoom still gives
    // null afterwards.
    void forceEstablishRoom(const std::string&) override {}
    void forceEstablishRoom(std::shared_ptr<fw::kuv::KuvRoom>) override {}
    void getAllRoomList(fw::kuv::KuvTextCallback callback) override { callback(kAnswer, {}); }
    std::shared_ptr<fw::kuv::KuvRoom> getMyRoom() override { return nullptr; }
    std::shared_ptr<fw::kuv::KuvUser> findRoomUser(const std::string&) override { return nullptr; }
    // Unlike enterRoom or leaveRoom, this drops its callback, so a test that needs a match result
    // must override it.
    void joinMatchingQueue(const std::string&, const std::string&, fw::kuv::KuvRoomCallback) override {}
    void openRoom(std::shared_ptr<fw::kuv::KuvRoom>, const std::string&, const std::vector<std::uint16_t>&) override {}
    void closeRoom(std::shared_ptr<fw::kuv::KuvRoom>) override {}
    void reserved() override {}
    void leaveMatchingQueue() override {}
    std::string getHomeUrl() override { return {}; }
    // Worked out from the user at each call, with no flag of its own: after user()->kuid = "u1" it
    // is true, and after clearing the kuid it is false again.
    bool isLoggedIn() override { return !user_->kuid.empty(); }
    std::int32_t saveToKuvGame(const char*) override { return kAnswer; }
    std::int32_t downloadFile(const char*) override { return kAnswer; }
    std::string buildDeviceInfo() override { return {}; }
    // The string passed in is left untouched, so a caller finds its own old value there beside the
    // returned code.
    int findLinkedAccount(std::string&) override { return kAnswer; }
    std::shared_ptr<fw::kuv::KuvUser> findUserByUuid(const std::string&) override { return nullptr; }
    std::shared_ptr<fw::kuv::KuvUser> findUserByKuvUid(const std::string&) override { return nullptr; }
    // Null, so there is no poller to drive, and stopChatPolling has nothing to undo.
    fw::kuv::KuvChatPoller* startChatPolling() override { return nullptr; }
    void stopChatPolling() override {}
    std::vector<std::shared_ptr<fw::kuv::KuvUser>> getFriends() override { return {}; }
    // A fixed answer, not derived from text_, so overriding getMatchingId alone does not change
    // it.
    bool isDefaultMatchingId() override { return true; }
    // The user is null beside the code, so a callback has to allow for null before it reads the
    // profile.
    void getProfile(const std::string&, fw::kuv::KuvUserCallback callback) override { callback(nullptr, kAnswer); }
    // The list is empty however many ids were asked for; there is no entry per id.
    void bulkGetProfiles(const std::vector<std::string>&, fw::kuv::KuvUsersCallback callback,
                         const std::string&) override
    {
        callback({}, kAnswer);
    }
    void getUserList(const fw::kuv::KuvUserListQuery&, fw::kuv::KuvUsersCallback callback) override
    {
        callback({}, kAnswer);
    }
    void sendFriendInvitation(const std::vector<std::string>&, fw::kuv::KuvUsersCallback callback) override
    {
        callback({}, kAnswer);
    }
    // Friend operations leave no trace: getFriends is still empty after an approval, so a test
    // that follows a changing list has to override both.
    void approveFriend(const std::vector<std::string>&, fw::kuv::KuvUsersCallback callback) override
    {
        callback({}, kAnswer);
    }
    void removeFriend(const std::vector<std::string>&, fw::kuv::KuvUsersCallback callback) override
    {
        callback({}, kAnswer);
    }
    void getFriendMessages(fw::kuv::KuvFriendMessagesCallback callback) override { callback({}, kAnswer); }
    void sendFriendMessage(const std::string&, const std::vector<std::string>&,
                           fw::kuv::KuvCodeCallback callback) override
    {
        callback(kAnswer);
    }
    void readyRoom(const std::string&, fw::kuv::KuvCodeCallback callback) override { callback(kAnswer); }
    void checkUserOnlineStatus(const std::vector<std::string>&, fw::kuv::KuvUsersCallback callback) override
    {
        callback({}, kAnswer);
    }
    void modifyUserOnlineStatus(int, fw::kuv::KuvCodeCallback callback) override { callback(kAnswer); }
    void pickup(const fw::kuv::KuvPickupRequest&, fw::kuv::KuvCodeCallback callback) override { callback(kAnswer); }
    void setPickable(const fw::kuv::KuvPickableSet&, fw::kuv::KuvCodeCallback callback) override { callback(kAnswer); }
    void getCurrentPick(fw::kuv::KuvCurrentPickCallback callback) override { callback({}, kAnswer); }
    void ready(fw::kuv::KuvCodeCallback callback) override { callback(kAnswer); }
    void undoReady(fw::kuv::KuvCodeCallback callback) override { callback(kAnswer); }
    void selectBan(const fw::kuv::KuvBanRequest&, fw::kuv::KuvCodeCallback callback) override { callback(kAnswer); }
    void postChatToAll(const std::string&, fw::kuv::KuvCodeCallback callback) override { callback(kAnswer); }
    void postChatToTeam(const std::string&, const std::string&, fw::kuv::KuvCodeCallback callback) override
    {
        callback(kAnswer);
    }
    void postChatToGroup(const std::string&, fw::kuv::KuvCodeCallback callback) override { callback(kAnswer); }
    void postChat(const std::string&, const std::string&, fw::kuv::KuvCodeCallback callback) override
    {
        callback(kAnswer);
    }
    void postChatToRoom(const std::string&, fw::kuv::KuvCodeCallback callback) override { callback(kAnswer); }
    void postChatToRoomTeam(const std::string&, fw::kuv::KuvCodeCallback callback) override { callback(kAnswer); }
    void getFriendMessageHistory(int, fw::kuv::KuvChatHistoryCallback callback) override { callback({}, kAnswer); }
    // No group is made. The callback gets null, and a later getGroupDetail gives null too.
    void createGroup(const fw::kuv::CreateGroupParams&, fw::kuv::KuvGroupCallback callback) override
    {
        callback(nullptr, kAnswer);
    }
    void inviteGroup(const std::string&, fw::kuv::KuvCodeCallback callback) override { callback(kAnswer); }
    void bandGroup(const std::string&, const fw::json::NlohmannJsonHelper&, fw::kuv::KuvGroupCallback callback) override
    {
        callback(nullptr, kAnswer);
    }
    void rebandGroup(fw::kuv::KuvCodeCallback callback) override { callback(kAnswer); }
    void disbandGroupMember(const std::string&, fw::kuv::KuvCodeCallback callback) override { callback(kAnswer); }
    void leaveGroup(fw::kuv::KuvCodeCallback callback) override { callback(kAnswer); }
    void disbandGroup(fw::kuv::KuvCodeCallback callback) override { callback(kAnswer); }
    void getGroupDetail(fw::kuv::KuvGroupCallback callback) override { callback(nullptr, kAnswer); }
    void changeLeader(const std::string&, fw::kuv::KuvCodeCallback callback) override { callback(kAnswer); }
    void modifyGroupInfo(const fw::json::NlohmannJsonHelper&, fw::kuv::KuvCodeCallback callback) override
    {
        callback(kAnswer);
    }
    void modifyGroupUser(const fw::json::NlohmannJsonHelper&, fw::kuv::KuvCodeCallback callback) override
    {
        callback(kAnswer);
    }
    void getTeamList(int, int, int, fw::kuv::KuvTeamsCallback callback, const std::string&) override
    {
        callback({}, kAnswer);
    }
    void createTeam(const fw::kuv::TeamParams&, fw::kuv::KuvTeamCallback callback) override
    {
        callback(nullptr, kAnswer);
    }
    void changeTeam(const std::string&, const fw::kuv::TeamParams&, fw::kuv::KuvTeamCallback callback) override
    {
        callback(nullptr, kAnswer);
    }
    void disbandTeam(const std::string&, fw::kuv::KuvCodeCallback callback) override { callback(kAnswer); }
    void inviteTeam(const std::string&, const std::vector<std::string>&, fw::kuv::KuvCodeCallback callback) override
    {
        callback(kAnswer);
    }
    void kickTeamMember(const std::string&, const std::vector<std::string>&, fw::kuv::KuvCodeCallback callback) override
    {
        callback(kAnswer);
    }
    void removeTeamMember(const std::string&, const std::vector<std::string>&,
                          fw::kuv::KuvCodeCallback callback) override
    {
        callback(kAnswer);
    }
    void joinTeams(const std::vector<std::string>&, fw::kuv::KuvCodeCallback callback) override { callback(kAnswer); }
    void rejectTeams(const std::vector<std::string>&, fw::kuv::KuvCodeCallback callback) override { callback(kAnswer); }
    void declineTeams(const std::vector<std::string>&, fw::kuv::KuvCodeCallback callback) override
    {
        callback(kAnswer);
    }
    // Here the code comes first and a plain false follows it, unlike the payload-first callbacks
    // around it.
    void getOutwardUser(fw::kuv::KuvLinkCallback callback) override { callback(kAnswer, false); }
    void linkAccount(fw::kuv::KuvLinkCallback callback) override { callback(kAnswer, false); }
    void getEnterRoom(fw::kuv::KuvRoomCodeCallback callback) override { callback(nullptr, kAnswer); }
    void changeMatchingId(const std::string&, fw::kuv::KuvCodeCallback callback) override { callback(kAnswer); }
    void changeMatchingIdSuffix(const std::string&, fw::kuv::KuvCodeCallback callback) override { callback(kAnswer); }
    void resetMatchingId(fw::kuv::KuvCodeCallback callback) override { callback(kAnswer); }
    void addBlock(const std::string&, fw::kuv::KuvCodeCallback callback) override { callback(kAnswer); }
    void removeBlock(const std::string&, fw::kuv::KuvCodeCallback callback) override { callback(kAnswer); }
    // A caller that reaches past the interface for the implementation gets null and must cope with
    // it.
    fw::kuv::KuvManagerImpl* getImpl() override { return nullptr; }
    void* reservedQuery() override { return nullptr; }

    // The signed-in user: "signed in" once its kuid is set.
    const std::shared_ptr<fw::kuv::KuvUser>& user() { return user_; }

private:
    // Made together with the fake and not replaced in this class, so user() is non-null from the
    // start. The reference from getUserName stays valid as long as this object lives.
    std::shared_ptr<fw::kuv::KuvUser> user_ = std::make_shared<fw::kuv::KuvUser>();
    // Private, so a derived test that needs a country, token or matching id overrides the getter
    // instead of setting this.
    std::string text_;
    std::string mail_;
    std::string password_;
};

} // namespace dravel::test
