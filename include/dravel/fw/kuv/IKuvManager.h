/*
 * Declares an abstract class with no data members, so the state behind these calls belongs to the
 * class that implements it. Answers reach the caller in two ways: some operations return a value
 * at once, while others take a std::function that receives the result, often beside an int code.
 * Records travel as shared_ptr, so a receiver can keep one after the callback has returned. The
 * slot numbers in the group comments count the operations from 0 in declaration order, which makes
 * that order part of the binary interface: a method inserted in the middle shifts those after it
 * for callers that are not rebuilt.
 */
#pragma once
// The live-service client as the rest of the program sees it: one object
// behind this interface, reached through online::kuvManager(). The
// operations keep their order; overloads share a name.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dravel/fw/kuv/KuvEventType.h"
#include "dravel/fw/kuv/KuvRecords.h"

namespace dravel::fw::json {
// A forward declaration is enough because the type is used here only by const reference; code that
// builds an argument for bandGroup needs the full header.
class NlohmannJsonHelper;
}

namespace dravel::fw::kuv {

class KuvManagerImpl;

using KuvLoginCallback = std::function<void(KuvEventType)>;
using KuvEventHandler = std::function<void(KuvEventType, std::shared_ptr<KuvObject>)>;
using KuvCodeCallback = std::function<void(int)>;
using KuvTextCallback = std::function<void(int, const std::string&)>;
using KuvUserCallback = std::function<void(const std::shared_ptr<KuvUser>&, int)>;
using KuvUsersCallback = std::function<void(const std::vector<std::shared_ptr<KuvUser>>&, int)>;
using KuvFriendMessagesCallback = std::function<void(const std::vector<std::shared_ptr<KuvFriendMesssage>>&, int)>;
using KuvChatHistoryCallback =
    std::function<void(const std::map<std::string, std::vector<std::shared_ptr<KuvChatLog>>>&, int)>;
using KuvCurrentPickCallback = std::function<void(const KuvCurrentPick&, int)>;
using KuvRoomCallback = std::function<void(const std::shared_ptr<KuvRoom>&)>;
using KuvRoomCodeCallback = std::function<void(const std::shared_ptr<KuvRoom>&, int)>;
using KuvGroupCallback = std::function<void(const std::shared_ptr<KuvGroupDetail>&, int)>;
using KuvTeamCallback = std::function<void(const std::shared_ptr<KuvTeam>&, int)>;
using KuvTeamsCallback = std::function<void(const std::vector<std::shared_ptr<KuvTeam>>&, int)>;
using KuvLinkCallback = std::function<void(int, bool)>;

class IKuvManager {
public:
    // There is no callback and no return value, so the call itself tells nothing of the outcome.
    // Passing the shared_ptr by value gives the implementation its own share of the record.
    virtual void requestUserImage(std::shared_ptr<KuvUser> user) = 0;
    virtual const std::string& getCountry() = 0;
    virtual const std::string& getAccessToken() = 0;
    // This reference and the one from getPassword are not const, unlike those of the getters
    // around them: assigning through them changes the referenced string, and the interface has no
    // separate setter for either.
    virtual std::string& getMailAddress() = 0;
    virtual std::string& getPassword() = 0;
    virtual const std::string& getMatchingId() = 0;
    // A std::function may be empty, and calling an empty one throws std::bad_function_call, so an
    // implementation has to test a callback before it calls it.
    virtual void login(KuvLoginCallback callback) = 0;
    // The step is in seconds, not milliseconds: a frame at 60 Hz passes about 0.0167, not 16.7.
    virtual void update(float seconds) = 0;
    virtual const std::string& getUserName() = 0;
    virtual const std::vector<std::uint8_t>& getUserImageData() = 0;
    // The handler receives records as shared_ptr<KuvObject>. A receiver narrows them with virtuals
    // such as asGroupDetail, which KuvGroupDetail overrides to return itself; the raw pointer
    // obtained that way is good only while some shared_ptr still holds the record.
    virtual void initialize(KuvCodeCallback callback, KuvEventHandler handler) = 0;
    virtual void initialize(KuvCodeCallback callback) = 0;
    virtual void terminate() = 0;
    virtual void setEventHandler(KuvEventHandler handler) = 0;
    virtual bool isInitialized() = 0;
    virtual void requestForceLogin() = 0;
    virtual void notifyLoginChanged() = 0;
    virtual bool takeLoginChanged() = 0;
    virtual std::shared_ptr<KuvUser> getUser() = 0;
    virtual void loginWithDialog(KuvLoginCallback callback) = 0;
    // Rooms (slots 20 to 31).
    virtual void createRoom(const CreateRoomParam& param) = 0;
    // The vector is the caller's own, so adding or erasing entries affects no other list, but its
    // elements are shared: a write through one is seen by all holders of that record.
    virtual std::vector<std::shared_ptr<KuvRoom>> getRooms() = 0;
    virtual void enterRoom(const std::string& roomId, KuvTextCallback callback) = 0;
    // Room id and user info are both strings, so swapping them still compiles.
    virtual void enterRoom(const std::string& roomId, const std::string& userInfo, KuvTextCallback callback) = 0;
    virtual void leaveRoom(const std::string& roomId, KuvTextCallback callback) = 0;
    // The first argument is the room's info, not an id. Neither this call nor removeRoom names a
    // room, so the implementation has to find the target in its own state.
    virtual void modifyRoom(const std::string& roomInfo, KuvTextCallback callback) = 0;
    virtual void modifyUser(const std::string& userInfo, KuvTextCallback callback) = 0;
    virtual void removeRoom(KuvTextCallback callback) = 0;
    virtual void forceEstablishRoom(const std::string& roomId) = 0;
    // A bare nullptr converts to this parameter and to the string of the other overload, which
    // makes the call ambiguous; pass a typed empty shared_ptr instead.
    virtual void forceEstablishRoom(std::shared_ptr<KuvRoom> room) = 0;
    // The answer arrives as a code and a text, not as KuvRoom records like those getRooms returns.
    virtual void getAllRoomList(KuvTextCallback callback) = 0;
    virtual std::shared_ptr<KuvRoom> getMyRoom() = 0;
    virtual std::shared_ptr<KuvUser> findRoomUser(const std::string& kuid) = 0;
    // Matching queue (slots 33 to 37).
    virtual void joinMatchingQueue(const std::string& userName, const std::string& password,
                                   KuvRoomCallback callback) = 0;
    // Ports are 16 bits wide: a larger int stored in the vector wraps, so 65616 becomes 80. Check
    // the range before filling it.
    virtual void openRoom(std::shared_ptr<KuvRoom> room, const std::string& serverAddress,
                          const std::vector<std::uint16_t>& ports) = 0;
    virtual void closeRoom(std::shared_ptr<KuvRoom> room) = 0;
    // Holds position 36; removing it would move leaveMatchingQueue from 37 to 36 and shift the
    // operations after it too.
    virtual void reserved() = 0;
    virtual void leaveMatchingQueue() = 0;
    // File storage and device information (slots 38 to 42).
    virtual std::string getHomeUrl() = 0;
    virtual bool isLoggedIn() = 0;
    virtual std::int32_t saveToKuvGame(const char* text) = 0;
    virtual std::int32_t downloadFile(const char* path) = 0;
    virtual std::string buildDeviceInfo() = 0;
    virtual int findLinkedAccount(std::string& out) = 0;
    virtual std::shared_ptr<KuvUser> findUserByUuid(const std::string& uuid) = 0;
    // Takes the same kind of id as findRoomUser. The compiler cannot tell it from the uuid that
    // findUserByUuid expects, as both are plain strings.
    virtual std::shared_ptr<KuvUser> findUserByKuvUid(const std::string& kuid) = 0;
    virtual KuvChatPoller* startChatPolling() = 0;
    virtual void stopChatPolling() = 0;
    virtual std::vector<std::shared_ptr<KuvUser>> getFriends() = 0;
    virtual bool isDefaultMatchingId() = 0;
    // Profiles and friends (slots 50 to 57).
    virtual void getProfile(const std::string& userId, KuvUserCallback callback) = 0;
    // The name filter follows the callback, as in getTeamList, so the callback is not the last
    // argument here.
    virtual void bulkGetProfiles(const std::vector<std::string>& userIds, KuvUsersCallback callback,
                                 const std::string& namelike) = 0;
    virtual void getUserList(const KuvUserListQuery& query, KuvUsersCallback callback) = 0;
    virtual void sendFriendInvitation(const std::vector<std::string>& ids, KuvUsersCallback callback) = 0;
    virtual void approveFriend(const std::vector<std::string>& ids, KuvUsersCallback callback) = 0;
    virtual void removeFriend(const std::vector<std::string>& ids, KuvUsersCallback callback) = 0;
    virtual void getFriendMessages(KuvFriendMessagesCallback callback) = 0;
    virtual void sendFriendMessage(const std::string& message, const std::vector<std::string>& userIds,
                                   KuvCodeCallback callback) = 0;
    // Ready, online status, picks and chat (slots 58 to 73).
    virtual void readyRoom(const std::string& roomId, KuvCodeCallback callback) = 0;
    virtual void checkUserOnlineStatus(const std::vector<std::string>& userIds, KuvUsersCallback callback) = 0;
    virtual void modifyUserOnlineStatus(int status, KuvCodeCallback callback) = 0;
    virtual void pickup(const KuvPickupRequest& pick, KuvCodeCallback callback) = 0;
    virtual void setPickable(const KuvPickableSet& picks, KuvCodeCallback callback) = 0;
    virtual void getCurrentPick(KuvCurrentPickCallback callback) = 0;
    virtual void ready(KuvCodeCallback callback) = 0;
    virtual void undoReady(KuvCodeCallback callback) = 0;
    virtual void selectBan(const KuvBanRequest& ban, KuvCodeCallback callback) = 0;
    virtual void postChatToAll(const std::string& message, KuvCodeCallback callback) = 0;
    // The message comes first and the destination second, the reverse of the id-first order in
    // enterRoom and changeTeam.
    virtual void postChatToTeam(const std::string& message, const std::string& teamId, KuvCodeCallback callback) = 0;
    virtual void postChatToGroup(const std::string& message, KuvCodeCallback callback) = 0;
    virtual void postChat(const std::string& message, const std::string& destination, KuvCodeCallback callback) = 0;
    virtual void postChatToRoom(const std::string& message, KuvCodeCallback callback) = 0;
    virtual void postChatToRoomTeam(const std::string& message, KuvCodeCallback callback) = 0;
    // The map is passed to the callback by const reference; copy it to keep it after the callback
    // returns. Such a copy shares the log records and does not duplicate them.
    virtual void getFriendMessageHistory(int limit, KuvChatHistoryCallback callback) = 0;
    // Groups (slots 74 to 84).
    virtual void createGroup(const CreateGroupParams& params, KuvGroupCallback callback) = 0;
    virtual void inviteGroup(const std::string& userId, KuvCodeCallback callback) = 0;
    // The JSON reference is sure to live only until this call returns, so a request that finishes
    // later needs its own copy. A default-constructed helper stands for no value.
    virtual void bandGroup(const std::string& groupId, const json::NlohmannJsonHelper& groupUserInfo,
                           KuvGroupCallback callback) = 0;
    virtual void rebandGroup(KuvCodeCallback callback) = 0;
    virtual void disbandGroupMember(const std::string& userId, KuvCodeCallback callback) = 0;
    virtual void leaveGroup(KuvCodeCallback callback) = 0;
    virtual void disbandGroup(KuvCodeCallback callback) = 0;
    virtual void getGroupDetail(KuvGroupCallback callback) = 0;
    virtual void changeLeader(const std::string& userId, KuvCodeCallback callback) = 0;
    virtual void modifyGroupInfo(const json::NlohmannJsonHelper& groupInfo, KuvCodeCallback callback) = 0;
    // Concerns a member's JSON, held in KuvGroupUser::groupUserInfo, whereas modifyGroupInfo
    // concerns that of the whole group, held in KuvGroupDetail::groupInfo. Both take the same
    // type, so a mix-up compiles.
    virtual void modifyGroupUser(const json::NlohmannJsonHelper& groupUserInfo, KuvCodeCallback callback) = 0;
    // Teams (slots 85 to 94).
    virtual void getTeamList(int kind, int offset, int limit, KuvTeamsCallback callback,
                             const std::string& namelike) = 0;
    virtual void createTeam(const TeamParams& params, KuvTeamCallback callback) = 0;
    virtual void changeTeam(const std::string& teamId, const TeamParams& params, KuvTeamCallback callback) = 0;
    virtual void disbandTeam(const std::string& teamId, KuvCodeCallback callback) = 0;
    virtual void inviteTeam(const std::string& teamId, const std::vector<std::string>& userIds,
                            KuvCodeCallback callback) = 0;
    virtual void kickTeamMember(const std::string& teamId, const std::vector<std::string>& userIds,
                                KuvCodeCallback callback) = 0;
    virtual void removeTeamMember(const std::string& teamId, const std::vector<std::string>& userIds,
                                  KuvCodeCallback callback) = 0;
    virtual void joinTeams(const std::vector<std::string>& teamIds, KuvCodeCallback callback) = 0;
    virtual void rejectTeams(const std::vector<std::string>& teamIds, KuvCodeCallback callback) = 0;
    virtual void declineTeams(const std::vector<std::string>& teamIds, KuvCodeCallback callback) = 0;
    // Account pages, links and matching ids (slots 95 to 102).
    virtual void getOutwardUser(KuvLinkCallback callback) = 0;
    virtual void linkAccount(KuvLinkCallback callback) = 0;
    // Delivers a room with a code through the callback, whereas getMyRoom returns one directly.
    virtual void getEnterRoom(KuvRoomCodeCallback callback) = 0;
    virtual void changeMatchingId(const std::string& newMatchingId, KuvCodeCallback callback) = 0;
    virtual void changeMatchingIdSuffix(const std::string& suffix, KuvCodeCallback callback) = 0;
    virtual void resetMatchingId(KuvCodeCallback callback) = 0;
    virtual void addBlock(const std::string& targetUserId, KuvCodeCallback callback) = 0;
    virtual void removeBlock(const std::string& targetUserId, KuvCodeCallback callback) = 0;

    // Declared after the numbered operations, so its table entries, two of them under the Itanium
    // C++ ABI, do not disturb the slot numbers above.
    virtual ~IKuvManager() = default;
    // Callers that use the result need the full definition of KuvManagerImpl, which is only
    // forward-declared here.
    virtual KuvManagerImpl* getImpl() = 0;
    virtual void* reservedQuery() = 0;
};

} // namespace dravel::fw::kuv
