// Profiles, user lists and the friend list: each operation is one REST
// request whose answer the readers turn into the shared user records. The
// client's own friend list follows the friend-list, approval and removal
// answers.
#include <algorithm>

#include <nlohmann/json.hpp>

#include "dravel/fw/json/NlohmannJsonHelper.h"
#include "fw/kuv/KuvManagerImpl.h"
#include "fw/kuv/KuvQuery.h"
#include "fw/kuv/KuvRequests.h"
#include "fw/kuv/KuvUserListKind.h"

namespace dravel::fw::kuv {
namespace {

// Made by the client itself, not by the service. It is negative, so a caller's usual test for code
// >= 0 treats it as a failure.
constexpr std::int32_t kErrorUnknownListKind = -15023;

// The profile-array answer: every element read as a profile, in order.
KuvManagerImpl::ApiCallback profileArray(KuvManagerImpl& client, KuvUsersCallback callback)
{
    // Captures the client by reference, so the client must outlive the request. The code is passed
    // to the reader along with the answer, and the callback runs on success and failure alike.
    return [&client, callback = std::move(callback)](const json::NlohmannJsonHelper& json, int code) {
        const std::vector<std::shared_ptr<KuvUser>> users = client.readUserList(json, code, kUserListProfiles);
        if (callback) callback(users, code);
    };
}

} // namespace

// The id sits between two fixed path segments, which is why it is encoded first. A negative code
// gives the callback a null user, so callers must check before using it.
void KuvManagerImpl::getProfile(const std::string& userId, KuvUserCallback callback)
{
    callApiGet("/user/" + percentEncoded(userId) + "/profile",
               [this, callback = std::move(callback)](const json::NlohmannJsonHelper& json, int code) {
                   std::shared_ptr<KuvUser> user = code >= 0 ? readProfile(json) : nullptr;
                   if (callback) callback(user, code);
               });
}

void KuvManagerImpl::bulkGetProfiles(const std::vector<std::string>& userIds, KuvUsersCallback callback,
                                     const std::string& namelike)
{
    KuvFormPairs form;
    // The same key is added once per id: ids a and b give two userIds[] pairs. An empty vector
    // adds none, and the request is still sent.
    for (const std::string& id : userIds) form.add("userIds[]", id);
    if (!namelike.empty()) form.add("namelike", namelike);
    callApiPost("/user/bulkget/profile", kFormContentType, form.text(), profileArray(*this, std::move(callback)));
}

// Picks the request by list kind. Each case either moves the callback into its request or calls it
// on the spot, then returns, so a new case must do one of these too or the caller never hears
// back.
void KuvManagerImpl::getUserList(const KuvUserListQuery& query, KuvUsersCallback callback)
{
    const int offset = query.offset;
    const int limit = query.limit;
    switch (query.kind) {
    // This kind posts a form, with offset and limit as pairs beside the ids, where the friend and
    // invitation kinds below put them in the path. User ids and purchase ids may travel in the
    // same form.
    case kUserListProfiles: {
        KuvFormPairs form;
        if (!query.namelike.empty()) form.add("namelike", query.namelike);
        for (const std::string& id : query.userIds) form.add("userIds[]", id);
        for (const std::string& id : query.purchaseIds) form.add("purchaseIds[]", id);
        form.add("offset", offset);
        form.add("limit", limit);
        callApiPost("/user/bulkget/profile", kFormContentType, form.text(), profileArray(*this, std::move(callback)));
        return;
    }
    // The contentsId parameter has already opened the query with a question mark, so the name
    // filter is told to join with an ampersand. The invitation lists have no earlier parameter and
    // use the filter's default.
    case kUserListFriends:
        // The friend list follows the answer whatever its code: a failed
        // request leaves it empty.
        requestUserList(
            pagePath("/friend/me/list/", offset, limit) + "?contentsId=" + contentsid_ +
                nameFilter(query.namelike, '&'),
            [this, callback = std::move(callback)](const std::vector<std::shared_ptr<KuvUser>>& users, int code) {
                // The list is replaced, not merged: asking for offset 20 and limit 10 leaves just
                // the users of that answer. It happens before the callback, which therefore
                // already sees the new list.
                friends_ = users;
                if (callback) callback(users, code);
            },
            kUserListFriends);
        return;
    case kUserListInvitationsSent:
        requestUserList(pagePath("/friend/me/list/send/invitation/", offset, limit) + nameFilter(query.namelike),
                        std::move(callback), kUserListInvitationsSent);
        return;
    case kUserListInvitationsReceived:
        requestUserList(pagePath("/friend/me/list/receive/invitation/", offset, limit) + nameFilter(query.namelike),
                        std::move(callback), kUserListInvitationsReceived);
        return;
    // The team and block kinds go to methods of their own, which take the same paging and name
    // filter.
    case kUserListTeamMembers:
        getTeamMemberList(query.teamId, offset, limit, std::move(callback), query.namelike);
        return;
    case kUserListTeamInvitations:
        getTeamInviteList(query.teamId, offset, limit, std::move(callback), query.namelike);
        return;
    case kUserListBlocked:
        getBlockList(offset, limit, std::move(callback), query.namelike);
        return;
    default:
        // No request is sent here, so the callback runs before getUserList returns. Callers must
        // be ready for that.
        if (callback) callback({}, kErrorUnknownListKind);
        return;
    }
}

// Shared by invitation, approval and removal. Ids 7 and 8 give the body {"ids":["7","8"]}, the ids
// staying strings, and an empty vector gives an empty array. The answer is read as plain profiles.
void KuvManagerImpl::postUserIds(const std::string& path, const std::vector<std::string>& ids,
                                 KuvUsersCallback callback)
{
    const nlohmann::json body = {{"ids", ids}};
    callApiPost(path, kJsonContentType, compactJson(body), profileArray(*this, std::move(callback)));
}

void KuvManagerImpl::sendFriendInvitation(const std::vector<std::string>& ids, KuvUsersCallback callback)
{
    postUserIds("/friend/me/send/invitation", ids, std::move(callback));
}

void KuvManagerImpl::approveFriend(const std::vector<std::string>& ids, KuvUsersCallback callback)
{
    postUserIds("/friend/me/approval", ids,
                [this, callback = std::move(callback)](const std::vector<std::shared_ptr<KuvUser>>& users, int code) {
                    // The list grows by the users the service returned, not by the ids that were
                    // asked for, so an id missing from the answer changes nothing. A failed
                    // request leaves the list alone.
                    if (code >= 0) {
                        for (const std::shared_ptr<KuvUser>& user : users) {
                            // Compares shared pointers, not uuids: a user counts as already
                            // present only if the reader returned the very record the list holds.
                            if (std::find(friends_.begin(), friends_.end(), user) == friends_.end()) {
                                friends_.push_back(user);
                            }
                        }
                    }
                    if (callback) callback(users, code);
                });
}

void KuvManagerImpl::removeFriend(const std::vector<std::string>& ids, KuvUsersCallback callback)
{
    postUserIds("/friend/me/remove", ids,
                [this, callback = std::move(callback)](const std::vector<std::shared_ptr<KuvUser>>& users, int code) {
                    // The mirror of approval: the users in the answer are taken out, again matched
                    // by pointer. One that isn't in the list is passed over, which keeps erase
                    // from being called with the end iterator.
                    if (code >= 0) {
                        for (const std::shared_ptr<KuvUser>& user : users) {
                            const auto found = std::find(friends_.begin(), friends_.end(), user);
                            if (found != friends_.end()) friends_.erase(found);
                        }
                    }
                    if (callback) callback(users, code);
                });
}

void KuvManagerImpl::sendFriendMessage(const std::string& message, const std::vector<std::string>& userIds,
                                       KuvCodeCallback callback)
{
    // One request carries the text and all recipients. The answer's content is ignored and just
    // its code reaches the caller.
    const nlohmann::json body = {{"message", message}, {"userIds", userIds}};
    callApiPost("/friend/me/send/message", kJsonContentType, compactJson(body),
                [callback = std::move(callback)](const json::NlohmannJsonHelper&, int code) {
                    if (callback) callback(code);
                });
}

} // namespace dravel::fw::kuv
