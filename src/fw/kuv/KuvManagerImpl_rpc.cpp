// Sending JSON-RPC requests and completing them: the pending list, the
// client's own record of each answer (rooms, online states, the posted
// chat, pick outcomes), and the delivery that may wait for a fresh room
// list first.
#include <cstdint>

#include <nlohmann/json.hpp>

#include "dravel/fw/json/NlohmannJsonHelper.h"
#include "dravel/fw/kuv/KuvGroupRecords.h"
#include "dravel/fw/net/JsonUtil.h"
#include "dravel/fw/util/LogOutput.h"
#include "fw/kuv/KuvManagerImpl.h"
#include "fw/kuv/KuvServiceJson.h"

namespace dravel::fw::kuv {
namespace {

namespace JsonUtil = net::JsonUtil;

// Passed to debugPrint as the format itself, so it must not contain a percent sign.
constexpr const char* kDashLine = "---------------------------------------------\n";
// Seconds beyond this would overflow as milliseconds.
constexpr std::int64_t kMaxSendSeconds = INT64_MAX / 1000;

bool isRoomListMethod(const std::string& method)
{
    return method == "GET_ALL_ROOM_LIST" || method == "GET_ROOM_LIST";
}

// The methods whose answers say whether the service took the step.
bool hasSuccessFlag(const std::string& method)
{
    return method == "PICKUP" || method == "NPC_PICKUP" || method == "SET_PICKABLE" || method == "SET_NPC_PICKABLE" ||
           method == "READY" || method == "UNDO_READY";
}

// Gives null for a missing key and for a value that is no object. A member that is present but
// JSON null gives a real pointer, so callers test is_null separately. The pointer is into object
// and ends with it.
const nlohmann::json* findMember(const nlohmann::json& object, const char* key)
{
    if (!object.is_object()) return nullptr;
    const auto found = object.find(key);
    return found != object.end() ? &*found : nullptr;
}

// A missing result becomes a helper without a value, which receivers recognise by its null get().
json::NlohmannJsonHelper helperOf(const nlohmann::json* value)
{
    return value != nullptr ? json::NlohmannJsonHelper(*value) : json::NlohmannJsonHelper();
}

} // namespace

// Sends first and registers afterwards: the text is parsed back to get the method and id, and the
// entry waits in pendingrequests_ until answerRequest finds it by that id. A request that fails on
// the way is never listed, and its callback runs before this method returns. T is the type of the
// object the request concerns.
template <typename T>
void KuvManagerImpl::callJsonRpc(const std::string& text, bool reloadRooms, std::shared_ptr<T> subject,
                                 const RpcTextCallback& onDone, const RpcResultCallback& onResult)
{
    debugPrint("send websocket\n");
    debugPrint("%s\n", text.c_str());
    // Calls one callback at most, the result callback having precedence, as in deliver.
    const auto fail = [&](int code) {
        if (onResult) {
            onResult(code, json::NlohmannJsonHelper());
        } else if (onDone) {
            onDone(code, std::string());
        }
    };
    if (!websocket_) return fail(kRpcNoConnection);
    const std::int32_t sent = websocket_->controller().send(text);
    // The negative code from the connection is passed on unchanged.
    if (sent < 0) return fail(sent);
    nlohmann::json request;
    std::string method;
    std::string id;
    // If the text cannot be parsed, method stays empty and the check below reports it.
    if (parseServiceJson(text, request)) {
        method = JsonUtil::getString(&request, "method", "");
        id = JsonUtil::getString(&request, "id", "");
    }
    // Sent all the same, but nothing could ever match its answer.
    if (method.empty()) return fail(kRpcNoResult);
    auto pending = std::make_shared<JsonRpcRequest<T>>(method, id, &request, reloadRooms, onDone, std::move(subject));
    pending->onResult_ = onResult;
    pendingrequests_.push_back(std::move(pending));
}

// The template's body is in this file alone, so other files can link only against the types listed
// here. A new subject type needs its own line.
template void KuvManagerImpl::callJsonRpc<KuvUser>(const std::string&, bool, std::shared_ptr<KuvUser>,
                                                   const RpcTextCallback&, const RpcResultCallback&);
template void KuvManagerImpl::callJsonRpc<KuvRoom>(const std::string&, bool, std::shared_ptr<KuvRoom>,
                                                   const RpcTextCallback&, const RpcResultCallback&);
template void KuvManagerImpl::callJsonRpc<KuvChatLog>(const std::string&, bool, std::shared_ptr<KuvChatLog>,
                                                      const RpcTextCallback&, const RpcResultCallback&);
template void KuvManagerImpl::callJsonRpc<KuvGroupDetail>(const std::string&, bool, std::shared_ptr<KuvGroupDetail>,
                                                          const RpcTextCallback&, const RpcResultCallback&);
template void KuvManagerImpl::callJsonRpc<KuvGroupUser>(const std::string&, bool, std::shared_ptr<KuvGroupUser>,
                                                        const RpcTextCallback&, const RpcResultCallback&);

// Without a room the request is filed under KuvUser with a null subject, since the template needs
// some type even when nothing is attached.
void KuvManagerImpl::sendRequest(const std::string& text, bool reloadRooms, std::shared_ptr<KuvRoom> room,
                                 const RpcTextCallback& onDone, const RpcResultCallback& onResult)
{
    if (room) {
        callJsonRpc<KuvRoom>(text, reloadRooms, std::move(room), onDone, onResult);
    } else {
        callJsonRpc<KuvUser>(text, reloadRooms, nullptr, onDone, onResult);
    }
}

// Chat never changes the rooms, so no reload is asked for.
void KuvManagerImpl::sendChatRequest(const std::string& text, std::shared_ptr<KuvChatLog> chat,
                                     const RpcTextCallback& onDone, const RpcResultCallback& onResult)
{
    callJsonRpc<KuvChatLog>(text, false, std::move(chat), onDone, onResult);
}

// Reduces the text callback to the bare code, for requests whose answer carries nothing else the
// caller needs.
void KuvManagerImpl::sendCodeRequest(const std::string& method, const std::vector<JsonRpcParam>& params,
                                     KuvCodeCallback callback)
{
    sendRequest(buildRequestText(method, params, newRequestId()), false, nullptr,
                [callback = std::move(callback)](int code, const std::string&) {
                    // The wrapping lambda is never empty itself, so deliver would call it in any
                    // case; the caller's empty callback has to be caught here.
                    if (callback) callback(code);
                },
                {});
}

// Matches an answer to its request, updates the client's own record, removes the entry and then
// calls back, in that order, so the callback sees the new state and may send requests itself. An
// id nobody waits for is ignored. An answer without a result, or with a null one, is delivered as
// kRpcNoResult and changes nothing.
void KuvManagerImpl::answerRequest(const std::string& id, const nlohmann::json& message)
{
    auto found = pendingrequests_.begin();
    while (found != pendingrequests_.end() && (*found)->id_ != id) ++found;
    if (found == pendingrequests_.end()) return;
    // A shared pointer of its own keeps the request alive after its entry is erased.
    const std::shared_ptr<JsonRpcRequestBase> request = *found;
    int code = kRpcNoResult;
    const nlohmann::json* result = findMember(message, "result");
    if (result != nullptr && !result->is_null()) {
        code = 1;
        debugPrint("method %s\n", request->method_.c_str());
        if (!applyResult(*request, *result, code)) return;
    }
    // Found again: applying the answer may have sent requests of its own.
    std::erase(pendingrequests_, request);
    deliver(*request, code, result);
}

// Changes the client's state by method name; methods not named here keep code 1. False means the
// answer is not for this client: answerRequest then stops, with the entry still listed and no
// callback called.
bool KuvManagerImpl::applyResult(const JsonRpcRequestBase& request, const nlohmann::json& result, int& code)
{
    const std::string& method = request.method_;
    if (isRoomListMethod(method)) {
        applyRoomList(result);
    } else if (method == "GET_ENTER_ROOM") {
        return applyEnterRoom(result);
    } else if (method == "CHECK_USER_ONLINE_STATUS") {
        const nlohmann::json* statuses = findMember(result, "userOnlineStatus");
        for (const std::string& uuid : JsonUtil::keys(statuses)) {
            const std::int32_t status = JsonUtil::getInt(statuses, uuid, 0);
            // The own user is updated directly as well, since users_ need not contain him.
            if (uuid == user_->uuid) user_->onlineStatus = status;
            const auto known = users_.find(uuid);
            if (known != users_.end() && known->second) known->second->onlineStatus = status;
        }
    } else if (method == "MODIFY_USER_ONLINE_STATUS") {
        // Takes the value the service reports; without one the status falls back to 0.
        user_->onlineStatus = JsonUtil::getInt(&result, "onlineStatus", 0);
    } else if (method == "POST_CHAT") {
        applyPostedChat(request, result);
    } else if (hasSuccessFlag(method) && !JsonUtil::getBool(&result, "isSuccess")) {
        code = kRpcNotSuccessful;
    }
    return true;
}

// Replaces the room list with the answer's. A room missing from the answer drops out of rooms_,
// and an answer without a rooms array empties it.
void KuvManagerImpl::applyRoomList(const nlohmann::json& result)
{
    std::vector<std::shared_ptr<KuvRoom>> listed;
    const nlohmann::json* rooms = findMember(result, "rooms");
    if (rooms != nullptr && rooms->is_array()) {
        for (const nlohmann::json& element : *rooms) {
            // Rooms of another serverenvex are left out as if they did not exist.
            if (JsonUtil::getString(&element, "serverenvex", "") != serverenvex_) continue;
            // A known room is updated in place, so pointers held elsewhere keep showing the
            // current data. That is why rooms_ is replaced after the loop and not cleared before
            // it.
            std::shared_ptr<KuvRoom> room = findRoom(JsonUtil::getString(&element, "id", ""));
            if (!room) room = makeRoom();
            readRoom(room, element);
            listed.push_back(room);
        }
    }
    rooms_ = std::move(listed);
    // Fired after the exchange, so a handler that looks at rooms_ meets the complete new list.
    for (const std::shared_ptr<KuvRoom>& room : rooms_) fireEvent(KUV_EVENT_ROOM_UPDATED, room);
    debugPrint(kDashLine);
    for (const std::shared_ptr<KuvRoom>& room : rooms_) room->dump();
    debugPrint(kDashLine);
    roomlistreceived_ = true;
}

// Brings the user's own room in line with the answer. No room in the answer means he is in none,
// so the one held so far is erased.
bool KuvManagerImpl::applyEnterRoom(const nlohmann::json& result)
{
    const nlohmann::json* object = findMember(result, "room");
    const std::shared_ptr<KuvRoom> mine = getMyRoom();
    if (object == nullptr || !object->is_object()) {
        if (mine) eraseRoom(mine->roomId);
        return true;
    }
    if (JsonUtil::getString(object, "serverenvex", "") != serverenvex_) return false;
    const std::string id = JsonUtil::getString(object, "id", "");
    std::shared_ptr<KuvRoom> room = mine && mine->roomId == id ? mine : nullptr;
    if (!room) {
        // The answer names a different room than the one held, so the old one goes before the new
        // one is added.
        if (mine) eraseRoom(mine->roomId);
        room = findRoom(id);
        if (!room) room = makeRoom();
    }
    readRoom(room, *object);
    addRoom(room);
    // Done before the event, so that the handler sees the room with these members already in it.
    if (room->state >= 230) fillCpuMembers(room);
    fireEvent(KUV_EVENT_ROOM_UPDATED, room);
    return true;
}

// Makes the chat record for a message the user posted himself. The destination comes from the
// stored request, while id, text and date come from the answer.
void KuvManagerImpl::applyPostedChat(const JsonRpcRequestBase& request, const nlohmann::json& result)
{
    const nlohmann::json* params = request.request_ ? findMember(*request.request_, "params") : nullptr;
    const std::string destination = JsonUtil::getString(params, "to", "");
    std::string target;
    auto chat = makeChatLog();
    chat->kind = classifyChatDestination(destination, target);
    chat->id = JsonUtil::getString(&result, "id", "");
    chat->text = JsonUtil::getString(&result, "text", "");
    const std::int64_t sent = JsonUtil::getInt64(&result, "sendDate");
    // sendDate is in seconds, the clock here in milliseconds: 1700000000 becomes 1700000000000. A
    // negative or too large value leaves the record's date as it was made.
    if (sent >= 0 && sent <= kMaxSendSeconds) chat->date = timeOfMilliseconds(sent * 1000);
    if (chat->kind == 4) chat->target = destination;
    if (chat->kind == 2) chat->teamId = target;
    chat->user = user_;
    fireEvent(KUV_EVENT_RECEIVE_CHAT, chat);
}

// Hands the outcome to one callback, the result callback if there is one. With reloadRooms_ set it
// requests the room list first and calls back when that request ends.
void KuvManagerImpl::deliver(const JsonRpcRequestBase& request, int code, const nlohmann::json* result)
{
    if (request.onResult_) {
        if (!request.reloadRooms_) return request.onResult_(code, helperOf(result));
        // result points into the message being handled, so what the callback needs is captured by
        // value for the later call. The list request's own code is ignored: the callback gets the
        // original code even if the list could not be fetched.
        getAllRoomList([callback = request.onResult_, code, saved = helperOf(result)](int, const std::string&) {
            callback(code, saved);
        });
    } else if (request.onDone_) {
        if (!request.reloadRooms_) return request.onDone_(code, std::string());
        getAllRoomList([callback = request.onDone_, code](int, const std::string&) { callback(code, std::string()); });
    }
}

} // namespace dravel::fw::kuv
