#pragma once
// The live-service client. Sections by file:
//   KuvManagerImpl.cpp          construction, endpoints, URLs, terminate, small slots
//   KuvManagerImpl_ids.cpp      request ids, device information, time stamps, events
//   KuvManagerImpl_http.cpp     the login flow's HTTP jobs (form post, sign-in, download)
//   KuvManagerImpl_storage.cpp  the service's file storage
//   KuvManagerImpl_api.cpp      the REST job queue
//   KuvRooms.cpp                the room list, its members, room objects, the state step
//   KuvManagerImpl_socket.cpp   the JSON-RPC connection: URL, keep-alive, one message a frame
//   KuvManagerImpl_rpc.cpp      sending requests and completing them with their answers
//   KuvRoomNotices.cpp          the room, member and matching notifications
//   KuvManagerImpl_rooms.cpp    the room requests
//   KuvManagerImpl_chat.cpp     ready, online status, picks, bans and chat
//   KuvGroupRequests.cpp        the group and matching-id requests
//   KuvAccountLink.cpp          the account link's step machine and the outward-user page
//   KuvUsers.cpp, KuvGroups.cpp profile, user-list and group readers
//   KuvFriends*.cpp             profiles, user lists, friends and friend messages
//   KuvTeams.cpp, KuvBlockList.cpp  the team requests and the block list
//   KuvPictures.cpp             the profile picture pump
//   KuvLoginSteps.cpp           the login step machine: sign-in, account link, profile
//   KuvLoginSocketSteps.cpp     the login's socket steps, its end and the linked id
//   KuvPartyNotices.cpp         the pick, group and chat notifications
//   KuvMatching.cpp             the matching queue and the game-server announcements
#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "dravel/fw/kuv/IKuvManager.h"
#include "dravel/fw/kuv/KuvGroupRecords.h"
#include "dravel/fw/net/WebSocket.h"
#include "dravel/fw/thread/JobManager.h"
#include "dravel/fw/net/AmqpClient.h"
#include "fw/kuv/JsonRpcRequest.h"
#include "fw/kuv/KuvAccountSession.h"
#include "fw/kuv/KuvHost.h"

namespace dravel::fw::kuv {

class KuvManagerImpl final : public IKuvManager {
public:
    using JsonRpcRequestBase = kuv::JsonRpcRequestBase;
    using ApiCallback = std::function<void(const json::NlohmannJsonHelper&, int)>;

    // The form bodies of the login flow's HTTP jobs and their answer.
    struct HttpJob {
        std::vector<std::string> bodyparts;
        std::string url;
        std::string responsetext;
        std::vector<std::uint8_t> responsebytes;
    };

    // The host must outlive the client.
    explicit KuvManagerImpl(KuvHost& host);
    ~KuvManagerImpl() override;
    KuvManagerImpl(const KuvManagerImpl&) = delete;
    KuvManagerImpl& operator=(const KuvManagerImpl&) = delete;

    void requestUserImage(std::shared_ptr<KuvUser> user) override;
    const std::string& getCountry() override { return country_; }
    const std::string& getAccessToken() override { return accesstoken_; }
    std::string& getMailAddress() override { return mailaddress_; }
    std::string& getPassword() override { return password_; }
    const std::string& getMatchingId() override { return matchingid_; }
    void login(KuvLoginCallback callback) override;
    void update(float seconds) override;
    const std::string& getUserName() override { return user_->name; }
    const std::vector<std::uint8_t>& getUserImageData() override;
    void initialize(KuvCodeCallback callback, KuvEventHandler handler) override;
    void initialize(KuvCodeCallback callback) override;
    void terminate() override;
    void setEventHandler(KuvEventHandler handler) override { eventhandler_ = std::move(handler); }
    bool isInitialized() override { return initialized_; }
    void requestForceLogin() override { forcelogin_ = true; }
    void notifyLoginChanged() override { loginchanged_ = true; }
    bool takeLoginChanged() override;
    std::shared_ptr<KuvUser> getUser() override { return user_; }
    void loginWithDialog(KuvLoginCallback callback) override;
    void createRoom(const CreateRoomParam& param) override;
    std::vector<std::shared_ptr<KuvRoom>> getRooms() override { return rooms_; }
    void enterRoom(const std::string& roomId, KuvTextCallback callback) override;
    void enterRoom(const std::string& roomId, const std::string& userInfo, KuvTextCallback callback) override;
    void leaveRoom(const std::string& roomId, KuvTextCallback callback) override;
    void modifyRoom(const std::string& roomInfo, KuvTextCallback callback) override;
    void modifyUser(const std::string& userInfo, KuvTextCallback callback) override;
    void removeRoom(KuvTextCallback callback) override;
    void forceEstablishRoom(const std::string& roomId) override;
    void forceEstablishRoom(std::shared_ptr<KuvRoom> room) override;
    void getAllRoomList(KuvTextCallback callback) override;
    std::shared_ptr<KuvRoom> getMyRoom() override;
    std::shared_ptr<KuvUser> findRoomUser(const std::string& kuid) override;
    void joinMatchingQueue(const std::string& userName, const std::string& password, KuvRoomCallback callback) override;
    void openRoom(std::shared_ptr<KuvRoom> room, const std::string& serverAddress,
                  const std::vector<std::uint16_t>& ports) override;
    void closeRoom(std::shared_ptr<KuvRoom> room) override;
    void reserved() override {}
    void leaveMatchingQueue() override { mqclient_.reset(); }
    std::string getHomeUrl() override { return webPageUrl("/home/"); }
    bool isLoggedIn() override { return user_ && !user_->kuid.empty(); }
    std::int32_t saveToKuvGame(const char* text) override;
    std::int32_t downloadFile(const char* path) override;
    std::string buildDeviceInfo() override;
    int findLinkedAccount(std::string& out) override;
    std::shared_ptr<KuvUser> findUserByUuid(const std::string& uuid) override;
    std::shared_ptr<KuvUser> findUserByKuvUid(const std::string& kuid) override;
    KuvChatPoller* startChatPolling() override;
    void stopChatPolling() override { pollingwanted_ = false; }
    std::vector<std::shared_ptr<KuvUser>> getFriends() override { return friends_; }
    bool isDefaultMatchingId() override { return matchingid_ == defaultmatchingid_; }
    void getProfile(const std::string& userId, KuvUserCallback callback) override;
    void bulkGetProfiles(const std::vector<std::string>& userIds, KuvUsersCallback callback,
                         const std::string& namelike) override;
    void getUserList(const KuvUserListQuery& query, KuvUsersCallback callback) override;
    void sendFriendInvitation(const std::vector<std::string>& ids, KuvUsersCallback callback) override;
    void approveFriend(const std::vector<std::string>& ids, KuvUsersCallback callback) override;
    void removeFriend(const std::vector<std::string>& ids, KuvUsersCallback callback) override;
    void getFriendMessages(KuvFriendMessagesCallback callback) override;
    void sendFriendMessage(const std::string& message, const std::vector<std::string>& userIds,
                           KuvCodeCallback callback) override;
    void readyRoom(const std::string& roomId, KuvCodeCallback callback) override;
    void checkUserOnlineStatus(const std::vector<std::string>& userIds, KuvUsersCallback callback) override;
    void modifyUserOnlineStatus(int status, KuvCodeCallback callback) override;
    void pickup(const KuvPickupRequest& pick, KuvCodeCallback callback) override;
    void setPickable(const KuvPickableSet& picks, KuvCodeCallback callback) override;
    void getCurrentPick(KuvCurrentPickCallback callback) override;
    void ready(KuvCodeCallback callback) override;
    void undoReady(KuvCodeCallback callback) override;
    void selectBan(const KuvBanRequest& ban, KuvCodeCallback callback) override;
    void postChatToAll(const std::string& message, KuvCodeCallback callback) override;
    void postChatToTeam(const std::string& message, const std::string& teamId, KuvCodeCallback callback) override;
    void postChatToGroup(const std::string& message, KuvCodeCallback callback) override;
    void postChat(const std::string& message, const std::string& destination, KuvCodeCallback callback) override;
    void postChatToRoom(const std::string& message, KuvCodeCallback callback) override;
    void postChatToRoomTeam(const std::string& message, KuvCodeCallback callback) override;
    void getFriendMessageHistory(int limit, KuvChatHistoryCallback callback) override;
    void createGroup(const CreateGroupParams& params, KuvGroupCallback callback) override;
    void inviteGroup(const std::string& userId, KuvCodeCallback callback) override;
    void bandGroup(const std::string& groupId, const json::NlohmannJsonHelper& groupUserInfo,
                   KuvGroupCallback callback) override;
    void rebandGroup(KuvCodeCallback callback) override;
    void disbandGroupMember(const std::string& userId, KuvCodeCallback callback) override;
    void leaveGroup(KuvCodeCallback callback) override;
    void disbandGroup(KuvCodeCallback callback) override;
    void getGroupDetail(KuvGroupCallback callback) override;
    void changeLeader(const std::string& userId, KuvCodeCallback callback) override;
    void modifyGroupInfo(const json::NlohmannJsonHelper& groupInfo, KuvCodeCallback callback) override;
    void modifyGroupUser(const json::NlohmannJsonHelper& groupUserInfo, KuvCodeCallback callback) override;
    void getTeamList(int kind, int offset, int limit, KuvTeamsCallback callback, const std::string& namelike) override;
    void createTeam(const TeamParams& params, KuvTeamCallback callback) override;
    void changeTeam(const std::string& teamId, const TeamParams& params, KuvTeamCallback callback) override;
    void disbandTeam(const std::string& teamId, KuvCodeCallback callback) override;
    void inviteTeam(const std::string& teamId, const std::vector<std::string>& userIds,
                    KuvCodeCallback callback) override;
    void kickTeamMember(const std::string& teamId, const std::vector<std::string>& userIds,
                        KuvCodeCallback callback) override;
    void removeTeamMember(const std::string& teamId, const std::vector<std::string>& userIds,
                          KuvCodeCallback callback) override;
    void joinTeams(const std::vector<std::string>& teamIds, KuvCodeCallback callback) override;
    void rejectTeams(const std::vector<std::string>& teamIds, KuvCodeCallback callback) override;
    void declineTeams(const std::vector<std::string>& teamIds, KuvCodeCallback callback) override;
    void getOutwardUser(KuvLinkCallback callback) override;
    void linkAccount(KuvLinkCallback callback) override;
    void getEnterRoom(KuvRoomCodeCallback callback) override;
    void changeMatchingId(const std::string& newMatchingId, KuvCodeCallback callback) override;
    void changeMatchingIdSuffix(const std::string& suffix, KuvCodeCallback callback) override;
    void resetMatchingId(KuvCodeCallback callback) override;
    void addBlock(const std::string& targetUserId, KuvCodeCallback callback) override;
    void removeBlock(const std::string& targetUserId, KuvCodeCallback callback) override;
    KuvManagerImpl* getImpl() override { return this; }
    void* reservedQuery() override { return nullptr; }

    // --- the login flow's jobs, run on its job manager (or by a tool) ---
    void resetHttpJob();
    void performHttp(const thread::JobManager::JobStartInfo& info);
    void doLogin(const thread::JobManager::JobStartInfo& info);
    // The sign-in answer's checks; the tokens and the user are stored before
    // them. The result code of the sign-in.
    std::int32_t readLoginAnswer(const std::string& body);
    void downloadHttpJob(const thread::JobManager::JobStartInfo& info);
    HttpJob& httpJob() { return httpjob_; }
    std::int32_t jobResult() const { return jobresult_; }

    // --- the REST queue: queued on "api_job", answered in update ---
    void callApiGet(const std::string& path, ApiCallback callback);
    void callApiPost(const std::string& path, const std::string& contentType, const std::string& body,
                     ApiCallback callback);
    // `grant` is set to the count of tokens received when the request took
    // its token (see tokengrants_).
    std::int32_t requestGetApi(const std::string& url, std::string& responseText, std::uint64_t& grant);
    std::int32_t requestPostApi(const std::string& url, const std::string& contentType, const std::string& body,
                                std::string& responseText, std::uint64_t& grant);
    // Stands in for the HTTPS exchange of every REST job when set (a dry run):
    // called on the job's thread with the method, URL, content type and body,
    // it fills the answer's text and returns the transfer's code.
    using ApiTransport =
        std::function<std::int32_t(const std::string& method, const std::string& url, const std::string& contentType,
                                   const std::string& body, std::string& answer)>;
    void setApiTransport(ApiTransport transport) { apitransport_ = std::move(transport); }
    // The token refresh's success: while a refresh was wanted, every waiting
    // closure runs once, in order, and the wish is cleared.
    void onTokenRefreshed();
    // A task waiting for a fresh token: called once, with true to run (the
    // call is sent again) once a token is held, with false to give up (the
    // caller is answered as refused) when the login ended without one.
    using TokenWaiter = std::function<void(bool refreshed)>;
    // Runs `waiter` at once when a token is held that replaced the one
    // counted by `grant` (see tokengrants_), else keeps it for the next
    // refresh, which it asks for.
    void waitForToken(std::uint64_t grant, TokenWaiter waiter);
    // The end of a login run: no waiting task is dropped (see the .cpp).
    void answerTokenWaiters();
    bool refreshWanted() const { return refreshwanted_; }

    // --- small services of the other parts ---
    std::string newRequestId();
    static std::string md5Hex(const std::string& text);
    static std::string toHex(const std::uint8_t digest[16]);
    static time::Time& parseTime(time::Time& time, const std::string& text);
    int fireEvent(KuvEventType type, std::shared_ptr<KuvObject> object);
    std::string webUrl(const std::string& path) const { return "https://" + webhost_ + path; }
    std::string webPageUrl(const std::string& path);
    std::string apiUrl(const std::string& path) const { return "https://" + apihost_ + path; }
    // A copy taken under the token lock: a refresh may replace the token
    // while a REST job reads it on its worker.
    std::string accessTokenCopy() const;
    // The same, with the count of tokens received so far (see tokengrants_).
    std::string accessTokenCopy(std::uint64_t& grant) const;
    void setAccessToken(const std::string& token);

    // --- the room list and its members (KuvRooms.cpp) ---
    std::shared_ptr<KuvRoom> findRoom(const std::string& roomId) const;
    // Nothing when a room of that id is listed, even another record.
    void addRoom(const std::shared_ptr<KuvRoom>& room);
    void eraseRoom(const std::string& roomId);
    std::shared_ptr<KuvRoom> findRoomOfUser(const std::shared_ptr<KuvUser>& user) const;
    // The first room whose owner is the signed-in user.
    std::shared_ptr<KuvRoom> findOwnedRoom() const;
    // Members are told apart by kuid; each change fires KUV_EVENT_ROOM_UPDATED.
    void addRoomMember(const std::shared_ptr<KuvRoom>& room, const std::shared_ptr<KuvUser>& user);
    void removeRoomMember(const std::shared_ptr<KuvRoom>& room, const std::shared_ptr<KuvUser>& user);
    void readRoom(const std::shared_ptr<KuvRoom>& room, const nlohmann::json& object);
    void fillCpuMembers(const std::shared_ptr<KuvRoom>& room);
    bool isUserInRoom(const std::shared_ptr<KuvRoom>& room) const;
    // Only rises; the state events only while the signed-in user is a member.
    void setRoomState(const std::shared_ptr<KuvRoom>& room, std::int32_t state);
    // UTC epoch milliseconds in the local zone; unset before 1970.
    static time::Time timeOfMilliseconds(std::int64_t epoch);

    // --- users, friends and pictures: the readers keep one KuvUser per uuid ---
    using KuvChatHistory = std::map<std::string, std::vector<std::shared_ptr<KuvChatLog>>>;
    // One channel of the service's chat list.
    struct KuvChatManifestUrl {
        std::int32_t kind = 0;
        std::string name;
        std::string commentManifestUrl;
    };
    static constexpr std::int32_t maximageholders_ = 500;
    std::shared_ptr<KuvUser> readProfile(const json::NlohmannJsonHelper& json);
    // A list answer of `kind`: empty for a negative code or a non-array.
    std::vector<std::shared_ptr<KuvUser>> readUserList(const json::NlohmannJsonHelper& json, int code, int kind);
    void requestUserList(const std::string& path, KuvUsersCallback callback, int kind);
    std::shared_ptr<KuvGroupDetail> readGroupDetail(const json::NlohmannJsonHelper& json);
    std::shared_ptr<KuvGroupUser> findGroupMember(const json::NlohmannJsonHelper& json);
    std::vector<std::shared_ptr<KuvFriendMesssage>> readFriendMessages(const json::NlohmannJsonHelper& json);
    KuvChatHistory readFriendMessageHistory(const json::NlohmannJsonHelper& json);
    void postUserIds(const std::string& path, const std::vector<std::string>& ids, KuvUsersCallback callback);

    // --- teams and the block list (KuvTeams.cpp, KuvBlockList.cpp) ---
    // The user lists of kinds 4 to 6 of getUserList.
    void getTeamMemberList(const std::string& teamId, int offset, int limit, KuvUsersCallback callback,
                           const std::string& namelike);
    void getTeamInviteList(const std::string& teamId, int offset, int limit, KuvUsersCallback callback,
                           const std::string& namelike);
    void getBlockList(int offset, int limit, KuvUsersCallback callback, const std::string& namelike);
    // Empty for a negative code; a list answer that is no array is an empty list.
    static std::shared_ptr<KuvTeam> readTeam(const json::NlohmannJsonHelper& json, int code);
    static std::vector<std::shared_ptr<KuvTeam>> readTeamList(const json::NlohmannJsonHelper& json, int code);
    void requestTeamList(const std::string& path, KuvTeamsCallback callback);
    // The account link's answer: the linked user and the new tokens after
    // a success, then `callback` with the code and the matching flag.
    void readLinkResult(const json::NlohmannJsonHelper& answer, int code, const KuvLinkCallback& callback);
    const std::map<std::string, std::shared_ptr<KuvUser>>& users() const { return users_; }
    const std::vector<std::shared_ptr<KuvUser>>& imageRequests() const { return imagerequests_; }
    const std::deque<std::shared_ptr<KuvUser>>& imageHolders() const { return imageholders_; }
    std::int32_t imageJobState() const { return imagejobstate_; }
    std::shared_ptr<KuvGroupDetail> currentGroup() const { return group_; }
    void setCurrentGroup(std::shared_ptr<KuvGroupDetail> group) { group_ = std::move(group); }

    // --- the JSON-RPC connection (KuvManagerImpl_socket.cpp) ---
    std::string makeSocketUrl(const std::string& path) const;
    // The socket token and the nonce that the connection's URL carries.
    void setSocketCredentials(std::string token, std::string nonce);
    // The connection to "/" on its own connect thread; 0, or -20011 when
    // the thread cannot start (then there is no connection).
    std::int32_t openSocket();
    // A controller of the caller's own (a test's queue) and no connect thread.
    void attachSocket(std::unique_ptr<net::WebSocket::WebSocketControllerBase> controller);
    void closeSocket();
    bool hasSocket() const { return websocket_ != nullptr; }
    bool socketConnected() { return websocket_ && websocket_->isConnected(); }
    // 0 while the connect thread runs, then its result; -15009 without one.
    std::int32_t socketStatus() const;
    // One queued text: 1, 0 when none, negative on error or without a connection.
    std::int32_t receiveSocketText(std::string& text);
    // At most one message: a notification to its handler, an answer to its
    // pending request. The receive result, or -15009 without a connection.
    std::int32_t processSocketMessage();
    // A frame's share: queued messages one after the other until none is
    // left or `budget` has passed (at least one is handled). Their count, or
    // the first negative result.
    static constexpr std::chrono::milliseconds kSocketFrameBudget{4};
    std::int32_t processSocketMessages(std::chrono::steady_clock::duration budget = kSocketFrameBudget);
    bool roomListReceived() const { return roomlistreceived_; }
    std::int32_t pendingError() const { return pendingerror_; }
    std::int32_t helloState() const { return hellostate_; }
    const std::vector<std::shared_ptr<JsonRpcRequestBase>>& pendingRequests() const { return pendingrequests_; }

    // --- JSON-RPC requests (KuvManagerImpl_rpc.cpp) ---
    using RpcTextCallback = JsonRpcRequestBase::TextCallback;
    using RpcResultCallback = JsonRpcRequestBase::ResultCallback;
    // Sends and files the request; failures reach `onResult` if set, else
    // `onDone`, before the call returns.
    template <typename T>
    void callJsonRpc(const std::string& text, bool reloadRooms, std::shared_ptr<T> subject,
                     const RpcTextCallback& onDone, const RpcResultCallback& onResult);
    // A room target files a room request, none a user request.
    void sendRequest(const std::string& text, bool reloadRooms, std::shared_ptr<KuvRoom> room,
                     const RpcTextCallback& onDone, const RpcResultCallback& onResult);
    void sendChatRequest(const std::string& text, std::shared_ptr<KuvChatLog> chat, const RpcTextCallback& onDone,
                         const RpcResultCallback& onResult);
    // The channel kind of a chat destination (KuvChatLog::kind); the target
    // text is set only when the destination names one.
    int classifyChatDestination(const std::string& destination, std::string& targetText) const;

    // --- read by tests and tools ---
    const std::string& envName() const { return envname_; }
    const std::string& webHost() const { return webhost_; }
    const std::string& apiHost() const { return apihost_; }
    const std::string& wsHost() const { return wshost_; }
    const std::string& mqHost() const { return mqhost_; }
    const std::string& queuePrefix() const { return queueprefix_; }
    const std::string& serverEnvEx() const { return serverenvex_; }
    const std::string& oauthState() const { return oauthstate_; }
    const std::string& authorizationUrl() const { return authorizationurl_; }
    const std::string& tokenUrl() const { return tokenurl_; }
    const std::string& forgetPasswordUrl() const { return forgetpasswordurl_; }
    const std::string& mailRegistUrl() const { return mailregisturl_; }
    const std::string& refreshToken() const { return refreshtoken_; }
    bool forceLogin() const { return forcelogin_; }
    std::uint32_t requestCounter() const { return requestcounter_; }
    bool hasApiJobs() const { return apijobs_ != nullptr; }
    std::size_t outwardListenerCount() const { return outwardlisteners_.size(); }
    void setContentsId(const std::string& id) { contentsid_ = id; }

    // --- the login step machine (KuvLoginSteps.cpp, KuvLoginSocketSteps.cpp) ---
    // The server-client session the login asks; the purchase library's
    // unless a test or tool hands another, which must outlive the client.
    void setAccountSession(KuvAccountSession& session) { session_ = &session; }
    std::int32_t step() const { return step_; }
    bool rebootNeeded() const { return rebootneeded_; }
    bool contentsLinked() const { return contentslinked_; }
    std::int32_t linkStep() const { return linkstep_; }
    const std::string& accountKey() const { return accountkey_; }

    // --- the matching queue (KuvMatching.cpp) ---
    bool hasMatchingQueue() const { return mqclient_ != nullptr; }
    // The handler the message-queue client is given, bound to `callback`.
    void handleMatchingMessage(net::AmqpClient::Event event, const std::string& text, const KuvRoomCallback& callback);

private:
    struct ApiData;
    void postApiJob(const std::shared_ptr<ApiData>& data);
    void endApiJob(const std::shared_ptr<ApiData>& data);
    // A REST call's waiter: sends it again, or answers its caller as refused.
    static TokenWaiter apiRetry(std::function<void()> resend, ApiCallback callback);
    void stopJobManager(thread::JobManager*& manager);
    // The account link (KuvAccountLink.cpp): one step a frame from update.
    void linkAccountStep();
    void closeLinkDialog();
    void answerLinkWaiters(int code, bool matching);
    void linkContentsUserByLogin(const std::string& mailAddress, const std::string& password, KuvLinkCallback callback);
    void showOutwardUser(const KuvLinkCallback& callback);
    void readRoomMembers(const std::shared_ptr<KuvRoom>& room, const nlohmann::json& members);
    // The notification handlers reach the rooms and users directly.
    friend struct KuvRoomNotices;
    void sendKeepAlive();
    void dispatchNotification(const std::string& method, const nlohmann::json& params);
    void answerRequest(const std::string& id, const nlohmann::json& message);
    // The client's own record of an answer; false leaves the request pending.
    bool applyResult(const JsonRpcRequestBase& request, const nlohmann::json& result, int& code);
    void applyRoomList(const nlohmann::json& result);
    bool applyEnterRoom(const nlohmann::json& result);
    void applyPostedChat(const JsonRpcRequestBase& request, const nlohmann::json& result);
    void deliver(const JsonRpcRequestBase& request, int code, const nlohmann::json* result);
    // Sends `method` with `params` and a fresh id; the answer's code goes to `callback`.
    void sendCodeRequest(const std::string& method, const std::vector<JsonRpcParam>& params, KuvCodeCallback callback);

    // The login step machine's steps by range, and its helpers.
    void runLoginStep();
    void stepIdle();
    void stepSignIn();
    void stepDialogs();
    void stepLink();
    void stepProfile();
    void stepSocket();
    void finishLogin();
    void closeDialog();
    void startLoginJob(const char* name, void (KuvManagerImpl::*job)(const thread::JobManager::JobStartInfo&));
    bool loginJobDone();
    void failLogin(std::int32_t resume);
    void readOwnProfile(const std::string& text);
    void failGreeting(std::int32_t code);

    // The picture pump: collect, start the job, wait and install.
    void updateUserImages();
    void downloadUserImages(const thread::JobManager::JobStartInfo& info);
    void installUserImages();

    KuvHost& host_;
    std::int32_t step_ = 0;
    std::int32_t loggedstep_ = -1;
    std::int32_t jobresult_ = 0;
    std::uint32_t requestcounter_ = 0;
    float elapsed_ = 0;
    bool loginrequested_ = false;
    bool initialized_ = false;
    bool forcelogin_ = false;
    bool loginchanged_ = false;
    bool dialogmode_ = false;
    std::string mailaddress_;
    std::string password_;
    std::string webhost_;
    std::string apihost_;
    std::string wshost_;
    std::string mqhost_;
    std::string envname_;
    std::string refreshtoken_;
    std::string accesstoken_;
    // How many tokens were set (an empty one is none): a request refused for
    // its token reads it to tell a token since replaced from the one held.
    std::uint64_t tokengrants_ = 0;
    mutable std::mutex tokenmutex_;
    std::string forgetpasswordurl_;
    std::string mailregisturl_;
    std::string tokenurl_;
    std::string authorizationurl_;
    std::string country_;
    KuvLoginCallback onloginresult_;
    thread::JobManager* loginjobs_ = nullptr;
    HttpJob httpjob_;
    thread::JobManager* imagejobs_ = nullptr;
    std::string clientid_;
    std::string contentsid_;
    std::string matchingid_;
    std::string queueprefix_ = "to_game_server_matching";
    std::string oauthstate_;
    std::string serverenvex_;
    KuvEventHandler eventhandler_;
    std::shared_ptr<KuvUser> user_;
    std::vector<std::shared_ptr<KuvRoom>> rooms_;
    std::map<std::string, std::shared_ptr<KuvUser>> users_;
    std::vector<std::shared_ptr<KuvUser>> friends_;
    std::vector<std::shared_ptr<KuvUser>> imagerequests_;
    std::deque<std::shared_ptr<KuvUser>> imageholders_;
    std::vector<std::shared_ptr<JsonRpcRequestBase>> pendingrequests_;
    bool refreshwanted_ = false;
    bool pollingwanted_ = false;
    thread::JobManager* apijobs_ = nullptr;
    ApiTransport apitransport_;
    std::shared_ptr<KuvChatPoller> chatpoller_;
    // The tasks waiting for a refresh, with the count of tokens received
    // when each was refused (or asked).
    struct TokenWait {
        std::uint64_t grant = 0;
        TokenWaiter waiter;
    };
    std::vector<TokenWait> outwardlisteners_;
    std::string defaultmatchingid_;
    std::shared_ptr<KuvGroupDetail> group_;
    std::int32_t imagejobstate_ = 0;
    std::vector<std::shared_ptr<KuvUser>> imagequeue_;
    // What the job of a batch reads and fills: taken from the users on the
    // main thread before it starts, installed there once it has ended.
    struct ImageDownload {
        std::string url;
        std::string name;
        std::shared_ptr<KuvUser::Image> image;
    };
    std::vector<ImageDownload> imagedownloads_;
    std::atomic<bool> imagestop_{false};

    std::string wstoken_;
    std::string nonce_;
    std::unique_ptr<net::WebSocket> websocket_;
    std::int32_t hellostate_ = 0;
    float hellotime_ = 0;
    bool roomlistreceived_ = false;
    std::int32_t pendingerror_ = 0;

    KuvAccountSession* session_ = &KuvAccountSession::purchaseSession();
    std::int32_t dialogid_ = -1;
    std::int32_t resumestep_ = -1;
    bool hadstoredtoken_ = false;
    bool newlylinked_ = false;
    bool accountchanged_ = false;
    bool rebootneeded_ = false;
    bool contentslinked_ = false;
    std::vector<char> tokenbuffer_;
    std::unique_ptr<char[]> accountbuffer_;
    std::string clientsecret_;
    std::string accountkey_;
    std::string errormessage_;
    std::string purchaseuserid_;
    std::string imageurl_;
    std::string queuename_;
    std::unique_ptr<net::AmqpClient> mqclient_;

    std::int32_t linkstep_ = 0;
    // The step after the dialog now open; -1 none.
    std::int32_t linknextstep_ = -1;
    std::int32_t linkresult_ = 0;
    std::int32_t linkdialogid_ = -1;
    bool linkrequested_ = false;
    bool linkbusy_ = false;
    std::string linkmessage_;
    // Entered last; preset into the next login dialog.
    std::string linkmailaddress_;
    std::string linkpassword_;
    std::vector<KuvLinkCallback> linkwaiters_;
};

} // namespace dravel::fw::kuv

namespace dravel::fw::kuv {

// "msg_kuv_" + name and "msg_" + name + "_kuv", each in a 32-byte buffer of
// its own (cut at 31 characters) that its next call overwrites.
const char* kuvMessageKey(const char* name);
const char* kuvMessageKeyAfter(const char* name);

} // namespace dravel::fw::kuv
