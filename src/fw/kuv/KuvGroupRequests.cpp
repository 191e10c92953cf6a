// The group and matching-id requests (slots 74 to 84 and 97 to 100): each
// builds one JSON-RPC request and turns its answer into what the caller's
// callback receives. The client's group and matching id change only on a
// successful answer.
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "dravel/fw/json/NlohmannJsonHelper.h"
#include "dravel/fw/kuv/KuvGroupRecords.h"
#include "fw/kuv/KuvManagerImpl.h"

namespace dravel::fw::kuv {
namespace {

// Ids are written raw only when the whole text is JSON (digits become a
// number); anything else goes as a JSON string, so a quote in an id cannot
// add members.
JsonRpcParam idParam(const char* key, const std::string& text)
{
    return makeTextParam(key, text, true);
}

// Free-form information is sent only as an object with members.
void addObjectParam(std::vector<JsonRpcParam>& params, const char* key, const json::NlohmannJsonHelper& value)
{
    // A null value, a value that is not an object and an empty object all leave the list
    // unchanged, so the request then has no such key at all.
    const nlohmann::json* object = value.get();
    if (object == nullptr || !object->is_object() || object->empty()) return;
    params.push_back(makeJsonParam(key, object));
}

// Adapts a code callback to the text form callJsonRpc takes, dropping the text. The wrapper is
// itself never empty, so the check for an empty callback has to be inside it.
KuvManagerImpl::RpcTextCallback codeOnly(KuvCodeCallback callback)
{
    return [callback = std::move(callback)](int code, const std::string&) {
        if (callback) callback(code);
    };
}

} // namespace

void KuvManagerImpl::createGroup(const CreateGroupParams& params, KuvGroupCallback callback)
{
    std::vector<JsonRpcParam> list;
    // A limit of zero or less is left out of the request, while the two flags below are sent even
    // when false.
    if (params.limit > 0) list.push_back(makeIntParam("limit", params.limit));
    list.push_back(makeBoolParam("isAutoDisband", params.isAutoDisband));
    list.push_back(makeBoolParam("canInviteAnyMember", params.canInviteAnyMember));
    addObjectParam(list, "groupInfo", params.groupInfo);
    addObjectParam(list, "groupUserInfo", params.groupUserInfo);
    // callJsonRpc takes two callbacks, first one for code and text, then one for code and parsed
    // result. Requests that read a record leave the first empty; those that need just the code
    // leave the second empty.
    callJsonRpc<KuvUser>(buildRequestText("CREATE_GROUP", list, newRequestId()), false, nullptr, {},
                         [this, callback = std::move(callback)](int code, const json::NlohmannJsonHelper& result) {
                             // readGroupDetail never returns null, so after a success group_ is
                             // set even if the answer held no group fields.
                             if (code >= 0) group_ = readGroupDetail(result.child("groupDetail"));
                             // After a failure the caller sees the group it had.
                             if (callback) callback(group_, code);
                         });
}

// The group held by the client is not touched by this answer; the caller learns just the code.
void KuvManagerImpl::inviteGroup(const std::string& userId, KuvCodeCallback callback)
{
    callJsonRpc<KuvUser>(buildRequestText("INVITE_GROUP", {idParam("userId", userId)}, newRequestId()), false, nullptr,
                         codeOnly(std::move(callback)), {});
}

void KuvManagerImpl::bandGroup(const std::string& groupId, const json::NlohmannJsonHelper& groupUserInfo,
                               KuvGroupCallback callback)
{
    std::vector<JsonRpcParam> list = {idParam("groupId", groupId)};
    addObjectParam(list, "groupUserInfo", groupUserInfo);
    callJsonRpc<KuvUser>(buildRequestText("BAND_GROUP", list, newRequestId()), false, nullptr, {},
                         [this, callback = std::move(callback)](int code, const json::NlohmannJsonHelper& result) {
                             // Unlike createGroup, a failure here hands the caller null, while
                             // group_ keeps the group it had. On success both point to the same
                             // record.
                             std::shared_ptr<KuvGroupDetail> group;
                             if (code >= 0) group_ = group = readGroupDetail(result.child("groupDetail"));
                             if (callback) callback(group, code);
                         });
}

// Sends no parameters and does not read a group from the answer, so group_ stays as it was.
void KuvManagerImpl::rebandGroup(KuvCodeCallback callback)
{
    callJsonRpc<KuvUser>(buildRequestText("REBAND_GROUP", {}, newRequestId()), false, nullptr,
                         codeOnly(std::move(callback)), {});
}

void KuvManagerImpl::disbandGroupMember(const std::string& userId, KuvCodeCallback callback)
{
    callJsonRpc<KuvUser>(buildRequestText("DISBAND_GROUP_MEMBER", {idParam("userId", userId)}, newRequestId()), false,
                         nullptr, codeOnly(std::move(callback)), {});
}

// Leaving is the removal of the session's own user from the group. user_ is dereferenced
// unchecked, so it must be set before this is called.
void KuvManagerImpl::leaveGroup(KuvCodeCallback callback)
{
    disbandGroupMember(user_->uuid, std::move(callback));
}

// The request names no group id, and its callback passes on the code without clearing group_.
void KuvManagerImpl::disbandGroup(KuvCodeCallback callback)
{
    callJsonRpc<KuvUser>(buildRequestText("DISBAND_GROUP", {}, newRequestId()), false, nullptr,
                         codeOnly(std::move(callback)), {});
}

void KuvManagerImpl::getGroupDetail(KuvGroupCallback callback)
{
    callJsonRpc<KuvUser>(buildRequestText("GET_GROUP_DETAIL", {}, newRequestId()), false, nullptr, {},
                         [this, callback = std::move(callback)](int code, const json::NlohmannJsonHelper& result) {
                             std::shared_ptr<KuvGroupDetail> group;
                             // Here the result itself is the group record; for CREATE_GROUP and
                             // BAND_GROUP it is nested under groupDetail. As in bandGroup, a
                             // failure gives the caller null and leaves group_ alone.
                             if (code >= 0) group_ = group = readGroupDetail(result);
                             if (callback) callback(group, code);
                         });
}

void KuvManagerImpl::changeLeader(const std::string& userId, KuvCodeCallback callback)
{
    callJsonRpc<KuvUser>(buildRequestText("CHANGE_LEADER", {idParam("userId", userId)}, newRequestId()), false, nullptr,
                         codeOnly(std::move(callback)), {});
}

// If the information is null, not an object or empty, the request is still sent, with an empty
// parameter list. The new information is not copied into group_ by this callback.
void KuvManagerImpl::modifyGroupInfo(const json::NlohmannJsonHelper& groupInfo, KuvCodeCallback callback)
{
    std::vector<JsonRpcParam> list;
    addObjectParam(list, "groupInfo", groupInfo);
    callJsonRpc<KuvGroupDetail>(buildRequestText("MODIFY_GROUP_INFO", list, newRequestId()), false, nullptr,
                                codeOnly(std::move(callback)), {});
}

void KuvManagerImpl::modifyGroupUser(const json::NlohmannJsonHelper& groupUserInfo, KuvCodeCallback callback)
{
    std::vector<JsonRpcParam> list;
    addObjectParam(list, "groupUserInfo", groupUserInfo);
    callJsonRpc<KuvGroupUser>(buildRequestText("MODIFY_GROUP_USER", list, newRequestId()), false, nullptr,
                              codeOnly(std::move(callback)), {});
}

void KuvManagerImpl::getEnterRoom(KuvRoomCodeCallback callback)
{
    // The receive step has filed or dropped the room before this runs.
    callJsonRpc<KuvRoom>(buildRequestText("GET_ENTER_ROOM", {}, newRequestId()), false, nullptr,
                         [this, callback = std::move(callback)](int code, const std::string&) {
                             // The room is looked up when the answer arrives, not when the request
                             // is made; capturing it earlier would hand over the state from before
                             // the answer. The lookup also runs after a failure, so the code must
                             // be checked.
                             if (callback) callback(getMyRoom(), code);
                         },
                         {});
}

// The wanted id is copied into the callback because the answer carries no id that is read back.
// matchingid_ takes it just before the caller is told, and on a negative code the old id stays.
void KuvManagerImpl::changeMatchingId(const std::string& newMatchingId, KuvCodeCallback callback)
{
    callJsonRpc<KuvUser>(
        buildRequestText("CHANGE_MATCHING_ID", {idParam("newMatchingId", newMatchingId)}, newRequestId()), false,
        nullptr,
        [this, wanted = newMatchingId, callback = std::move(callback)](int code, const std::string&) {
            if (code >= 0) matchingid_ = wanted;
            if (callback) callback(code);
        },
        {});
}

// Puts the digest of the application id and an underscore before the suffix, so suffix 7 ends the
// id in _7. An empty suffix still leaves the underscore.
void KuvManagerImpl::changeMatchingIdSuffix(const std::string& suffix, KuvCodeCallback callback)
{
    changeMatchingId(md5Hex(host_.applicationId()) + "_" + suffix, std::move(callback));
}

// Goes through the same request as any other change, so matchingid_ returns to the default only
// once the service has accepted it.
void KuvManagerImpl::resetMatchingId(KuvCodeCallback callback)
{
    changeMatchingId(defaultmatchingid_, std::move(callback));
}

} // namespace dravel::fw::kuv
