// Stand-in: the slots of groups, teams, account links and block lists.
// Their requests come with the client's second half; until then each
// answers its callback at once with -15006 ("not available") and a log line
// naming the slot, and sends nothing.
#include "dravel/fw/util/LogOutput.h"
#include "fw/kuv/KuvManagerImpl.h"

namespace dravel::fw::kuv {
namespace {

// Below zero, where this client's codes mean failure; a request that was answered delivers 1.
constexpr int kNotAvailable = -15006;

} // namespace

// Logs before the callback is called, so this line precedes whatever the callback prints.
void KuvManagerImpl::reportPending(const char* slot) const
{
    debugPrint("kuv: %s is not available (%d)\n", slot, kNotAvailable);
}

// Works inside a member function whose callback parameter is named callback. The arguments after
// the slot name are passed on unchanged, so they must follow that callback's own parameter order.
// An empty callback is skipped, since calling one would throw. The callback runs before the slot
// returns, so a caller must have its own state ready before the call. The do/while makes the
// expansion one statement, usable with a semicolon after an if.
#define KUV_ANSWER(slot, ...)                \
    do {                                     \
        reportPending(slot);                 \
        if (callback) callback(__VA_ARGS__); \
    } while (false)

void KuvManagerImpl::createGroup(const CreateGroupParams&, KuvGroupCallback callback)
{
    // Group callbacks take the object first and the code second; a null group goes with the
    // failure code.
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

// The short form means the user himself: it passes the own uuid to the overload above. user_ is
// dereferenced without a check, so it has to be set.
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
    // The empty braces hold no comma, so the macro sees them as one argument. They become the
    // callback's empty team list.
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

// Leaving and removing are one operation here: the ids pass through unchanged, and the log line
// names removeTeamMember.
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

// Another name for rejectTeam, which is also the name that shows up in the log.
void KuvManagerImpl::declineTeam(const std::vector<std::string>& teamIds, KuvCodeCallback callback)
{
    rejectTeam(teamIds, std::move(callback));
}

// Link callbacks take the code first and a flag second, the reverse of the group, team and room
// callbacks, where the code comes last.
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
    // The room callback gets a null room, so a receiver has to look at the code before using it.
    KUV_ANSWER("getEnterRoom", nullptr, kNotAvailable);
}

void KuvManagerImpl::changeMatchingId(const std::string&, KuvCodeCallback callback)
{
    KUV_ANSWER("changeMatchingId", kNotAvailable);
}

// Builds an id of the application's own, so that equal suffixes of different applications stay
// apart: the suffix "ranked" gives 32 hex digits followed by "_ranked", 39 characters in total.
void KuvManagerImpl::changeMatchingIdSuffix(const std::string& suffix, KuvCodeCallback callback)
{
    changeMatchingId(md5Hex(host_.applicationId()) + "_" + suffix, std::move(callback));
}

// Goes through changeMatchingId like any other id, so resetting reports its outcome in the same
// way as changing does.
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
