// The room requests: preconditions against the room list, then the request
// sent; answers arrive through the receive step, after a fresh room list
// for the requests that change rooms.
#include <nlohmann/json.hpp>

#include "fw/kuv/KuvManagerImpl.h"

namespace dravel::fw::kuv {
namespace {

constexpr int kAlreadyMember = -15012;
constexpr int kAlreadyOwner = -15015;
constexpr std::int32_t kRoomListMax = 1000;

// A precondition's failure, told at once. An empty callback is skipped:
// calling it would throw out of the request.
void refuseRoomRequest(const KuvTextCallback& callback, int code, const std::string& text = {})
{
    if (callback) callback(code, text);
}

// An empty user information goes as an empty object.
std::string userInfoOrEmptyObject(const std::string& userInfo)
{
    return userInfo.empty() ? "{}" : userInfo;
}

} // namespace

// Ownership is tested first, so a user who owns a room gets kAlreadyOwner even when he is also a
// member of it. Both refusals come before the user's information is changed.
void KuvManagerImpl::createRoom(const CreateRoomParam& param)
{
    if (findOwnedRoom()) return refuseRoomRequest(param.callback, kAlreadyOwner);
    if (findRoomOfUser(user_)) return refuseRoomRequest(param.callback, kAlreadyMember);
    const std::string userInfo = userInfoOrEmptyObject(param.userInfo);
    // The nested braces make an object with one member, not an array. It is a named local because
    // the parameter list is given its address.
    const nlohmann::json cond = {{"removeDisconnectUser", param.removeDisconnectUser}};
    std::vector<JsonRpcParam> params = {
        makeIntParam("establishMember", param.establishMember),
        makeIntParam("expireSec", param.expireSec),
        makeTextParam("roomInfo", param.roomInfo, true),
        makeTextParam("userInfo", userInfo, true),
        makeBoolParam("allowEnter", param.allowEnter),
        makeTextParam("serverenvex", serverenvex_, true),
        makeJsonParam("cond", &cond),
    };
    // No pointer and a JSON null mean the same: the request then has no opts member at all.
    if (param.opts != nullptr && !param.opts->is_null()) params.push_back(makeJsonParam("opts", param.opts));
    // Stored when sending, not when answered, so the user keeps the new information even if the
    // service refuses the room.
    user_->userInfo = userInfo;
    // With true for reloadRooms the callback waits for a fresh room list, so that it can find the
    // new room there.
    sendRequest(buildRequestText("CREATE_ROOM", params, newRequestId()), true, nullptr, param.callback, {});
}

void KuvManagerImpl::enterRoom(const std::string& roomId, KuvTextCallback callback)
{
    enterRoom(roomId, std::string(), std::move(callback));
}

// Refused while the user is in a room, even if it is the very one asked for. The refusal's text is
// the id of that current room, which tells the caller what to leave first.
void KuvManagerImpl::enterRoom(const std::string& roomId, const std::string& userInfo, KuvTextCallback callback)
{
    if (const std::shared_ptr<KuvRoom> current = findRoomOfUser(user_)) {
        return refuseRoomRequest(callback, kAlreadyMember, current->roomId);
    }
    const std::shared_ptr<KuvRoom> room = findRoom(roomId);
    if (!room) return refuseRoomRequest(callback, kRpcNoSuchRoom);
    const std::string info = userInfoOrEmptyObject(userInfo);
    user_->userInfo = info;
    const std::vector<JsonRpcParam> params = {makeTextParam("roomId", room->roomId, true),
                                              makeTextParam("userInfo", info, true)};
    // The room is handed along as the request's subject.
    sendRequest(buildRequestText("ENTER_ROOM", params, newRequestId()), true, room, callback, {});
}

// Checks that the room is known, not that the user is in it; that is left to the service. The
// callback waits for the new room list, as after entering.
void KuvManagerImpl::leaveRoom(const std::string& roomId, KuvTextCallback callback)
{
    const std::shared_ptr<KuvRoom> room = findRoom(roomId);
    if (!room) return refuseRoomRequest(callback, kRpcNoSuchRoom);
    sendRequest(buildRequestText("LEAVE_ROOM", {makeTextParam("roomId", room->roomId, true)}, newRequestId()), true,
                room, callback, {});
}

// Takes no room id: it works on the room the user owns, and without one the answer is
// kRpcNoSuchRoom. The callback comes with the answer itself, without a new room list.
void KuvManagerImpl::modifyRoom(const std::string& roomInfo, KuvTextCallback callback)
{
    const std::shared_ptr<KuvRoom> room = findOwnedRoom();
    if (!room) return refuseRoomRequest(callback, kRpcNoSuchRoom);
    const std::vector<JsonRpcParam> params = {makeTextParam("roomId", room->roomId, true),
                                              makeTextParam("roomInfo", roomInfo, true)};
    sendRequest(buildRequestText("MODIFY_ROOM", params, newRequestId()), false, room, callback, {});
}

// Unlike creating and entering, an empty text is sent as it is and not replaced by an empty
// object. The own user is updated before the answer.
void KuvManagerImpl::modifyUser(const std::string& userInfo, KuvTextCallback callback)
{
    user_->userInfo = userInfo;
    sendRequest(buildRequestText("MODIFY_USER", {makeTextParam("userInfo", userInfo, true)}, newRequestId()), false,
                nullptr, callback, {});
}

// Like modifyRoom, limited to the owned room and answered without reloading the list.
void KuvManagerImpl::removeRoom(KuvTextCallback callback)
{
    const std::shared_ptr<KuvRoom> room = findOwnedRoom();
    if (!room) return refuseRoomRequest(callback, kRpcNoSuchRoom);
    sendRequest(buildRequestText("REMOVE_ROOM", {makeTextParam("roomId", room->roomId, true)}, newRequestId()), false,
                room, callback, {});
}

// An unknown id is dropped silently, as there is no callback to tell.
void KuvManagerImpl::forceEstablishRoom(const std::string& roomId)
{
    if (const std::shared_ptr<KuvRoom> room = findRoom(roomId)) forceEstablishRoom(room);
}

void KuvManagerImpl::forceEstablishRoom(std::shared_ptr<KuvRoom> room)
{
    // Rooms at state 200 or above send nothing; one at 199 still does.
    if (!room || room->state >= 200) return;
    const std::string text =
        buildRequestText("FORCE_ESTABLISH_ROOM", {makeTextParam("roomId", room->roomId, true)}, newRequestId());
    sendRequest(text, true, std::move(room), {}, {});
}

// Also the second step of deliver. It does not ask for a reload itself, so a delivery waiting for
// the list cannot start another round.
void KuvManagerImpl::getAllRoomList(KuvTextCallback callback)
{
    sendRequest(buildRequestText("GET_ALL_ROOM_LIST", {makeIntParam("max", kRoomListMax)}, newRequestId()), false,
                nullptr, callback, {});
}

} // namespace dravel::fw::kuv
