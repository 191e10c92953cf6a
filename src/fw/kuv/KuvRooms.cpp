// The room list and its members: lookups, adding and removing with their
// events, reading a room object of the service, computer members, and the
// state step whose rises tell the host where its room stands.
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "dravel/fw/net/JsonUtil.h"
#include "dravel/fw/util/LogOutput.h"
#include "fw/kuv/KuvManagerImpl.h"

namespace dravel::fw::kuv {
namespace {

namespace JsonUtil = net::JsonUtil;

// Arrays, strings and null answer false too. Callers index a const object right after this test,
// and a missing key there would be undefined behaviour in nlohmann.
bool hasMember(const nlohmann::json& object, const char* key)
{
    return object.is_object() && object.contains(key);
}

// A null entry in a member list matches nobody, so the loops over members can pass such entries
// by.
bool sameKuid(const std::shared_ptr<KuvUser>& member, const std::string& kuid)
{
    return member && member->kuid == kuid;
}

// The state events only reach a host that is in the room.
KuvEventType stateEvent(std::int32_t state)
{
    switch (state) {
    case 200:
        return KUV_EVENT_ROOM_STANDBY;
    case 230:
        return KUV_EVENT_READY_ROOM_START;
    case 250:
        return KUV_EVENT_PICKUP_START;
    case 300:
        return KUV_EVENT_BATTLE_START;
    case 500:
        return KUV_EVENT_BATTLE_END;
    // Only the exact values fire: a state of 240 is recorded by setRoomState but has no event of
    // its own.
    default:
        return KUV_EVENT_NONE;
    }
}

} // namespace

std::shared_ptr<KuvRoom> KuvManagerImpl::findRoom(const std::string& roomId) const
{
    for (const std::shared_ptr<KuvRoom>& room : rooms_) {
        if (room->roomId == roomId) return room;
    }
    return nullptr;
}

// The first room with an id wins. A second object with the same id is dropped, so the caller's
// pointer is then not the one findRoom returns.
void KuvManagerImpl::addRoom(const std::shared_ptr<KuvRoom>& room)
{
    if (findRoom(room->roomId) == nullptr) rooms_.push_back(room);
}

void KuvManagerImpl::eraseRoom(const std::string& roomId)
{
    for (auto room = rooms_.begin(); room != rooms_.end(); ++room) {
        if ((*room)->roomId == roomId) {
            rooms_.erase(room);
            // Leaving at once is needed: erase invalidates the iterator, and roomId may refer to
            // the string of the very room that went.
            return;
        }
    }
}

// Compares kuids, not object addresses, and returns the first match in list order.
std::shared_ptr<KuvRoom> KuvManagerImpl::findRoomOfUser(const std::shared_ptr<KuvUser>& user) const
{
    for (const std::shared_ptr<KuvRoom>& room : rooms_) {
        for (const std::shared_ptr<KuvUser>& member : room->members) {
            if (sameKuid(member, user->kuid)) return room;
        }
    }
    return nullptr;
}

std::shared_ptr<KuvRoom> KuvManagerImpl::findOwnedRoom() const
{
    for (const std::shared_ptr<KuvRoom>& room : rooms_) {
        if (room->owner.kuid == user_->kuid) return room;
    }
    return nullptr;
}

// A user whose kuid is already present changes nothing and fires nothing. Otherwise the event
// follows the insertion, so a handler sees the new member.
void KuvManagerImpl::addRoomMember(const std::shared_ptr<KuvRoom>& room, const std::shared_ptr<KuvUser>& user)
{
    for (const std::shared_ptr<KuvUser>& member : room->members) {
        if (sameKuid(member, user->kuid)) return;
    }
    room->members.push_back(user);
    fireEvent(KUV_EVENT_ROOM_UPDATED, room);
}

void KuvManagerImpl::removeRoomMember(const std::shared_ptr<KuvRoom>& room, const std::shared_ptr<KuvUser>& user)
{
    for (auto member = room->members.begin(); member != room->members.end(); ++member) {
        if (sameKuid(*member, user->kuid)) {
            room->members.erase(member);
            fireEvent(KUV_EVENT_ROOM_UPDATED, room);
            return;
        }
    }
}

bool KuvManagerImpl::isUserInRoom(const std::shared_ptr<KuvRoom>& room) const
{
    for (const std::shared_ptr<KuvUser>& member : room->members) {
        if (sameKuid(member, user_->kuid)) return true;
    }
    return false;
}

void KuvManagerImpl::setRoomState(const std::shared_ptr<KuvRoom>& room, std::int32_t state)
{
    debugPrint("state from %d to %d\n", room->state, state);
    // States only rise. A late 250 after 300 is dropped here, so it cannot fire the pickup event
    // again.
    if (state <= room->state) return;
    debugPrint("state changed\n");
    // Stored before the membership test: a rise that comes while the local user is outside is kept
    // silently, and reading the same state again after joining fires nothing.
    room->state = state;
    if (!isUserInRoom(room)) return;
    debugPrint("room %s is entered\n", room->roomId.c_str());
    const KuvEventType event = stateEvent(state);
    if (event != KUV_EVENT_NONE) fireEvent(event, room);
}

void KuvManagerImpl::readRoomMembers(const std::shared_ptr<KuvRoom>& room, const nlohmann::json& members)
{
    // findRoomUser and the member test of addRoomMember, indexed once, so a
    // huge member array is read in linear time.
    std::unordered_map<std::string, std::shared_ptr<KuvUser>> known;
    if (members.is_array() && !members.empty()) {
        // emplace keeps the first entry for a kuid, so the local user's own object goes in before
        // the members of the listed rooms and wins over another object with that kuid.
        known.emplace(user_->kuid, user_);
        for (const std::shared_ptr<KuvRoom>& listedRoom : rooms_) {
            for (const std::shared_ptr<KuvUser>& member : listedRoom->members) {
                if (member) known.emplace(member->kuid, member);
            }
        }
    }
    std::unordered_set<std::string> inRoom;
    for (const std::shared_ptr<KuvUser>& member : room->members) {
        if (member) inRoom.insert(member->kuid);
    }
    // Stays empty when members is no array, in which case the last step removes all members except
    // computer members and null entries.
    std::unordered_set<std::string> listed;
    if (members.is_array()) {
        for (const nlohmann::json& element : members) {
            // An entry either wraps the user under "user" or is the user itself. Both arms are
            // const references, so nothing is copied.
            const nlohmann::json& object =
                hasMember(element, "user") && element["user"].is_object() ? element["user"] : element;
            const std::string kuid = JsonUtil::getString(&object, "kuid", "");
            if (kuid.empty()) continue;
            listed.insert(kuid);
            // An unknown kuid creates an empty slot that is filled at once, so a repeated kuid in
            // the same answer updates the same user object.
            std::shared_ptr<KuvUser>& user = known[kuid];
            if (!user) user = makeUser();
            // The current value serves as the default, so a key the entry lacks leaves the field
            // as it was.
            user->uuid = JsonUtil::getString(&object, "uuid", user->uuid);
            user->purchaseId = JsonUtil::getString(&object, "purchaseId", user->purchaseId);
            user->name = JsonUtil::getString(&object, "name", user->name);
            user->kuid = kuid;
            if (hasMember(object, "userInfo")) user->userInfo = JsonUtil::getText(&object, "userInfo", "");
            if (hasMember(object, "status")) user->status = JsonUtil::getInt(&object, "status", 0);
            if (hasMember(object, "roomTeamId")) user->roomTeamId = JsonUtil::getInt(&object, "roomTeamId", 0);
            user->image->url = JsonUtil::getString(&object, "profileImageUrl", user->image->url);
            // The insertion succeeds only for a kuid not seen before, which covers both members
            // already in the room and duplicates within the answer.
            if (inRoom.insert(kuid).second) {
                room->members.push_back(user);
                fireEvent(KUV_EVENT_ROOM_UPDATED, room);
            }
        }
    }
    // Computer members stay; every other member the answer left out goes,
    // one event each, the list already in its final form.
    std::vector<std::shared_ptr<KuvUser>> kept;
    std::size_t removed = 0;
    for (std::shared_ptr<KuvUser>& member : room->members) {
        if (!member || member->isCpu || listed.contains(member->kuid)) {
            kept.push_back(std::move(member));
        } else {
            ++removed;
        }
    }
    room->members = std::move(kept);
    for (std::size_t i = 0; i < removed; ++i) fireEvent(KUV_EVENT_ROOM_UPDATED, room);
}

// roomId and info are overwritten on each read and end up empty if both of their keys are absent.
// The other fields keep their value when their key is missing.
void KuvManagerImpl::readRoom(const std::shared_ptr<KuvRoom>& room, const nlohmann::json& object)
{
    room->roomId = JsonUtil::getString(&object, "roomId", "");
    if (room->roomId.empty()) room->roomId = JsonUtil::getString(&object, "id", "");
    room->info = JsonUtil::getText(&object, "roomInfo", "");
    if (room->info.empty()) room->info = JsonUtil::getText(&object, "info", "");
    if (hasMember(object, "matchingId")) room->matchingId = JsonUtil::getString(&object, "matchingId", "");
    if (hasMember(object, "establishMember")) {
        room->establishMember = static_cast<std::uint16_t>(JsonUtil::getInt(&object, "establishMember", 0));
    }
    if (hasMember(object, "ownerUser")) {
        const nlohmann::json& owner = object["ownerUser"];
        room->owner.uuid = JsonUtil::getString(&owner, "uuid", "");
        room->owner.kuid = JsonUtil::getString(&owner, "kuid", "");
    }
    // -1 stands for an absent status, and a negative state never reaches setRoomState.
    const std::int32_t state = hasMember(object, "status") ? JsonUtil::getInt(&object, "status", -1) : -1;
    if (hasMember(object, "readyCountDownTimerEndAt")) {
        room->readyCountDownTimerEndAt = timeOfMilliseconds(JsonUtil::getInt64(&object, "readyCountDownTimerEndAt"));
    }
    // Members are read before the state is applied, because setRoomState fires only if the local
    // user is in the list. In the other order, an answer that brings both the user and state 200
    // would lose the standby event.
    if (hasMember(object, "members")) readRoomMembers(room, object["members"]);
    if (state >= 0) setRoomState(room, state);
}

void KuvManagerImpl::fillCpuMembers(const std::shared_ptr<KuvRoom>& room)
{
    // The kuids held, so that a room set up for thousands stays linear.
    std::unordered_set<std::string> kuids;
    for (const std::shared_ptr<KuvUser>& member : room->members) {
        if (member) kuids.insert(member->kuid);
    }
    // Numbering starts at the current member count: 3 members and an establishMember of 5 add
    // CPU-3 and CPU-4. A room already full gets none.
    for (std::size_t i = room->members.size(); i < room->establishMember; ++i) {
        const std::string number = std::to_string(i);
        auto cpu = makeUser();
        cpu->uuid = room->roomId + "_uuid_" + number;
        cpu->kuid = room->roomId + "_kuid_" + number;
        cpu->userInfo = "{}";
        cpu->name = "CPU-" + number;
        // This flag is what keeps the member when readRoomMembers drops those the service did not
        // list.
        cpu->isCpu = true;
        // A number whose kuid is already held is skipped, so no two members share one.
        if (!kuids.insert(cpu->kuid).second) continue;
        room->members.push_back(cpu);
        fireEvent(KUV_EVENT_ROOM_UPDATED, room);
    }
}

time::Time KuvManagerImpl::timeOfMilliseconds(std::int64_t epoch)
{
    time::Time time = unsetTime();
    // Before 1970 no calendar time is valid: such a time stays unset.
    if (epoch < 0) return time;
    // updateFields takes no arguments, so zone and epoch have to be in place before it runs.
    time.zone = time::Time::getTimeZoneBias();
    time.epoch = epoch;
    time.updateFields();
    return time;
}

} // namespace dravel::fw::kuv
