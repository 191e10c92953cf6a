// Profiles and user lists from the service's JSON: one KuvUser per uuid, so
// that every list, room, group and chat record shares the same object, and
// the picture bookkeeping that bounds how many users keep their bytes.
#include <algorithm>

#include <nlohmann/json.hpp>

#include "dravel/fw/json/NlohmannJsonHelper.h"
#include "dravel/fw/net/JsonUtil.h"
#include "fw/kuv/KuvManagerImpl.h"
#include "fw/kuv/KuvUserListKind.h"

namespace dravel::fw::kuv {
namespace {

time::Time limitDateOf(const json::NlohmannJsonHelper& entry)
{
    time::Time date;
    // The result is what parseTime returns; the local date only gives it something to fill.
    return KuvManagerImpl::parseTime(date, entry.getString("limitDate", ""));
}

} // namespace

// Updates the shared object in place, so each holder of the user sees the new values. Text fields
// missing from the JSON become empty.
std::shared_ptr<KuvUser> KuvManagerImpl::readProfile(const json::NlohmannJsonHelper& json)
{
    const std::string uuid = json.getString("uuid", "");
    std::shared_ptr<KuvUser> user = findUserByUuid(uuid);
    if (user) {
        // A list reader fills these again where its kind carries them.
        user->friendData = makeFriendUserData();
        user->isApprovedSendTeamRequest = false;
    } else {
        user = makeUser();
        user->uuid = uuid;
        users_[uuid] = user;
    }
    user->kuid = json.getString("kuid", "");
    user->purchaseId = json.getString("purchaseId", "");
    user->name = json.getString("name", "");
    user->profileText = json.getString("profileText", "");
    const std::string url = json.getString("profileImageUrl", "");
    // Bytes of the old picture must go before the URL is replaced; the empty data then triggers
    // the request below. An unchanged URL with bytes present asks for nothing.
    if (url != user->image->url) user->image->data.clear();
    user->image->url = url;
    if (!url.empty() && user->image->data.empty()) requestUserImage(user);
    // Unlike the texts, an absent status leaves the last known one in place.
    if (json.has("onlineStatus")) user->onlineStatus = json.getInt("onlineStatus", 0);
    return user;
}

void KuvManagerImpl::requestUserImage(std::shared_ptr<KuvUser> user)
{
    // A user already waiting in the queue is not queued twice.
    if (!user || std::find(imagerequests_.begin(), imagerequests_.end(), user) != imagerequests_.end()) return;
    imagerequests_.push_back(user);
    // Makes room before adding: with a limit of 3, the fourth user pushes out the oldest. The
    // limit has to be at least 1, since front needs an entry.
    if (static_cast<std::int32_t>(imageholders_.size()) >= maximageholders_) {
        // Only the bytes go: the URL stays, so a later profile read asks again.
        imageholders_.front()->image->data.clear();
        imageholders_.pop_front();
    }
    imageholders_.push_back(std::move(user));
}

std::vector<std::shared_ptr<KuvUser>> KuvManagerImpl::readUserList(const json::NlohmannJsonHelper& json, int code,
                                                                   int kind)
{
    std::vector<std::shared_ptr<KuvUser>> users;
    if (code < 0 || json.empty() || !json.get()->is_array()) return users;
    users.reserve(json.size());
    for (const nlohmann::json& element : *json.get()) {
        const json::NlohmannJsonHelper entry(element);
        // Has to come before the branches below, because for a known user it replaces friendData
        // and clears the team approval that they then fill.
        std::shared_ptr<KuvUser> user = readProfile(entry);
        KuvFriendUserData& friendData = *user->friendData;
        if (kind == kUserListInvitationsSent) {
            friendData.isApprovedSendFriendRequest = net::JsonUtil::getBool(&element, "isApproved");
            friendData.sendFriendRequestLimitDate = limitDateOf(entry);
        } else if (kind == kUserListInvitationsReceived) {
            friendData.isNewReceiveFriendRequest = net::JsonUtil::getBool(&element, "isNew");
            friendData.receiveFriendRequestLimitDate = limitDateOf(entry);
        } else if (kind == kUserListTeamInvitations) {
            user->isApprovedSendTeamRequest = net::JsonUtil::getBool(&element, "isApproved");
        }
        users.push_back(std::move(user));
    }
    return users;
}

void KuvManagerImpl::requestUserList(const std::string& path, KuvUsersCallback callback, int kind)
{
    // The lambda uses the manager when the answer arrives, so the manager must still exist then.
    // The users are read even without a callback, which keeps the shared objects up to date.
    callApiGet(path, [this, callback = std::move(callback), kind](const json::NlohmannJsonHelper& json, int code) {
        const std::vector<std::shared_ptr<KuvUser>> users = readUserList(json, code, kind);
        if (callback) callback(users, code);
    });
}

} // namespace dravel::fw::kuv
