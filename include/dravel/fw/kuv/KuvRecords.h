#pragma once
// What the live-service client keeps of users, rooms and picks: small
// records shared through std::shared_ptr, so a user met in a room, a pick and
// the user table is one object. An event hands the host a KuvObject; its
// as... accessors tell the record's kind.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "dravel/fw/time/Time.h"

namespace dravel::fw::kuv {

class KuvUser;
class KuvRoom;
class KuvChatLog;
class KuvUpdatePick;
class KuvNextPhase;
class KuvGroupUser;
class KuvGroupDetail;

class KuvObject {
public:
    virtual KuvUser* asUser() { return nullptr; }
    virtual KuvRoom* asRoom() { return nullptr; }
    virtual KuvChatLog* asChatLog() { return nullptr; }
    virtual KuvObject* asReserved() { return nullptr; }
    virtual KuvUpdatePick* asUpdatePick() { return nullptr; }
    virtual KuvNextPhase* asNextPhase() { return nullptr; }
    virtual KuvGroupUser* asGroupUser() { return nullptr; }
    virtual KuvGroupDetail* asGroupDetail() { return nullptr; }
    virtual ~KuvObject() = default;
};

class KuvUserBase : public KuvObject {
public:
    std::string uuid;
    std::string kuid;
};

// An unset Time: zero fields, epoch -1, the local zone.
time::Time unsetTime();

class KuvFriendUserData {
public:
    bool isApprovedSendFriendRequest = false;
    time::Time sendFriendRequestLimitDate = unsetTime();
    bool isNewReceiveFriendRequest = false;
    time::Time receiveFriendRequestLimitDate = unsetTime();
};

class KuvUser : public KuvUserBase {
public:
    struct Image {
        std::string url;
        std::vector<std::uint8_t> data;
    };
    using ImageListener = std::function<void(const std::shared_ptr<Image>&)>;

    // Owns a new image and friend record from the start, so readers never
    // find them missing.
    KuvUser();
    ~KuvUser() override;
    KuvUser* asUser() override { return this; }

    // Once the picture has bytes: every listener in order, then none left.
    void notifyImageListeners();
    void dump() const;

    bool isCpu = false;
    std::string name;
    std::string userInfo;
    std::string purchaseId;
    std::string profileText;
    std::shared_ptr<Image> image;
    std::unique_ptr<nlohmann::json> pick;
    std::int32_t status = 100;
    std::int32_t onlineStatus = -1;
    std::shared_ptr<KuvFriendUserData> friendData;
    bool isApprovedSendTeamRequest = false;
    // Nothing the service sends fills it yet.
    time::Time teamRequestDate = unsetTime();
    std::int32_t roomTeamId = -1;
    std::vector<ImageListener> imageListeners;
};

// A team as the team requests describe it: plain values, passed by shared
// pointer but never handed out as a KuvObject.
class KuvTeam {
public:
    std::string id;
    std::string name;
    std::string teamProfile;
    std::string imageUrlPath;
    std::string kuid;
    std::string uuid;
    std::string purchaseId;
    time::Time createdAt = unsetTime();
    time::Time updatedAt = unsetTime();
};

class KuvFriendMesssage {
public:
    std::shared_ptr<KuvUser> user;
    std::string message;
};

class KuvRoom : public KuvObject {
public:
    KuvRoom* asRoom() override { return this; }
    void dump() const;

    std::string roomId;
    std::string info;
    std::string matchingId;
    KuvUserBase owner;
    std::string serverIPAddress;
    std::int32_t state = 100;
    std::vector<std::uint16_t> serverPorts;
    std::vector<std::shared_ptr<KuvUser>> members;
    std::uint16_t serverPort = 0;
    std::uint16_t establishMember = 0;
    time::Time readyCountDownTimerEndAt = unsetTime();
};

// One chat message. `kind` is the channel: 0 none, 1 everyone, 2 a team
// (`teamId`), 3 the group, 4 one user (`target`), 5 the room, 6 a room's
// sub-channel.
class KuvChatLog : public KuvObject {
public:
    KuvChatLog* asChatLog() override { return this; }

    std::int32_t kind = 0;
    std::string id;
    std::string text;
    std::shared_ptr<KuvUser> user;
    time::Time date = unsetTime();
    std::string teamId;
    std::string target;
};

class KuvNextPhase : public KuvObject {
public:
    KuvNextPhase* asNextPhase() override { return this; }

    std::vector<std::int32_t> order;
    std::vector<std::shared_ptr<KuvUser>> orderUsers;
    std::string next;
    time::Time timerStartAt = unsetTime();
    time::Time timerNow = unsetTime();
    time::Time timerEndAt = unsetTime();
};

// Every record is made in one allocation with its count, through these.
std::shared_ptr<KuvUser> makeUser();
std::shared_ptr<KuvUser::Image> makeUserImage();
std::shared_ptr<KuvFriendUserData> makeFriendUserData();
std::shared_ptr<KuvRoom> makeRoom();
std::shared_ptr<KuvChatLog> makeChatLog();
std::shared_ptr<KuvNextPhase> makeNextPhase();
std::shared_ptr<KuvTeam> makeTeam();

using KuvPropertyMap = std::map<std::string, std::vector<std::string>>;

struct KuvPickEntry {
    std::shared_ptr<KuvUser> user;
    KuvPropertyMap properties;
};

// The picks or the ban of one pick notification.
class KuvUpdatePick : public KuvObject {
public:
    KuvUpdatePick* asUpdatePick() override { return this; }

    std::vector<KuvPickEntry> picks;
    bool isBan = false;
};

struct KuvPickState : KuvPickEntry {
    bool isReady = false;
    bool isConnect = false;
    std::int32_t teamId = 0;
    KuvPropertyMap ban;
};

struct KuvCurrentPick {
    std::vector<KuvPickState> picks;
    time::Time timerStartAt = unsetTime();
    time::Time timerNow = unsetTime();
    time::Time timerEndAt = unsetTime();
    std::string currentPhase;
    std::vector<std::int32_t> currentOrder;
    std::vector<std::shared_ptr<KuvUser>> currentOrderUsers;
};

struct KuvPickable {
    struct ParentPick {
        std::string parent;
        KuvPropertyMap pickable;
    };
    std::vector<std::string> pickable;
    ParentPick parentPick;
};

struct KuvPickableSet {
    std::map<std::string, KuvPickable> entries;
    bool isNpc = false;
    std::int32_t teamId = 0;
    std::string targetNpcUniqueId;
};

struct KuvPickupRequest {
    KuvPropertyMap picks;
    KuvPropertyMap nextPickable;
    bool isNpc = false;
    std::int32_t teamId = 0;
    std::string targetNpcUniqueId;
};

struct KuvBanRequest {
    KuvPropertyMap bans;
    bool isNpc = false;
    std::int32_t teamId = 0;
    std::string targetNpcUniqueId;
};

struct CreateRoomParam {
    std::int32_t establishMember = 0;
    std::int32_t expireSec = 0;
    std::string userInfo;
    std::string roomInfo;
    std::function<void(int, const std::string&)> callback;
    bool allowEnter = false;
    bool removeDisconnectUser = false;
    // Further options passed on as they stand; null for none.
    const nlohmann::json* opts = nullptr;
};

struct KuvUserListQuery {
    std::int32_t kind = 0;
    std::int32_t offset = 0;
    std::int32_t limit = 0;
    std::string namelike;
    std::vector<std::string> purchaseIds;
    std::vector<std::string> userIds;
    std::string teamId;
};

// Settings of the group requests, defined with them.
struct CreateGroupParams;

// What createTeam and changeTeam send; empty texts other than the name are
// left out. The image is Base64 already.
struct TeamParams {
    std::string name;
    std::string teamProfile;
    std::string imageBase64;
};
class KuvChatPoller;

// The numbers in decimal joined by ","; empty for none.
std::string joinPorts(const std::vector<std::uint16_t>& ports);

} // namespace dravel::fw::kuv
