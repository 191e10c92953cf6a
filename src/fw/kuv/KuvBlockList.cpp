// The block list (slot 52's kind 6, slots 101 and 102) over REST. The
// client keeps no list of its own: each answer goes to its caller, and
// adding or removing a user is not read back.
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "dravel/fw/json/NlohmannJsonHelper.h"
#include "fw/kuv/KuvManagerImpl.h"
#include "fw/kuv/KuvQuery.h"
#include "fw/kuv/KuvRequests.h"
#include "fw/kuv/KuvUserListKind.h"

namespace dravel::fw::kuv {
namespace {

// {"targetUserId": id}, the id as a JSON string whatever it holds.
void postBlockChange(KuvManagerImpl& client, const char* path, const std::string& targetUserId,
                     KuvCodeCallback callback)
{
    client.callApiPost(path, kJsonContentType, compactJson(nlohmann::json{{"targetUserId", targetUserId}}),
                       [callback = std::move(callback)](const json::NlohmannJsonHelper&, int code) {
                           if (callback) callback(code);
                       });
}

} // namespace

void KuvManagerImpl::getBlockList(int offset, int limit, KuvUsersCallback callback, const std::string& namelike)
{
    // Blocked users carry no extra members: read as plain profiles.
    requestUserList(pagePath("/user/block/get/", offset, limit) + nameFilter(namelike), std::move(callback),
                    kUserListProfiles);
}

void KuvManagerImpl::addBlock(const std::string& targetUserId, KuvCodeCallback callback)
{
    postBlockChange(*this, "/user/block/add", targetUserId, std::move(callback));
}

void KuvManagerImpl::removeBlock(const std::string& targetUserId, KuvCodeCallback callback)
{
    postBlockChange(*this, "/user/block/remove", targetUserId, std::move(callback));
}

} // namespace dravel::fw::kuv
