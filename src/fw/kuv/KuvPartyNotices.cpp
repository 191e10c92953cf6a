// The pick, group and chat notifications: what each changes and the event it
// raises. Members and groups that are not found are skipped, and a group
// event then carries no record. Reading conventions as for the room
// notifications.
#include "fw/kuv/KuvPartyNotices.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "dravel/fw/json/NlohmannJsonHelper.h"
#include "dravel/fw/kuv/KuvGroupRecords.h"
#include "dravel/fw/net/JsonUtil.h"
#include "fw/kuv/KuvManagerImpl.h"
#include "fw/kuv/KuvPickReaders.h"

namespace dravel::fw::kuv::party_notices {
namespace {

namespace JsonUtil = net::JsonUtil;
using Json = nlohmann::json;

// Lets the handlers read nested members unchecked: a missing key or a non-object gives one shared
// JSON null. That null is static so that the returned reference stays valid; otherwise the
// reference leads into object.
const Json& memberOrNull(const Json& object, const char* key)
{
    static const Json kNull;
    if (!object.is_object()) return kNull;
    const auto found = object.find(key);
    return found != object.end() ? *found : kNull;
}

// Reads a text two levels down, such as "kuid" inside "userId"; if either level is missing the
// result is empty.
std::string textOf(const Json& object, const char* child, const char* key)
{
    const Json& inner = memberOrNull(object, child);
    return JsonUtil::getString(&inner, key, "");
}

// May return null, so a caller has to test the member before changing it.
std::shared_ptr<KuvGroupUser> groupMemberOf(KuvManagerImpl& client, const Json& params, const char* key)
{
    return client.findGroupMember(json::NlohmannJsonHelper(memberOrNull(params, key)));
}

// Here params is itself the pick entry, so the update carries exactly one pick; finishPick reads a
// whole list instead.
void raisePick(KuvManagerImpl& client, const Json& params, bool isBan, KuvEventType type)
{
    auto update = std::make_shared<KuvUpdatePick>();
    update->isBan = isBan;
    readPickEntry(params, update->picks.emplace_back(), client);
    client.fireEvent(type, update);
}

// Unlike the group notices, this raises nothing when the user is not in the room.
void raiseReady(KuvManagerImpl& client, const Json& params, KuvEventType type)
{
    if (std::shared_ptr<KuvUser> user = client.findRoomUser(textOf(params, "userId", "kuid"))) {
        client.fireEvent(type, user);
    }
}

time::Time timeOf(const Json& params, const char* key)
{
    return KuvManagerImpl::timeOfMilliseconds(JsonUtil::getInt64(&params, key));
}

// Seconds as milliseconds; a time beyond the milliseconds' range is unset.
std::int64_t millisecondsOf(std::int64_t seconds)
{
    // The test comes before the multiplication because signed overflow is undefined. 1700000000
    // seconds give 1700000000000; anything beyond 9223372036854775 either way gives -1.
    constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / 1000;
    return seconds > kLimit || seconds < -kLimit ? -1 : seconds * 1000;
}

} // namespace

// Changes only the room's state and raises no event itself. An empty room id is not looked up.
void startPick(KuvManagerImpl& client, const Json& params)
{
    const std::string roomId = JsonUtil::getString(&params, "roomId", "");
    if (std::shared_ptr<KuvRoom> room = roomId.empty() ? nullptr : client.findRoom(roomId)) {
        client.setRoomState(room, 250);
    }
}

// The event is raised even when "picks" is missing or no array; its update then has an empty list.
void finishPick(KuvManagerImpl& client, const Json& params)
{
    auto update = std::make_shared<KuvUpdatePick>();
    const Json& picks = memberOrNull(params, "picks");
    if (picks.is_array()) {
        for (const Json& pick : picks) readPickEntry(pick, update->picks.emplace_back(), client);
    }
    client.fireEvent(KUV_EVENT_FINISH_PICK, update);
}

void pickup(KuvManagerImpl& client, const Json& params)
{
    raisePick(client, params, false, KUV_EVENT_PICKUP);
}

void selectBan(KuvManagerImpl& client, const Json& params)
{
    raisePick(client, params, true, KUV_EVENT_PICK_BAN);
}

void ready(KuvManagerImpl& client, const Json& params)
{
    raiseReady(client, params, KUV_EVENT_PICK_COMPLETE);
}

void undoReady(KuvManagerImpl& client, const Json& params)
{
    raiseReady(client, params, KUV_EVENT_CANCEL_PICK_COMPLETE);
}

// The two lists may differ in length: an order step that is no number stays in place as 0, while a
// user not found in the room is left out. Don't pair them by index.
void nextPhase(KuvManagerImpl& client, const Json& params)
{
    auto phase = makeNextPhase();
    const Json& order = memberOrNull(params, "order");
    if (order.is_array()) {
        for (const Json& step : order) phase->order.push_back(JsonUtil::asInt(step, 0));
    }
    const Json& orderUsers = memberOrNull(params, "orderUser");
    if (orderUsers.is_array()) {
        for (const Json& entry : orderUsers) {
            if (std::shared_ptr<KuvUser> user = client.findRoomUser(JsonUtil::getString(&entry, "kuid", ""))) {
                phase->orderUsers.push_back(std::move(user));
            }
        }
    }
    phase->next = JsonUtil::getString(&params, "next", "");
    phase->timerStartAt = timeOf(params, "timer_start_at");
    phase->timerNow = timeOf(params, "timer_now");
    phase->timerEndAt = timeOf(params, "timer_end_at");
    client.fireEvent(KUV_EVENT_NEXT_PHASE, phase);
}

// The invited group is only handed to the event; it does not become the current group here.
void inviteGroup(KuvManagerImpl& client, const Json& params)
{
    std::shared_ptr<KuvGroupDetail> group =
        client.readGroupDetail(json::NlohmannJsonHelper(memberOrNull(params, "groupDetail")));
    const std::string inviter = textOf(params, "inviteFrom", "uuid");
    for (const std::shared_ptr<KuvGroupUser>& member : group->members) {
        if (member->user && member->user->uuid == inviter) {
            // Shares the record in the member list, so a change to one shows in the other.
            group->inviteFrom = member;
            break;
        }
    }
    client.fireEvent(KUV_EVENT_GROUP_INVITE, group);
}

// The group's list and the event share one new member record. Without a current group the event is
// still raised, and the record belongs to the event alone.
void bandGroup(KuvManagerImpl& client, const Json& params)
{
    auto member = std::make_shared<KuvGroupUser>();
    member->user = client.readProfile(json::NlohmannJsonHelper(memberOrNull(params, "newMember")));
    // The pointer is always set; when the info is missing it holds a JSON null.
    member->groupUserInfo = std::make_unique<Json>(memberOrNull(params, "groupUserInfo"));
    if (std::shared_ptr<KuvGroupDetail> group = client.currentGroup()) group->members.push_back(member);
    client.fireEvent(KUV_EVENT_GROUP_JOIN, member);
}

void rebandGroup(KuvManagerImpl& client, const Json& params)
{
    std::shared_ptr<KuvGroupUser> member = groupMemberOf(client, params, "rebandMember");
    // Set before the event, so its receivers already see the new status.
    if (member) member->groupUserStatus = 100;
    client.fireEvent(KUV_EVENT_GROUP_REJOIN, member);
}

// If the removed member is the local user, the whole current group is dropped; otherwise just that
// member leaves the list. The local shared pointer keeps the record alive for the event after it
// is erased.
void disbandGroupMember(KuvManagerImpl& client, const Json& params)
{
    std::shared_ptr<KuvGroupUser> member = groupMemberOf(client, params, "removeMember");
    if (member && member->user->uuid == client.getUser()->uuid) {
        client.setCurrentGroup(nullptr);
    } else if (member) {
        std::vector<std::shared_ptr<KuvGroupUser>>& members = client.currentGroup()->members;
        std::erase(members, member);
    }
    client.fireEvent(KUV_EVENT_GROUP_QUIT, member);
}

void disbandGroup(KuvManagerImpl& client, const Json&)
{
    // Taken before the group is cleared, or the event would have no group to carry. Its receivers
    // then find no current group on the client.
    std::shared_ptr<KuvGroupDetail> group = client.currentGroup();
    client.setCurrentGroup(nullptr);
    client.fireEvent(KUV_EVENT_GROUP_REMOVE, group);
}

// The leader becomes the same record as in the member list, not a copy.
void changeLeader(KuvManagerImpl& client, const Json& params)
{
    std::shared_ptr<KuvGroupUser> member = groupMemberOf(client, params, "newLeader");
    if (member) client.currentGroup()->leader = member;
    client.fireEvent(KUV_EVENT_GROUP_CHANGE_LEADER, member);
}

// The new info replaces the old one as a whole and is not merged; without "groupInfo" it becomes a
// JSON null.
void modifyGroupInfo(KuvManagerImpl& client, const Json& params)
{
    std::shared_ptr<KuvGroupDetail> group = client.currentGroup();
    if (group) group->groupInfo = std::make_unique<Json>(memberOrNull(params, "groupInfo"));
    client.fireEvent(KUV_EVENT_MODIFY_GROUP_INFO, group);
}

// Replaces the member's info as a whole, as modifyGroupInfo does for the group.
void modifyGroupUser(KuvManagerImpl& client, const Json& params)
{
    std::shared_ptr<KuvGroupUser> member = groupMemberOf(client, params, "userId");
    if (member) member->groupUserInfo = std::make_unique<Json>(memberOrNull(params, "groupUserInfo"));
    client.fireEvent(KUV_EVENT_MODIFY_GROUP_USER, member);
}

// Raises the chat event at once if the sender is known, and otherwise after fetching the profile.
// The client's own messages are skipped by uuid.
void postChat(KuvManagerImpl& client, const Json& params)
{
    const std::string sender = textOf(params, "from", "uuid");
    if (sender == client.getUser()->uuid) return;
    std::string target;
    auto chat = makeChatLog();
    // Also fills target, which is used below only as the team id of kind 2.
    chat->kind = client.classifyChatDestination(JsonUtil::getString(&params, "to", ""), target);
    chat->id = JsonUtil::getString(&params, "id", "");
    chat->text = JsonUtil::getString(&params, "text", "");
    chat->date = KuvManagerImpl::timeOfMilliseconds(millisecondsOf(JsonUtil::getInt64(&params, "sendDate")));
    if (chat->kind == 4) chat->target = client.getUser()->uuid;
    if (chat->kind == 2) chat->teamId = target;
    // For kinds 5 and 6 the sender is looked up among the room's users by kuid, for the others by
    // uuid.
    const bool roomChannel = chat->kind == 5 || chat->kind == 6;
    chat->user = roomChannel ? client.findRoomUser(textOf(params, "from", "kuid")) : client.findUserByUuid(sender);
    if (chat->user) {
        client.fireEvent(KUV_EVENT_RECEIVE_CHAT, chat);
        return;
    }
    // The callback shares ownership of chat, which therefore survives this call, but holds client
    // by reference, so the client must still exist when it runs. If the profile can't be fetched,
    // the message is dropped without an event.
    client.getProfile(sender, [&client, chat](const std::shared_ptr<KuvUser>& user, int result) {
        if (result < 0) return;
        chat->user = user;
        client.fireEvent(KUV_EVENT_RECEIVE_CHAT, chat);
    });
}

} // namespace dravel::fw::kuv::party_notices
