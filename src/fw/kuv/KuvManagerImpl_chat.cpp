// Readiness, online status, picks, bans and chat: each builds its request
// and hands the answer's code on; the answers' effects on users and chat
// are applied by the receive step first.
#include <nlohmann/json.hpp>

#include "dravel/fw/json/NlohmannJsonHelper.h"
#include "fw/kuv/KuvManagerImpl.h"
#include "fw/kuv/KuvPickReaders.h"

namespace dravel::fw::kuv {
namespace {

// One string as a string, several as an array, none left out.
void addPickValues(nlohmann::json& object, const KuvPropertyMap& values)
{
    // A key with no texts adds no member. A key "a" with {"x"} becomes "a":"x", while {"x","y"}
    // becomes "a":["x","y"].
    for (const auto& [key, texts] : values) {
        if (texts.size() == 1) {
            object[key] = texts.front();
        } else if (texts.size() > 1) {
            object[key] = texts;
        }
    }
}

// Adds nothing unless isNpc is set, so a request for the user's own pick or ban carries neither
// member. Callers run it last: a pick key that happened to be named teamId would be replaced by
// the real team.
void addNpcMembers(nlohmann::json& object, bool isNpc, std::int32_t teamId, const std::string& targetNpcUniqueId)
{
    if (!isNpc) return;
    object["teamId"] = teamId;
    object["targetNpcUniqueId"] = targetNpcUniqueId;
}

// Every member a parameter of its own, in ascending key order.
std::vector<JsonRpcParam> memberParams(const nlohmann::json& object)
{
    std::vector<JsonRpcParam> params;
    // The pointer passed is to the member inside object, not to a copy, so object has to stay
    // alive until the request text is built from the result.
    for (const auto& [key, value] : object.items()) params.push_back(makeJsonParam(key, &value));
    return params;
}

// The destination split at every "::", empty elements kept.
std::vector<std::string> destinationElements(const std::string& destination)
{
    std::vector<std::string> elements;
    // Without this return the push after the loop would give one empty element. The empty result
    // is what classifyChatDestination answers with 0.
    if (destination.empty()) return elements;
    std::size_t start = 0;
    // Each round stores the text before a separator and goes on two characters later, behind both
    // colons. "Team::7" stores "Team" here and "7" after the loop; "a::" ends with an empty second
    // element.
    for (std::size_t at; (at = destination.find("::", start)) != std::string::npos; start = at + 2) {
        elements.push_back(destination.substr(start, at - start));
    }
    elements.push_back(destination.substr(start));
    return elements;
}

} // namespace

// Asks for a room the client already knows. An unknown id is answered before this method returns,
// without sending anything.
void KuvManagerImpl::readyRoom(const std::string& roomId, KuvCodeCallback callback)
{
    const std::shared_ptr<KuvRoom> room = findRoom(roomId);
    if (!room) {
        if (callback) callback(kRpcNoSuchRoom);
        return;
    }
    sendCodeRequest("READY_ROOM", {makeTextParam("roomId", room->roomId, true)}, std::move(callback));
}

// The receive step writes the new states into the user objects before the callback runs, so the
// objects looked up then already carry them. On a failed request the lookup still takes place, and
// the code is what tells old states from new ones.
void KuvManagerImpl::checkUserOnlineStatus(const std::vector<std::string>& userIds, KuvUsersCallback callback)
{
    const nlohmann::json ids = userIds;
    const std::string text =
        buildRequestText("CHECK_USER_ONLINE_STATUS", {makeJsonParam("userIds", &ids)}, newRequestId());
    // userIds is captured by value because the answer arrives long after the caller's vector may
    // be gone.
    sendRequest(text, false, nullptr,
                [this, userIds, callback = std::move(callback)](int code, const std::string&) {
                    std::vector<std::shared_ptr<KuvUser>> users;
                    for (const std::string& id : userIds) {
                        // An id without a known user is skipped, so the list can be shorter than
                        // userIds and its positions need not match.
                        if (std::shared_ptr<KuvUser> user = findUserByUuid(id)) users.push_back(std::move(user));
                    }
                    if (callback) callback(users, code);
                },
                {});
}

// The own user's status is not touched here. It changes in applyResult, with the value the answer
// reports rather than the one requested.
void KuvManagerImpl::modifyUserOnlineStatus(int status, KuvCodeCallback callback)
{
    sendCodeRequest("MODIFY_USER_ONLINE_STATUS", {makeTextParam("onlineStatus", std::to_string(status), false)},
                    std::move(callback));
}

// Flattens the picks into top-level parameters: the JSON object is just a builder, and
// memberParams turns its members into the request's parameters. An answer whose isSuccess is not
// set reaches the callback as kRpcNotSuccessful.
void KuvManagerImpl::pickup(const KuvPickupRequest& pick, KuvCodeCallback callback)
{
    nlohmann::json object = nlohmann::json::object();
    addPickValues(object, pick.picks);
    if (!pick.nextPickable.empty()) {
        nlohmann::json next = nlohmann::json::object();
        // The texts are assigned whole, so a single one stays an array of one here, unlike in
        // addPickValues.
        for (const auto& [key, texts] : pick.nextPickable) next[key] = texts;
        object["nextPickable"] = std::move(next);
    }
    addNpcMembers(object, pick.isNpc, pick.teamId, pick.targetNpcUniqueId);
    sendCodeRequest(pick.isNpc ? "NPC_PICKUP" : "PICKUP", memberParams(object), std::move(callback));
}

void KuvManagerImpl::setPickable(const KuvPickableSet& picks, KuvCodeCallback callback)
{
    // The temporary object from pickableSetJson lives until the end of this full statement, which
    // covers the pointers memberParams takes into it.
    sendCodeRequest(picks.isNpc ? "SET_NPC_PICKABLE" : "SET_PICKABLE", memberParams(pickableSetJson(picks)),
                    std::move(callback));
}

// Uses the result callback instead of the code callback, because the pick has to be read out of
// the answer itself.
void KuvManagerImpl::getCurrentPick(KuvCurrentPickCallback callback)
{
    sendRequest(buildRequestText("GET_CURRENT_PICK", {}, newRequestId()), false, nullptr, {},
                [this, callback = std::move(callback)](int code, const json::NlohmannJsonHelper& result) {
                    KuvCurrentPick pick;
                    // A failed send arrives with an empty helper, and an answer without a usable
                    // result with a negative code or a null value. In these cases pick keeps its
                    // defaults and is handed on with the code.
                    if (code >= 0 && result.get() != nullptr && !result.get()->is_null()) {
                        readCurrentPick(*result.get(), pick, *this);
                    }
                    if (callback) callback(pick, code);
                });
}

// The receive step checks isSuccess for this method and for undoReady, so an answer that arrived
// can still give a failure code.
void KuvManagerImpl::ready(KuvCodeCallback callback)
{
    sendCodeRequest("READY", {}, std::move(callback));
}

void KuvManagerImpl::undoReady(KuvCodeCallback callback)
{
    sendCodeRequest("UNDO_READY", {}, std::move(callback));
}

// Built like a pickup without next picks. The ban methods are not among those hasSuccessFlag
// names, so a non-null result gives code 1 whatever it contains.
void KuvManagerImpl::selectBan(const KuvBanRequest& ban, KuvCodeCallback callback)
{
    nlohmann::json object = nlohmann::json::object();
    addPickValues(object, ban.bans);
    addNpcMembers(object, ban.isNpc, ban.teamId, ban.targetNpcUniqueId);
    sendCodeRequest(ban.isNpc ? "NPC_SELECT_BAN" : "SELECT_BAN", memberParams(object), std::move(callback));
}

// The parameter name "to" matters beyond the request: applyPostedChat reads it back from the
// stored request to classify the message. The chat event is fired before this callback runs.
void KuvManagerImpl::postChat(const std::string& message, const std::string& destination, KuvCodeCallback callback)
{
    const std::vector<JsonRpcParam> params = {makeTextParam("to", destination, true),
                                              makeTextParam("message", message, false)};
    // No chat record is passed along, since applyPostedChat makes one from the answer.
    sendChatRequest(buildRequestText("POST_CHAT", params, newRequestId()), nullptr,
                    [callback = std::move(callback)](int code, const std::string&) {
                        if (callback) callback(code);
                    },
                    {});
}

void KuvManagerImpl::postChatToAll(const std::string& message, KuvCodeCallback callback)
{
    postChat(message, "ALL", std::move(callback));
}

void KuvManagerImpl::postChatToTeam(const std::string& message, const std::string& teamId, KuvCodeCallback callback)
{
    // The prefix and separator are what classifyChatDestination splits again: for team "7" the
    // text "Team::7" gives kind 2 and target "7".
    postChat(message, "Team::" + teamId, std::move(callback));
}

void KuvManagerImpl::postChatToGroup(const std::string& message, KuvCodeCallback callback)
{
    postChat(message, "Group", std::move(callback));
}

void KuvManagerImpl::postChatToRoom(const std::string& message, KuvCodeCallback callback)
{
    postChat(message, "Room", std::move(callback));
}

void KuvManagerImpl::postChatToRoomTeam(const std::string& message, KuvCodeCallback callback)
{
    postChat(message, "RoomTeam", std::move(callback));
}

// Maps a destination to the kind stored in a chat record. "ALL" gives 1, "Team::7" gives 2,
// "Group" gives 3, "Room" gives 5 and "Room::a::b" gives 6; an empty text gives 0. Leading
// elements equal to contentsid_ are passed over before the name is compared.
int KuvManagerImpl::classifyChatDestination(const std::string& destination, std::string& targetText) const
{
    const std::vector<std::string> elements = destinationElements(destination);
    if (elements.empty()) return 0;
    std::size_t channel = 0;
    while (channel < elements.size() && elements[channel] == contentsid_) ++channel;
    // If the skipping used up the elements, the name is empty, matches none of the words below and
    // ends as kind 4.
    const std::string element = channel < elements.size() ? elements[channel] : std::string();
    // The target is the second element of the whole split, whatever was skipped.
    const bool hasSecond = elements.size() >= 2;
    if (element == "ALL") return 1;
    if (element == "Group") return 3;
    // Set after the two returns above, so for "ALL" and "Group" the caller's targetText keeps what
    // it held.
    if (hasSecond) targetText = elements[1];
    if (element == "Team") return 2;
    if (element == "Room") return elements.size() >= 3 ? 6 : 5;
    // A name that is none of the known words. applyPostedChat then takes the whole destination as
    // the target, not targetText.
    return 4;
}

} // namespace dravel::fw::kuv
