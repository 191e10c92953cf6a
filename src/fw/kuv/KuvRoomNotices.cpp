// The room, member and matching notifications of the JSON-RPC connection.
// Reading conventions: a missing string reads empty, a number 0, a boolean
// false; "JSON text" is an object's compact text, a string unchanged, a
// number in decimal (reals with six decimals), a boolean as 1 or 0.
#include <map>

#include <nlohmann/json.hpp>

#include "dravel/fw/net/JsonUtil.h"
#include "fw/kuv/KuvManagerImpl.h"
#include "fw/kuv/KuvPartyNotices.h"

namespace dravel::fw::kuv {
namespace {

namespace JsonUtil = net::JsonUtil;
using Json = nlohmann::json;

std::string text(const Json& object, const char* key)
{
    return JsonUtil::getString(&object, key, "");
}

std::string jsonText(const Json& object, const char* key)
{
    return JsonUtil::getText(&object, key, "");
}

// An object member, or null for anything else.
const Json* objectOf(const Json& object, const char* key)
{
    // The pointer returned by this function points into `object`, so it is good only while that
    // JSON lives unchanged.
    if (!object.is_object()) return nullptr;
    const auto found = object.find(key);
    return found != object.end() && found->is_object() ? &*found : nullptr;
}

const Json* arrayOf(const Json* object, const char* key)
{
    // Accepting null lets the result of objectOf be passed on untested; a missing parent and a
    // missing array look the same to the caller.
    if (object == nullptr) return nullptr;
    const auto found = object->find(key);
    return found != object->end() && found->is_array() ? &*found : nullptr;
}

// The member's string, empty when the object is missing.
std::string textOf(const Json& object, const char* child, const char* key)
{
    return JsonUtil::getString(objectOf(object, child), key, "");
}

} // namespace

// The handlers keep nothing between notifications: what they learn goes into the manager or its
// records. A handler whose room or user is unknown mostly returns without any event.
struct KuvRoomNotices {
    using Handler = void (*)(KuvManagerImpl&, const Json&);

    static std::shared_ptr<KuvRoom> roomOf(KuvManagerImpl& client, const Json& params)
    {
        const std::string roomId = text(params, "roomId");
        // A missing id ends here, so findRoom is not asked for an empty one. Callers must expect
        // null.
        return roomId.empty() ? nullptr : client.findRoom(roomId);
    }

    // Notices about other users are ignored. For the own user the code is just stored in
    // pendingerror_: -15017 when a newer connection took over, -15018 for any other reason, a
    // missing one included.
    static void disconnect(KuvManagerImpl& client, const Json& params)
    {
        if (textOf(params, "userId", "kuid") != client.user_->kuid) return;
        client.pendingerror_ = text(params, "reason") == "ESTABLISH_NEW_CONNECTION" ? -15017 : -15018;
    }

    static void enterUser(KuvManagerImpl& client, const Json& params)
    {
        const std::shared_ptr<KuvRoom> room = roomOf(client, params);
        if (!room) return;
        const std::string kuid = textOf(params, "enterUser", "kuid");
        // A user already known is updated in place, so whoever shares the record sees the new
        // values. Fields missing from the notice are overwritten with empty texts.
        std::shared_ptr<KuvUser> user = client.findRoomUser(kuid);
        if (!user) user = makeUser();
        user->uuid = textOf(params, "enterUser", "uuid");
        user->kuid = kuid;
        user->purchaseId = textOf(params, "enterUser", "purchaseId");
        user->name = text(params, "userName");
        // For a user without picture bytes, a URL is what makes updateUserImages fetch the
        // picture.
        user->image->url = text(params, "profileImageUrl");
        user->userInfo = jsonText(params, "userInfo");
        client.addRoomMember(room, user);
        // Comes after addRoomMember, so the room that turns 200 already holds the entering user.
        if (JsonUtil::getBool(&params, "isEstablishMatching")) client.setRoomState(room, 200);
    }

    static void leaveUser(KuvManagerImpl& client, const Json& params)
    {
        const std::shared_ptr<KuvRoom> room = roomOf(client, params);
        if (!room) return;
        if (auto user = client.findRoomUser(textOf(params, "leaveUser", "kuid"))) client.removeRoomMember(room, user);
    }

    static void createRoom(KuvManagerImpl& client, const Json& params)
    {
        // Rooms of another serverenvex are not listed. A notice without the member reads as empty
        // and passes only if the client's own value is empty.
        if (text(params, "serverenvex") != client.serverenvex_) return;
        const std::string roomId = text(params, "roomId");
        if (roomId.empty()) return;
        std::shared_ptr<KuvRoom> room = client.findRoom(roomId);
        if (!room) room = makeRoom();
        room->roomId = roomId;
        room->info = jsonText(params, "roomInfo");
        room->owner.uuid = textOf(params, "ownerUser", "uuid");
        room->owner.kuid = textOf(params, "ownerUser", "kuid");
        // Stored directly: a room listed further along starts over.
        room->state = 100;
        client.addRoom(room);
        client.fireEvent(KUV_EVENT_ROOM_INFO_UPDATED, room);
    }

    // `room` must be the caller's own shared_ptr, not a reference to the element in the manager's
    // list: eraseRoom drops that element, while the id passed to it and the event after it still
    // need the record.
    static void closeListedRoom(KuvManagerImpl& client, const std::shared_ptr<KuvRoom>& room)
    {
        client.setRoomState(room, 500);
        client.eraseRoom(room->roomId);
        client.fireEvent(KUV_EVENT_ROOM_INFO_UPDATED, room);
    }

    static void removeRoom(KuvManagerImpl& client, const Json& params)
    {
        const std::shared_ptr<KuvRoom> room = roomOf(client, params);
        if (!room) return;
        closeListedRoom(client, room);
        // Asked after the room has left the list, so listeners get ROOM_INFO_UPDATED first, and
        // ROOM_LOST follows only when the user was in that room.
        if (client.isUserInRoom(room)) client.fireEvent(KUV_EVENT_ROOM_LOST, room);
    }

    static void closeRoom(KuvManagerImpl& client, const Json& params)
    {
        removeRoom(client, params);
        // A second record under the same id goes as well, without a loss.
        const std::shared_ptr<KuvRoom> twin = roomOf(client, params);
        // This is also the way out when the id is missing or unknown, since removeRoom has then
        // done nothing.
        if (!twin) return;
        closeListedRoom(client, twin);
        client.fireEvent(KUV_EVENT_ROOM_INFO_UPDATED, twin);
    }

    // Fires the event and changes no field of the user; someone who is not among the room members
    // causes none.
    static void userEvent(KuvManagerImpl& client, const Json& params, KuvEventType event)
    {
        if (auto user = client.findRoomUser(textOf(params, "userId", "kuid"))) client.fireEvent(event, user);
    }

    static void connectRoom(KuvManagerImpl& client, const Json& params)
    {
        userEvent(client, params, KUV_EVENT_CONNECT_ROOM);
    }

    static void disconnectRoom(KuvManagerImpl& client, const Json& params)
    {
        userEvent(client, params, KUV_EVENT_DISCONNECT_ROOM);
    }

    static void modifyUser(KuvManagerImpl& client, const Json& params)
    {
        const std::shared_ptr<KuvUser> user = client.findRoomUser(textOf(params, "modifyUser", "kuid"));
        if (!user) return;
        // Replaced even when the notice carries no userInfo, which then reads as empty.
        // modifyRoomInfo differs and keeps the old text in that case.
        user->userInfo = jsonText(params, "userInfo");
        client.fireEvent(KUV_EVENT_USER_INFO_UPDATED, user);
    }

    static void modifyRoomInfo(KuvManagerImpl& client, const Json& params)
    {
        const std::shared_ptr<KuvRoom> room = roomOf(client, params);
        if (!room) return;
        const std::string owner = textOf(params, "ownerUser", "uuid");
        // The comparison goes by uuid. With no owner, or the same one, the notice counts as a
        // change of room information and goes on below.
        if (!owner.empty() && owner != room->owner.uuid) {
            // The owner wins: this notification's room information waits.
            room->owner.uuid = owner;
            room->owner.kuid = textOf(params, "ownerUser", "kuid");
            client.fireEvent(KUV_EVENT_CHANGE_ROOM_OWNER, room);
            return;
        }
        const std::string info = jsonText(params, "roomInfo");
        // Empty is taken as "not sent", so this notice cannot clear a room's information.
        if (info.empty()) return;
        room->info = info;
        client.fireEvent(KUV_EVENT_MODIFY_ROOM_INFO, room);
    }

    // A missing "toClient" leaves `server` null and does not stop the handler: the address reads
    // empty, the port 0 and the port list stays empty, yet the room still moves to 300.
    static void establishMatching(KuvManagerImpl& client, const Json& params)
    {
        const Json* server = objectOf(params, "toClient");
        const std::shared_ptr<KuvRoom> room = roomOf(client, params);
        if (!room) return;
        room->serverIPAddress = JsonUtil::getString(server, "serverIPAddress", "");
        // Keeps the low 16 bits and rejects nothing: 70000 is stored as 4464.
        room->serverPort = static_cast<std::uint16_t>(JsonUtil::getInt64(server, "serverPort") & 0xFFFF);
        // Cleared first, so a repeated notice replaces the ports instead of adding to them.
        room->serverPorts.clear();
        if (const Json* ports = arrayOf(server, "serverPorts")) {
            for (const Json& port : *ports) {
                room->serverPorts.push_back(static_cast<std::uint16_t>(JsonUtil::asInt64(port) & 0xFFFF));
            }
        }
        // Last on purpose of order: whoever reacts to state 300 finds the address and ports
        // already stored.
        client.setRoomState(room, 300);
    }

    static void forceEstablished(KuvManagerImpl& client, const Json& params)
    {
        const std::shared_ptr<KuvRoom> room = roomOf(client, params);
        if (!room) return;
        // Here `params` itself is the room object, while groupEnterRoom reads a nested "room". The
        // order matters, as fillCpuMembers works on the room that readRoom has just filled.
        client.readRoom(room, params);
        client.fillCpuMembers(room);
        room->dump();
        client.setRoomState(room, 200);
    }

    static void readyRoomStart(KuvManagerImpl& client, const Json& params)
    {
        const std::shared_ptr<KuvRoom> room = roomOf(client, params);
        if (!room) return;
        room->readyCountDownTimerEndAt =
            KuvManagerImpl::timeOfMilliseconds(JsonUtil::getInt64(&params, "countDownTimerEndAt"));
        // Turns the notice's layout round: it lists members under each team key, and the map gives
        // the team for a uuid. With {"1": [a], "2": [b]}, a gets the team read from "1" and b the
        // one from "2", so the members below need one lookup each.
        std::map<std::string, std::int32_t> teams;
        const Json* roomTeams = objectOf(params, "roomTeams");
        // The body dereferences roomTeams, so a missing object relies on keys giving an empty
        // list. Indexing a const object needs a key that exists, which holds because the keys come
        // from that same object.
        for (const std::string& key : JsonUtil::keys(roomTeams)) {
            const Json& members = (*roomTeams)[key];
            if (!members.is_array()) continue;
            // The team number arrives as a key, that is as text, and is wrapped in a Json value
            // for asInt; 0 is the fallback.
            const std::int32_t team = JsonUtil::asInt(Json(key), 0);
            // emplace keeps a uuid's first team.
            for (const Json& member : members) teams.emplace(text(member, "uuid"), team);
        }
        for (const std::shared_ptr<KuvUser>& member : room->members) {
            if (!member) continue;
            // Set for every member, listed in a team or not. One without a team in the notice
            // keeps its earlier roomTeamId.
            member->status = 230;
            const auto team = teams.find(member->uuid);
            if (team != teams.end()) member->roomTeamId = team->second;
        }
        // Follows the loop so that the room turns 230 with its members' status and teams in place.
        client.setRoomState(room, 230);
    }

    static void readyRoom(KuvManagerImpl& client, const Json& params)
    {
        const std::shared_ptr<KuvUser> user = client.findRoomUser(textOf(params, "userId", "kuid"));
        if (!user) return;
        // Marks this one user as ready; the room's own state stays as it is.
        user->status = 240;
        client.fireEvent(KUV_EVENT_READY_ROOM_USER, user);
    }

    static void changeMatchingId(KuvManagerImpl& client, const Json& params)
    {
        // Matched by uuid, where disconnect goes by kuid. Another user's change is ignored, and a
        // missing newMatchingId empties the stored one.
        if (textOf(params, "userId", "uuid") == client.user_->uuid) {
            client.matchingid_ = text(params, "newMatchingId");
        }
    }

    static void modifyOnlineStatus(KuvManagerImpl& client, const Json& params)
    {
        // Searches users_, keyed by uuid, and not the room members, so the user need not be in a
        // room. find, unlike operator[], adds no entry for an unknown uuid.
        const auto known = client.users_.find(textOf(params, "modifyUser", "uuid"));
        if (known == client.users_.end() || !known->second) return;
        known->second->onlineStatus = JsonUtil::getInt(&params, "onlineStatus", 0);
        client.fireEvent(KUV_EVENT_MODIFY_USER_ONLINE_STATUS, known->second);
    }

    static void groupEnterRoom(KuvManagerImpl& client, const Json& params)
    {
        const Json* object = objectOf(params, "room");
        if (object == nullptr || text(*object, "serverenvex") != client.serverenvex_) return;
        std::shared_ptr<KuvRoom> room = client.findRoom(text(*object, "id"));
        if (!room) room = makeRoom();
        client.readRoom(room, *object);
        // Filled before it is added, and added before both events, so a listener that looks the
        // room up finds it complete. ROOM_UPDATED precedes GROUP_ENTER_ROOM.
        client.addRoom(room);
        client.fireEvent(KUV_EVENT_ROOM_UPDATED, room);
        client.fireEvent(KUV_EVENT_GROUP_ENTER_ROOM, room);
    }

    // A literal and a plain function pointer, which lets the table be constexpr. A new
    // notification needs a handler of this signature and a row in the table.
    struct Entry {
        const char* method;
        Handler handler;
    };

    // In the order in which they are tested; names compare whole.
    static constexpr Entry kHandlers[] = {
        {"ON_DISCONNECT", disconnect},
        {"ON_ENTER_USER", enterUser},
        {"ON_LEAVE_USER", leaveUser},
        {"ON_CREATE_ROOM", createRoom},
        {"ON_REMOVE_ROOM", removeRoom},
        {"ON_CONNECT_ROOM", connectRoom},
        {"ON_DISCONNECT_ROOM", disconnectRoom},
        {"ON_MODIFY_USER", modifyUser},
        {"ON_MODIFY_ROOM_INFO", modifyRoomInfo},
        {"ON_CLOSE_ROOM", closeRoom},
        {"ON_ESTABLISH_MATCHING", establishMatching},
        {"ON_FORCE_ESTABLISHED", forceEstablished},
        {"ON_START_PICK", party_notices::startPick},
        {"ON_FINISH_PICK", party_notices::finishPick},
        {"ON_PICKUP", party_notices::pickup},
        {"ON_READY", party_notices::ready},
        {"ON_UNDO_READY", party_notices::undoReady},
        {"ON_SELECT_BAN", party_notices::selectBan},
        {"ON_NEXT_PHASE", party_notices::nextPhase},
        {"ON_MODIFY_USER_ONLINE_STATUS", modifyOnlineStatus},
        {"ON_POST_CHAT", party_notices::postChat},
        {"ON_INVITE_GROUP", party_notices::inviteGroup},
        {"ON_GROUP_ENTER_ROOM", groupEnterRoom},
        {"ON_BAND_GROUP", party_notices::bandGroup},
        {"ON_REBAND_GROUP", party_notices::rebandGroup},
        {"ON_DISBAND_GROUP_MEMBER", party_notices::disbandGroupMember},
        {"ON_DISBAND_GROUP", party_notices::disbandGroup},
        {"ON_CHANGE_LEADER", party_notices::changeLeader},
        {"ON_MODIFY_GROUP_INFO", party_notices::modifyGroupInfo},
        {"ON_MODIFY_GROUP_USER", party_notices::modifyGroupUser},
        {"ON_CHANGE_MATCHING_ID", changeMatchingId},
        {"ON_READY_ROOM_START", readyRoomStart},
        {"ON_READY_ROOM", readyRoom},
    };
};

// Runs the handler at once on the calling thread, with `params` borrowed for that call alone. The
// first matching row ends the search, and a method that is not in the table is dropped without a
// log line or an error.
void KuvManagerImpl::dispatchNotification(const std::string& method, const nlohmann::json& params)
{
    for (const KuvRoomNotices::Entry& entry : KuvRoomNotices::kHandlers) {
        if (method != entry.method) continue;
        entry.handler(*this, params);
        return;
    }
}

} // namespace dravel::fw::kuv
