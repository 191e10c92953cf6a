/*
 * Creates the client's shared records, names its events and prints users and rooms to the debug
 * log. The make functions give default-built records that the callers then fill, and a KuvUser
 * brings its picture and friend records with it. Picture listeners wait in the user until bytes
 * are there, then are called once and dropped.
 */
#include "dravel/fw/kuv/KuvRecords.h"

#include <cinttypes>

#include <nlohmann/json.hpp>

#include "dravel/fw/kuv/KuvEventType.h"
#include "dravel/fw/util/LogOutput.h"

namespace dravel::fw::kuv {
namespace {

// Indexed by the event's value, so the order must follow KuvEventType exactly. A surplus name
// fails to compile, but a lacking one leaves a null at the end, and a swapped pair goes unnoticed.
constexpr const char* kEventNames[kKuvEventCount] = {
    "KUV_EVENT_NONE",
    "KUV_EVENT_SUCCESS",
    "KUV_EVENT_CHANGE_ACCOUNT",
    "KUV_EVENT_CLOSE_ERROR_DIALOG_OK",
    "KUV_EVENT_USER_TEXTURE_UPDATED",
    "KUV_EVENT_USER_INFO_UPDATED",
    "KUV_EVENT_ROOM_INFO_UPDATED",
    "KUV_EVENT_ROOM_STANDBY",
    "KUV_EVENT_PICKUP_START",
    "KUV_EVENT_PICKUP",
    "KUV_EVENT_CONNECT_ROOM",
    "KUV_EVENT_DISCONNECT_ROOM",
    "KUV_EVENT_READY_ROOM_START",
    "KUV_EVENT_READY_ROOM_USER",
    "KUV_EVENT_FINISH_PICK",
    "KUV_EVENT_PICK_COMPLETE",
    "KUV_EVENT_CANCEL_PICK_COMPLETE",
    "KUV_EVENT_PICK_BAN",
    "KUV_EVENT_NEXT_PHASE",
    "KUV_EVENT_BATTLE_START",
    "KUV_EVENT_BATTLE_END",
    "KUV_EVENT_ROOM_UPDATED",
    "KUV_EVENT_LOBBY_ERROR",
    "KUV_EVENT_ROOM_LOST",
    "KUV_EVENT_CHANGE_ROOM_OWNER",
    "KUV_EVENT_MODIFY_ROOM_INFO",
    "KUV_EVENT_MODIFY_USER_ONLINE_STATUS",
    "KUV_EVENT_RECEIVE_CHAT",
    "KUV_EVENT_GROUP_ENTER_ROOM",
    "KUV_EVENT_GROUP_INVITE",
    "KUV_EVENT_GROUP_JOIN",
    "KUV_EVENT_GROUP_REJOIN",
    "KUV_EVENT_GROUP_QUIT",
    "KUV_EVENT_GROUP_REMOVE",
    "KUV_EVENT_GROUP_CHANGE_LEADER",
    "KUV_EVENT_MODIFY_GROUP_INFO",
    "KUV_EVENT_MODIFY_GROUP_USER",
};

} // namespace

const char* kuvEventName(KuvEventType type)
{
    // Both ends are tested because a value cast from an integer may lie outside the table. The
    // result can be null, so check it before printing.
    return type >= 0 && type < kKuvEventCount ? kEventNames[type] : nullptr;
}

time::Time unsetTime()
{
    // The default-built Time is what stands for "no time set".
    return time::Time();
}

std::string joinPorts(const std::vector<std::uint16_t>& ports)
{
    std::string text;
    for (const std::uint16_t port : ports) {
        // The comma goes before every port but the first: 7000 and 7001 give "7000,7001", one port
        // has no comma, and an empty list gives an empty text.
        if (!text.empty()) text += ",";
        text += std::to_string(port);
    }
    return text;
}

std::shared_ptr<KuvUser> makeUser()
{
    return std::make_shared<KuvUser>();
}

std::shared_ptr<KuvUser::Image> makeUserImage()
{
    return std::make_shared<KuvUser::Image>();
}

std::shared_ptr<KuvFriendUserData> makeFriendUserData()
{
    return std::make_shared<KuvFriendUserData>();
}

std::shared_ptr<KuvRoom> makeRoom()
{
    return std::make_shared<KuvRoom>();
}

std::shared_ptr<KuvChatLog> makeChatLog()
{
    return std::make_shared<KuvChatLog>();
}

std::shared_ptr<KuvNextPhase> makeNextPhase()
{
    return std::make_shared<KuvNextPhase>();
}

std::shared_ptr<KuvTeam> makeTeam()
{
    return std::make_shared<KuvTeam>();
}

// Neither pointer starts out null, which is why dump reads friendData, and the enter-user notice
// writes image->url, without a test. Code that replaces either record must keep it non-null.
KuvUser::KuvUser() : image(makeUserImage()), friendData(makeFriendUserData()) {}
KuvUser::~KuvUser() = default;

void KuvUser::notifyImageListeners()
{
    // With no bytes yet the listeners stay registered for a later call.
    if (!image || image->data.empty()) return;
    // A listener may ask for the picture again; it waits for the next one.
    std::vector<ImageListener> listeners;
    // Taking the list out first keeps the loop valid when a listener registers again, since that
    // would otherwise grow the vector being walked. It also makes each registration good for one
    // call.
    listeners.swap(imageListeners);
    for (const ImageListener& listener : listeners) {
        if (listener) listener(image);
    }
}

void KuvUser::dump() const
{
    debugPrint("     user contents_uuid = %s\n", uuid.c_str());
    debugPrint("          kuv_uid = %s\n", kuid.c_str());
    debugPrint("          purchaseId = %s\n", purchaseId.c_str());
    debugPrint("          name = %s\n", name.c_str());
    debugPrint("          info = %s\n", userInfo.c_str());
    if (image) debugPrint("          url = %s\n", image->url.c_str());
    if (pick && !pick->is_null()) {
        // The replacing handler keeps a log line from throwing on text that is not valid UTF-8.
        debugPrint("          pick = %s\n",
                   pick->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    }
    debugPrint("          onlineStatus = %d\n", onlineStatus);
    debugPrint("          isApprovedSendFriendRequest = %d\n", friendData->isApprovedSendFriendRequest ? 1 : 0);
    // The epoch is 64 bits wide, and PRId64 gives the matching printf length on each platform.
    debugPrint("          sendFriendRequestLimitDate = %" PRId64 "\n", friendData->sendFriendRequestLimitDate.epoch);
    debugPrint("          isNewReceiveFriendRequest = %d\n", friendData->isNewReceiveFriendRequest ? 1 : 0);
    debugPrint("          receiveFriendRequestLimitDate = %" PRId64 "\n",
               friendData->receiveFriendRequestLimitDate.epoch);
    debugPrint("          isApprovedSendTeamRequest = %d\n", isApprovedSendTeamRequest ? 1 : 0);
}

void KuvRoom::dump() const
{
    debugPrint("room id = %s\n", roomId.c_str());
    debugPrint("     info = %s\n", info.c_str());
    debugPrint("     owner = %s\n", owner.kuid.c_str());
    debugPrint("     state = %d\n", state);
    debugPrint("     hostname = %s\n", serverIPAddress.c_str());
    debugPrint("     port = %d\n", serverPort);
    debugPrint("     ports = %s\n", joinPorts(serverPorts).c_str());
    debugPrint("     settingmembercount = %d\n", establishMember);
    for (const std::shared_ptr<KuvUser>& member : members) {
        // The member list may hold null entries, which are skipped.
        if (member) member->dump();
    }
}

} // namespace dravel::fw::kuv
