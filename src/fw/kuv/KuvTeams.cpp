// The team requests (slots 85 to 94) over REST: lists of teams, a team's
// members and invited users, and the changes to own teams. Nothing is
// cached: each answer goes to its caller alone. Team ids and the name
// filter are percent-encoded, so "/", "?" or ".." in them cannot change
// which resource the authorised request reaches.
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "dravel/fw/json/NlohmannJsonHelper.h"
#include "fw/kuv/KuvManagerImpl.h"
#include "fw/kuv/KuvQuery.h"
#include "fw/kuv/KuvRequests.h"
#include "fw/kuv/KuvUserListKind.h"

namespace dravel::fw::kuv {
namespace {

constexpr std::int32_t kErrorUnknownTeamListKind = -15023;

// The member texts by the service's text rule: strings as they are, numbers
// in decimal, booleans as 1 or 0, anything else empty.
std::shared_ptr<KuvTeam> teamOf(const json::NlohmannJsonHelper& json)
{
    auto team = makeTeam();
    team->id = json.getString("id", "");
    team->name = json.getString("name", "");
    team->kuid = json.getString("kuid", "");
    team->uuid = json.getString("uuid", "");
    team->purchaseId = json.getString("purchaseId", "");
    team->teamProfile = json.getString("teamProfile", "");
    team->imageUrlPath = json.getString("imageUrlPath", "");
    // Both times arrive as text, and an absent one is passed to parseTime as an empty string.
    KuvManagerImpl::parseTime(team->createdAt, json.getString("createdAt", ""));
    KuvManagerImpl::parseTime(team->updatedAt, json.getString("updatedAt", ""));
    return team;
}

// The name is always sent, the profile and picture only when they are not empty. Clearing a
// profile through an empty string therefore sends no such key at all.
std::string teamBody(const TeamParams& params)
{
    nlohmann::json body = {{"name", params.name}};
    if (!params.teamProfile.empty()) body["teamProfile"] = params.teamProfile;
    if (!params.imageBase64.empty()) body["imageBase64"] = params.imageBase64;
    return compactJson(body);
}

// Wraps a typed callback as the form callApiPost takes. The callback is moved into the lambda
// because it has to outlive the call that made the request; an empty one is allowed and simply not
// called.
KuvManagerImpl::ApiCallback teamAnswer(KuvTeamCallback callback)
{
    return [callback = std::move(callback)](const json::NlohmannJsonHelper& json, int code) {
        if (callback) callback(KuvManagerImpl::readTeam(json, code), code);
    };
}

// Like teamAnswer, but for requests whose answer body does not matter: only the code is passed on.
KuvManagerImpl::ApiCallback statusAnswer(KuvCodeCallback callback)
{
    return [callback = std::move(callback)](const json::NlohmannJsonHelper&, int code) {
        if (callback) callback(code);
    };
}

// Ids "a" and "b" under the key "ids" give {"ids":["a","b"]}; an empty list still gives the key
// with an empty array.
std::string idsBody(const char* key, const std::vector<std::string>& ids)
{
    return compactJson(nlohmann::json{{key, ids}});
}

} // namespace

// Zero and positive codes count as success. A negative code gives a null team, so callers have to
// test the pointer or the code before using it.
std::shared_ptr<KuvTeam> KuvManagerImpl::readTeam(const json::NlohmannJsonHelper& json, int code)
{
    return code >= 0 ? teamOf(json) : nullptr;
}

std::vector<std::shared_ptr<KuvTeam>> KuvManagerImpl::readTeamList(const json::NlohmannJsonHelper& json, int code)
{
    std::vector<std::shared_ptr<KuvTeam>> teams;
    const nlohmann::json* list = json.get();
    // A failed request, an absent document and one that is no array all give an empty list; only
    // the code passed beside it tells a failure from a list without entries.
    if (code < 0 || list == nullptr || !list->is_array()) return teams;
    teams.reserve(list->size());
    // One team per element, in the order of the answer.
    for (const nlohmann::json& element : *list) teams.push_back(teamOf(json::NlohmannJsonHelper(element)));
    return teams;
}

void KuvManagerImpl::requestTeamList(const std::string& path, KuvTeamsCallback callback)
{
    // readTeamList needs no object, so the lambda holds the callback alone and not the manager.
    callApiGet(path, [callback = std::move(callback)](const json::NlohmannJsonHelper& json, int code) {
        if (callback) callback(readTeamList(json, code), code);
    });
}

void KuvManagerImpl::getTeamList(int kind, int offset, int limit, KuvTeamsCallback callback,
                                 const std::string& namelike)
{
    const char* base = kind == 1   ? "/team/me/join/list/"
                       : kind == 2 ? "/team/me/list/"
                       : kind == 3 ? "/team/me/receive/list/"
                                   : nullptr;
    // An unknown kind sends no request. The callback gets its error inside this call, before
    // getTeamList returns, so the caller must be ready for that.
    if (base == nullptr) {
        if (callback) callback({}, kErrorUnknownTeamListKind);
        return;
    }
    // The page path is built first and the name filter is appended behind it.
    requestTeamList(pagePath(base, offset, limit) + nameFilter(namelike), std::move(callback));
}

// The id goes through pathSegment before it is joined to the path. readUserList has no branch for
// this kind, so the entries carry the profile fields alone.
void KuvManagerImpl::getTeamMemberList(const std::string& teamId, int offset, int limit, KuvUsersCallback callback,
                                       const std::string& namelike)
{
    requestUserList(pagePath("/team/member/list/" + pathSegment(teamId) + "/", offset, limit) + nameFilter(namelike),
                    std::move(callback), kUserListTeamMembers);
}

// The kind passed here makes readUserList fill isApprovedSendTeamRequest from each entry.
void KuvManagerImpl::getTeamInviteList(const std::string& teamId, int offset, int limit, KuvUsersCallback callback,
                                       const std::string& namelike)
{
    requestUserList(pagePath("/team/me/invite/list/" + pathSegment(teamId) + "/", offset, limit) + nameFilter(namelike),
                    std::move(callback), kUserListTeamInvitations);
}

void KuvManagerImpl::createTeam(const TeamParams& params, KuvTeamCallback callback)
{
    callApiPost("/team/me/new", kJsonContentType, teamBody(params), teamAnswer(std::move(callback)));
}

// Sends the same body as createTeam, including the name even if it is empty, so a caller that
// changes only the picture should pass the current name as well.
void KuvManagerImpl::changeTeam(const std::string& teamId, const TeamParams& params, KuvTeamCallback callback)
{
    callApiPost("/team/me/change/" + pathSegment(teamId), kJsonContentType, teamBody(params),
                teamAnswer(std::move(callback)));
}

// The path alone names the team; the body is an empty object.
void KuvManagerImpl::disbandTeam(const std::string& teamId, KuvCodeCallback callback)
{
    callApiPost("/team/me/disband/" + pathSegment(teamId), kJsonContentType, "{}", statusAnswer(std::move(callback)));
}

void KuvManagerImpl::inviteTeam(const std::string& teamId, const std::vector<std::string>& userIds,
                                KuvCodeCallback callback)
{
    callApiPost("/team/me/invite/" + pathSegment(teamId), kJsonContentType, idsBody("ids", userIds),
                statusAnswer(std::move(callback)));
}

void KuvManagerImpl::kickTeamMember(const std::string& teamId, const std::vector<std::string>& userIds,
                                    KuvCodeCallback callback)
{
    // Kicking and removing are the same request, so a change to removeTeamMember affects both.
    removeTeamMember(teamId, userIds, std::move(callback));
}

void KuvManagerImpl::removeTeamMember(const std::string& teamId, const std::vector<std::string>& userIds,
                                      KuvCodeCallback callback)
{
    callApiPost("/team/me/remove/" + pathSegment(teamId), kJsonContentType, idsBody("ids", userIds),
                statusAnswer(std::move(callback)));
}

// Here the team ids travel in the JSON body and not in the path, so they need no pathSegment.
void KuvManagerImpl::joinTeams(const std::vector<std::string>& teamIds, KuvCodeCallback callback)
{
    callApiPost("/team/me/join", kJsonContentType, idsBody("teamIds", teamIds), statusAnswer(std::move(callback)));
}

void KuvManagerImpl::rejectTeams(const std::vector<std::string>& teamIds, KuvCodeCallback callback)
{
    callApiPost("/team/me/reject", kJsonContentType, idsBody("teamIds", teamIds), statusAnswer(std::move(callback)));
}

// Another name for rejectTeams: both send the same request.
void KuvManagerImpl::declineTeams(const std::vector<std::string>& teamIds, KuvCodeCallback callback)
{
    rejectTeams(teamIds, std::move(callback));
}

} // namespace dravel::fw::kuv
