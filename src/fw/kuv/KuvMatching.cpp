// The matching queue of a game server: the message-queue client's settings
// and queue, the handler that turns a finished matching into a room for the
// host, and the OPEN_ROOM and CLOSE_ROOM announcements.
#include <cstdio>
#include <map>

#include <nlohmann/json.hpp>

#include "dravel/fw/net/JsonUtil.h"
#include "dravel/fw/util/LogOutput.h"
#include "fw/kuv/KuvManagerImpl.h"
#include "fw/kuv/KuvServiceJson.h"

namespace dravel::fw::kuv {
namespace {

namespace JsonUtil = net::JsonUtil;
using Json = nlohmann::json;

// Both announcements are formatted into a buffer of this size; with the terminator that leaves
// 2047 characters.
constexpr std::size_t kAnnouncementSize = 2048;
constexpr std::uint16_t kQueuePort = 5671;

// Accepts null and non-objects, so lookups can be chained unchecked. The pointer leads into the
// given object and is valid only as long as that is.
const Json* matchingMember(const Json* object, const char* key)
{
    if (object == nullptr || !object->is_object()) return nullptr;
    const auto found = object->find(key);
    return found != object->end() ? &*found : nullptr;
}

// Treats a member of another kind like a missing one.
const Json* matchingObject(const Json* object, const char* key)
{
    const Json* found = matchingMember(object, key);
    return found != nullptr && found->is_object() ? found : nullptr;
}

// The picks by the "kuid" of their "userId"; a later one wins.
std::map<std::string, Json> picksByKuid(const Json* params)
{
    std::map<std::string, Json> picks;
    const Json* list = matchingMember(params, "picks");
    if (list == nullptr) return picks;
    // The replace handler matters: by default dump throws on text that is not valid UTF-8, and a
    // log line would then end the handling of the message.
    debugPrint("picks dump %s", list->dump(-1, ' ', false, Json::error_handler_t::replace).c_str());
    if (!list->is_array()) return picks;
    for (const Json& pick : *list) {
        // Picks without a kuid share the empty key, so several of them leave one entry.
        picks[JsonUtil::getString(matchingObject(&pick, "userId"), "kuid", "")] = pick;
    }
    return picks;
}

// "name:port" names the port, 5671 otherwise (so does an address with
// several colons).
void splitQueueHost(const std::string& text, std::string& host, std::uint16_t& port)
{
    // The defaults stand until the port has passed every check. "mq:5672" gives host "mq" and port
    // 5672, while "mq:70000" keeps the whole text as host with port 5671.
    host = text;
    port = kQueuePort;
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos || text.find(':', colon + 1) != std::string::npos) return;
    const std::string digits = text.substr(colon + 1);
    // At most five digits and nothing else, so std::stoul can neither throw nor overflow.
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return;
    const unsigned long value = std::stoul(digits);
    if (value == 0 || value > 65535) return;
    host = text.substr(0, colon);
    port = static_cast<std::uint16_t>(value);
}

} // namespace

// Once a client exists, further calls do nothing, and their user, password and callback are
// ignored.
void KuvManagerImpl::joinMatchingQueue(const std::string& userName, const std::string& password,
                                       KuvRoomCallback callback)
{
    if (mqclient_) return;
    net::AmqpSettings settings;
    splitQueueHost(mqhost_, settings.host, settings.port);
    settings.vhost = contentsid_;
    settings.user = userName;
    settings.password = password;
    settings.frameMax = 131072;
    settings.heartbeat = 30;
    // With prefix "p", environment "e", contents id "c" and queue name "q" this gives "p_e:c.q.e",
    // and the routing key below is "c.q".
    settings.queue = queueprefix_ + "_" + serverenvex_ + ":" + contentsid_ + "." + queuename_ + "." + serverenvex_;
    settings.exchange = "matching";
    settings.routingKey = contentsid_ + "." + queuename_;
    debugPrint("queuename %s\n", settings.queue.c_str());
    // The handler keeps its own copy of the callback, as it is used for every message, but holds a
    // bare this: the manager must outlive the client's events.
    mqclient_ = std::make_unique<net::AmqpClient>(
        settings, [this, callback = std::move(callback)](net::AmqpClient::Event event, const std::string& text) {
            handleMatchingMessage(event, text, callback);
        });
}

// Builds the whole room before it looks at the method, so the callback gets a room with members,
// CPU members and picks in place. Text that is no JSON, or names no room, is dropped before a room
// is made.
void KuvManagerImpl::handleMatchingMessage(net::AmqpClient::Event event, const std::string& text,
                                           const KuvRoomCallback& callback)
{
    if (event != net::AmqpClient::kEventMessage) return;
    debugPrint("recv message <%s>\n", text.c_str());
    Json message;
    if (!parseServiceJson(text, message)) return;
    const std::string method = JsonUtil::getString(&message, "method", "");
    const Json* params = matchingObject(&message, "params");
    const std::string roomId = JsonUtil::getString(params, "roomId", "");
    if (roomId.empty()) {
        debugPrint("kuv: matching message without a room dropped\n");
        return;
    }
    auto room = makeRoom();
    room->roomId = roomId;
    room->matchingId = JsonUtil::getString(params, "matchingId", "");
    room->info = JsonUtil::getText(params, "roomInfo", "");
    room->establishMember = static_cast<std::uint16_t>(JsonUtil::getInt(params, "establishMember", 0));

    const std::map<std::string, Json> picks = picksByKuid(params);
    std::size_t members = 0;
    if (const Json* list = matchingMember(params, "members"); list != nullptr && list->is_array()) {
        for (const Json& member : *list) {
            auto user = makeUser();
            const Json* ids = matchingObject(&member, "user");
            user->uuid = JsonUtil::getString(ids, "uuid", "");
            user->kuid = JsonUtil::getString(ids, "kuid", "");
            user->purchaseId = JsonUtil::getString(ids, "purchaseId", "");
            user->userInfo = JsonUtil::getText(&member, "userInfo", "");
            if (const auto pick = picks.find(user->kuid); pick != picks.end()) {
                // A copy, because the picks map ends with this call while the user lives on in the
                // room.
                user->pick = std::make_unique<Json>(pick->second);
            }
            addRoomMember(room, user);
            ++members;
        }
    }
    // Must come before the loop below, which gives picks to the members marked isCpu.
    fillCpuMembers(room);
    // The map holds distinct kuids, so three picks for two listed members mean that at least one
    // belongs to nobody in the list. Only then are the CPU members searched.
    if (picks.size() > members) {
        for (const std::shared_ptr<KuvUser>& member : room->members) {
            if (!member->isCpu) continue;
            if (const auto pick = picks.find(member->kuid); pick != picks.end()) {
                member->pick = std::make_unique<Json>(pick->second);
            }
        }
    }
    // Any other method still has its room built, but nobody is told of it.
    if (method == "MATCHING_COMPLETE" && callback) callback(room);
}

// The room must not be null. Ports 7000 and 7001 are announced as serverPort 7000 and serverPorts
// [7000,7001]; without ports these are 0 and an empty list.
void KuvManagerImpl::openRoom(std::shared_ptr<KuvRoom> room, const std::string& serverAddress,
                              const std::vector<std::uint16_t>& ports)
{
    // A room that has no matching id of its own is announced under the manager's.
    const std::string& matchingId = room->matchingId.empty() ? matchingid_ : room->matchingId;
    std::string portList;
    for (const std::uint16_t port : ports) {
        if (!portList.empty()) portList += ",";
        portList += std::to_string(port);
    }
    char text[kAnnouncementSize];
    std::snprintf(text, sizeof(text),
                  "{\"jsonrpc\": \"2.0\",\"method\": \"OPEN_ROOM\",\"params\": {\"contentsId\": \"%s\",\"roomId\": "
                  "\"%s\",\"matchingId\": \"%s\",\"toClient\": {\"serverIPAddress\": \"%s\",\"serverPort\": "
                  "%d,\"serverPorts\": [%s]}}}",
                  contentsid_.c_str(), room->roomId.c_str(), matchingId.c_str(), serverAddress.c_str(),
                  ports.empty() ? 0 : ports.front(), portList.c_str());
    // Before joinMatchingQueue there is no client to publish with, and the announcement is dropped
    // without an error.
    if (!mqclient_) return;
    debugPrint("send json %s\n", text);
    mqclient_->publish(text);
}

// Needs a room that is not null and, like openRoom, sends nothing until the queue is joined. The
// room's own state is not changed here.
void KuvManagerImpl::closeRoom(std::shared_ptr<KuvRoom> room)
{
    char text[kAnnouncementSize];
    std::snprintf(text, sizeof(text),
                  "{\"jsonrpc\": \"2.0\",\"method\": \"CLOSE_ROOM\",\"params\": {\"contentsId\": \"%s\",\"roomId\": "
                  "\"%s\"}}",
                  contentsid_.c_str(), room->roomId.c_str());
    if (!mqclient_) return;
    debugPrint("send json %s\n", text);
    mqclient_->publish(text);
}

} // namespace dravel::fw::kuv
