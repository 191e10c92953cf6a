// Stand-in: the slots of rooms, matching, picks, chat,
// groups, teams, account links and block lists. Their requests come with
// the JSON-RPC connection, the login step machine and the client's second
// half; until then each answers its callback at once with -15006 ("not
// available") and a log line naming the slot, and sends nothing.
#include "dravel/fw/util/LogOutput.h"
#include "fw/kuv/KuvManagerImpl.h"

namespace dravel::fw::kuv {
namespace {

constexpr int kNotAvailable = -15006;

} // namespace

void KuvManagerImpl::reportPending(const char* slot) const
{
    debugPrint("kuv: %s is not available (%d)\n", slot, kNotAvailable);
}

#define KUV_ANSWER(slot, ...)                \
    do {                                     \
        reportPending(slot);                 \
        if (callback) callback(__VA_ARGS__); \
    } while (false)

void KuvManagerImpl::createRoom(const CreateRoomParam& param)
{
    reportPending("createRoom");
    if (param.callback) param.callback(kNotAvailable, {});
}

void KuvManagerImpl::enterRoom(const std::string&, KuvTextCallback callback)
{
    KUV_ANSWER("enterRoom", kNotAvailable, {});
}

void KuvManagerImpl::enterRoom(const std::string&, const std::string&, KuvTextCallback callback)
{
    KUV_ANSWER("enterRoom", kNotAvailable, {});
}

void KuvManagerImpl::leaveRoom(const std::string&, KuvTextCallback callback)
{
    KUV_ANSWER("leaveRoom", kNotAvailable, {});
}

void KuvManagerImpl::modifyRoom(const std::string&, KuvTextCallback callback)
{
    KUV_ANSWER("modifyRoom", kNotAvailable, {});
}

void KuvManagerImpl::modifyUser(const std::string&, KuvTextCallback callback)
{
    KUV_ANSWER("modifyUser", kNotAvailable, {});
}

void KuvManagerImpl::removeRoom(KuvTextCallback callback)
{
    KUV_ANSWER("removeRoom", kNotAvailable, {});
}

void KuvManagerImpl::forceEstablishRoom(const std::string&)
{
    reportPending("forceEstablishRoom");
}

void KuvManagerImpl::forceEstablishRoom(std::shared_ptr<KuvRoom>)
{
    reportPending("forceEstablishRoom");
}

void KuvManagerImpl::getAllRoomList(KuvTextCallback callback)
{
    KUV_ANSWER("getAllRoomList", kNotAvailable, {});
}

void KuvManagerImpl::joinMatchingQueue(const std::string&, const std::string&, KuvRoomCallback)
{
    reportPending("joinMatchingQueue");
}

void KuvManagerImpl::openRoom(std::shared_ptr<KuvRoom>, const std::string&, const std::vector<std::uint16_t>&)
{
    reportPending("openRoom");
}

void KuvManagerImpl::closeRoom(std::shared_ptr<KuvRoom>)
{
    reportPending("closeRoom");
}

int KuvManagerImpl::findLinkedAccount(std::string&)
{
    reportPending("findLinkedAccount");
    return kNotAvailable;
}

void KuvManagerImpl::readyRoom(const std::string&, KuvCodeCallback callback)
{
    KUV_ANSWER("readyRoom", kNotAvailable);
}

void KuvManagerImpl::checkUserOnlineStatus(const std::vector<std::string>&, KuvUsersCallback callback)
{
    KUV_ANSWER("checkUserOnlineStatus", {}, kNotAvailable);
}

void KuvManagerImpl::modifyUserOnlineStatus(int, KuvCodeCallback callback)
{
    KUV_ANSWER("modifyUserOnlineStatus", kNotAvailable);
}

void KuvManagerImpl::pickup(const KuvPickupRequest&, KuvCodeCallback callback)
{
    KUV_ANSWER("pickup", kNotAvailable);
}

void KuvManagerImpl::setPickable(const KuvPickableSet&, KuvCodeCallback callback)
{
    KUV_ANSWER("setPickable", kNotAvailable);
}

void KuvManagerImpl::getCurrentPick(KuvCurrentPickCallback callback)
{
    KUV_ANSWER("getCurrentPick", KuvCurrentPick{}, kNotAvailable);
}

void KuvManagerImpl::ready(KuvCodeCallback callback)
{
    KUV_ANSWER("ready", kNotAvailable);
}

void KuvManagerImpl::undoReady(KuvCodeCallback callback)
{
    KUV_ANSWER("undoReady", kNotAvailable);
}

void KuvManagerImpl::selectBan(const KuvBanRequest&, KuvCodeCallback callback)
{
    KUV_ANSWER("selectBan", kNotAvailable);
}

void KuvManagerImpl::postChatToAll(const std::string&, KuvCodeCallback callback)
{
    KUV_ANSWER("postChatToAll", kNotAvailable);
}

void KuvManagerImpl::postChatToTeam(const std::string&, const std::string&, KuvCodeCallback callback)
{
    KUV_ANSWER("postChatToTeam", kNotAvailable);
}

void KuvManagerImpl::postChatToGroup(const std::string&, KuvCodeCallback callback)
{
    KUV_ANSWER("postChatToGroup", kNotAvailable);
}

void KuvManagerImpl::postChat(const std::string&, const std::string&, KuvCodeCallback callback)
{
    KUV_ANSWER("postChat", kNotAvailable);
}

void KuvManagerImpl::postChatToRoom(const std::string&, KuvCodeCallback callback)
{
    KUV_ANSWER("postChatToRoom", kNotAvailable);
}

void KuvManagerImpl::postChatToRoomTeam(const std::string&, KuvCodeCallback callback)
{
    KUV_ANSWER("postChatToRoomTeam", kNotAvailable);
}

void KuvManagerImpl::createGroup(const CreateGroupParams&, KuvGroupCallback callback)
{
    KUV_ANSWER("createGroup", nullptr, kNotAvailable);
}

void KuvManagerImpl::inviteGroup(const std::string&, KuvCodeCallback callback)
{
    KUV_ANSWER("inviteGroup", kNotAvailable);
}

void KuvManagerImpl::bandGroup(const std::string&, const json::NlohmannJsonHelper&, KuvGroupCallback callback)
{
    KUV_ANSWER("bandGroup", nullptr, kNotAvailable);
}

void KuvManagerImpl::rebandGroup(KuvCodeCallback callback)
{
    KUV_ANSWER("rebandGroup", kNotAvailable);
}

void KuvManagerImpl::disbandGroupMember(const std::string&, KuvCodeCallback callback)
{
    KUV_ANSWER("disbandGroupMember", kNotAvailable);
}

void KuvManagerImpl::disbandGroupMember(KuvCodeCallback callback)
{
    disbandGroupMember(user_->uuid, std::move(callback));
}

void KuvManagerImpl::disbandGroup(KuvCodeCallback callback)
{
    KUV_ANSWER("disbandGroup", kNotAvailable);
}

void KuvManagerImpl::getGroupDetail(KuvGroupCallback callback)
{
    KUV_ANSWER("getGroupDetail", nullptr, kNotAvailable);
}

void KuvManagerImpl::changeLeader(const std::string&, KuvCodeCallback callback)
{
    KUV_ANSWER("changeLeader", kNotAvailable);
}

void KuvManagerImpl::modifyGroupInfo(const json::NlohmannJsonHelper&, KuvCodeCallback callback)
{
    KUV_ANSWER("modifyGroupInfo", kNotAvailable);
}

void KuvManagerImpl::modifyGroupUser(const json::NlohmannJsonHelper&, KuvCodeCallback callback)
{
    KUV_ANSWER("modifyGroupUser", kNotAvailable);
}

void KuvManagerImpl::getTeamList(int, int, int, KuvTeamsCallback callback, const std::string&)
{
    KUV_ANSWER("getTeamList", {}, kNotAvailable);
}

void KuvManagerImpl::createTeam(const TeamParams&, KuvTeamCallback callback)
{
    KUV_ANSWER("createTeam", nullptr, kNotAvailable);
}

void KuvManagerImpl::changeTeam(const std::string&, const TeamParams&, KuvTeamCallback callback)
{
    KUV_ANSWER("changeTeam", nullptr, kNotAvailable);
}

void KuvManagerImpl::disbandTeam(const std::string&, KuvCodeCallback callback)
{
    KUV_ANSWER("disbandTeam", kNotAvailable);
}

void KuvManagerImpl::inviteTeam(const std::string&, const std::vector<std::string>&, KuvCodeCallback callback)
{
    KUV_ANSWER("inviteTeam", kNotAvailable);
}

void KuvManagerImpl::leaveTeam(const std::string& teamId, const std::vector<std::string>& userIds,
                               KuvCodeCallback callback)
{
    removeTeamMember(teamId, userIds, std::move(callback));
}

void KuvManagerImpl::removeTeamMember(const std::string&, const std::vector<std::string>&, KuvCodeCallback callback)
{
    KUV_ANSWER("removeTeamMember", kNotAvailable);
}

void KuvManagerImpl::joinTeam(const std::vector<std::string>&, KuvCodeCallback callback)
{
    KUV_ANSWER("joinTeam", kNotAvailable);
}

void KuvManagerImpl::rejectTeam(const std::vector<std::string>&, KuvCodeCallback callback)
{
    KUV_ANSWER("rejectTeam", kNotAvailable);
}

void KuvManagerImpl::declineTeam(const std::vector<std::string>& teamIds, KuvCodeCallback callback)
{
    rejectTeam(teamIds, std::move(callback));
}

void KuvManagerImpl::requestOutwardUser(KuvLinkCallback callback)
{
    KUV_ANSWER("requestOutwardUser", kNotAvailable, false);
}

void KuvManagerImpl::linkContentsUser(KuvLinkCallback callback)
{
    KUV_ANSWER("linkContentsUser", kNotAvailable, false);
}

void KuvManagerImpl::getEnterRoom(KuvRoomCodeCallback callback)
{
    KUV_ANSWER("getEnterRoom", nullptr, kNotAvailable);
}

void KuvManagerImpl::changeMatchingId(const std::string&, KuvCodeCallback callback)
{
    KUV_ANSWER("changeMatchingId", kNotAvailable);
}

void KuvManagerImpl::changeMatchingIdSuffix(const std::string& suffix, KuvCodeCallback callback)
{
    changeMatchingId(md5Hex(host_.applicationId()) + "_" + suffix, std::move(callback));
}

void KuvManagerImpl::resetMatchingId(KuvCodeCallback callback)
{
    changeMatchingId(defaultmatchingid_, std::move(callback));
}

void KuvManagerImpl::addBlockUser(const std::string&, KuvCodeCallback callback)
{
    KUV_ANSWER("addBlockUser", kNotAvailable);
}

void KuvManagerImpl::removeBlockUser(const std::string&, KuvCodeCallback callback)
{
    KUV_ANSWER("removeBlockUser", kNotAvailable);
}

#undef KUV_ANSWER

} // namespace dravel::fw::kuv
