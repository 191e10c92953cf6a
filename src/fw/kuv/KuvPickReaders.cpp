/*
 * Turns the pick data of the service's JSON into the client's records, and a pickable set back
 * into JSON. The readers build on each other: readCurrentPick calls readPickState for each pick,
 * that calls readPickEntry, and this ends in readPropertyMap. A member that is missing or of the
 * wrong kind is passed over, so a record keeps what it held before. Users are not created here but
 * looked up in the client's room by their kuid.
 */
#include "fw/kuv/KuvPickReaders.h"

#include <nlohmann/json.hpp>

#include "dravel/fw/kuv/IKuvManager.h"
#include "dravel/fw/net/JsonUtil.h"

namespace dravel::fw::kuv {
namespace {

// The text of an integer or string value; false for any other kind.
bool propertyText(const nlohmann::json& value, std::string& text)
{
    if (value.is_string()) {
        text = value.get<std::string>();
        return true;
    }
    // The library counts unsigned values as integers too. They need their own branch:
    // 18446744073709551615 read as signed would come out as "-1".
    if (value.is_number_integer()) {
        text = value.is_number_unsigned() ? std::to_string(value.get<std::uint64_t>())
                                          : std::to_string(value.get<std::int64_t>());
        return true;
    }
    return false;
}

const nlohmann::json* memberOf(const nlohmann::json& object, const char* key)
{
    if (!object.is_object()) return nullptr;
    const auto found = object.find(key);
    return found != object.end() ? &*found : nullptr;
}

// Treats an explicit JSON null like a missing key.
const nlohmann::json* presentMember(const nlohmann::json& object, const char* key)
{
    const nlohmann::json* value = memberOf(object, key);
    return value != nullptr && !value->is_null() ? value : nullptr;
}

// Null when there is no kuid text, and also when the client knows no such room user.
std::shared_ptr<KuvUser> userOf(const nlohmann::json& value, IKuvManager& client)
{
    const nlohmann::json* kuid = memberOf(value, "kuid");
    if (kuid == nullptr || !kuid->is_string()) return nullptr;
    return client.findRoomUser(kuid->get<std::string>());
}

void readTimer(const nlohmann::json& object, const char* key, time::Time& time)
{
    const nlohmann::json* value = presentMember(object, key);
    if (value == nullptr || !value->is_number_integer()) return;
    // Before 1970 no time is valid, and the far negative end would overflow
    // the calendar's arithmetic: such a timer stays unset.
    const std::int64_t epoch = net::JsonUtil::asInt64(*value);
    if (epoch < 0) return;
    // Starting from an unset time keeps no field of an earlier one; updateFields has to follow the
    // new epoch.
    time = unsetTime();
    time.epoch = epoch;
    time.updateFields();
}

// Created as an array from the start, so an empty list is written as [] and not as null.
nlohmann::json textArray(const std::vector<std::string>& texts)
{
    nlohmann::json array = nlohmann::json::array();
    for (const std::string& text : texts) array.push_back(text);
    return array;
}

} // namespace

// Every value becomes a list of texts: {"a":[1,"x",true],"b":7,"c":null} gives a = "1","x" and b =
// "7", with c left out. An empty array still adds its key.
void readPropertyMap(const nlohmann::json& object, KuvPropertyMap& map)
{
    if (!object.is_object()) return;
    for (const auto& [key, value] : object.items()) {
        // Skipping objects lets readPickEntry pass the whole pick, since nested ones such as
        // "userId" or "ban" then do not turn into properties. A key already in the map keeps its
        // list.
        if (value.is_object() || map.count(key) != 0) continue;
        std::vector<std::string> texts;
        std::string text;
        if (value.is_array()) {
            for (const nlohmann::json& element : value) {
                if (propertyText(element, text)) texts.push_back(text);
            }
        } else if (propertyText(value, text)) {
            texts.push_back(text);
        } else {
            continue;
        }
        map.emplace(key, std::move(texts));
    }
}

void readPickEntry(const nlohmann::json& object, KuvPickEntry& entry, IKuvManager& client)
{
    if (const nlohmann::json* userId = memberOf(object, "userId")) {
        entry.user = userOf(*userId, client);
    }
    readPropertyMap(object, entry.properties);
}

// Each flag is taken only if it has the expected kind. The user and the remaining properties are
// filled by readPickEntry, which works on the same record.
void readPickState(const nlohmann::json& object, KuvPickState& state, IKuvManager& client)
{
    if (const nlohmann::json* status = memberOf(object, "userStatus")) {
        if (const nlohmann::json* ready = memberOf(*status, "isReady"); ready != nullptr && ready->is_boolean()) {
            state.isReady = ready->get<bool>();
        }
        if (const nlohmann::json* connect = memberOf(*status, "isConnect");
            connect != nullptr && connect->is_boolean()) {
            state.isConnect = connect->get<bool>();
        }
        if (const nlohmann::json* team = memberOf(*status, "teamId"); team != nullptr && team->is_number_integer()) {
            state.teamId = net::JsonUtil::asInt(*team, 0);
        }
    }
    if (const nlohmann::json* ban = memberOf(object, "ban")) {
        readPropertyMap(*ban, state.ban);
    }
    readPickEntry(object, state, client);
}

void readCurrentPick(const nlohmann::json& object, KuvCurrentPick& pick, IKuvManager& client)
{
    if (const nlohmann::json* picks = memberOf(object, "picks"); picks != nullptr && picks->is_array()) {
        for (const nlohmann::json& element : *picks) {
            // The entry is added before it is read, so even a malformed element keeps its place in
            // the list.
            readPickState(element, pick.picks.emplace_back(), client);
        }
    }
    readTimer(object, "timer_start_at", pick.timerStartAt);
    readTimer(object, "timer_now", pick.timerNow);
    readTimer(object, "timer_end_at", pick.timerEndAt);
    if (const nlohmann::json* phase = presentMember(object, "currentPhase"); phase != nullptr && phase->is_string()) {
        pick.currentPhase = phase->get<std::string>();
    }
    if (const nlohmann::json* order = presentMember(object, "currentOrder"); order != nullptr && order->is_array()) {
        // Collected aside and moved in at the end, so this replaces an earlier order, whereas
        // picks and users are appended. Elements that are no integers are dropped.
        std::vector<std::int32_t> numbers;
        for (const nlohmann::json& element : *order) {
            if (element.is_number_integer()) numbers.push_back(net::JsonUtil::asInt(element, 0));
        }
        pick.currentOrder = std::move(numbers);
    }
    if (const nlohmann::json* users = presentMember(object, "currentOrderUser");
        users != nullptr && users->is_array()) {
        for (const nlohmann::json& element : *users) {
            // Adds a null for a user who is not found, so positions match the JSON list; test each
            // entry before use. nextPhase leaves such users out instead.
            pick.currentOrderUsers.push_back(userOf(element, client));
        }
    }
}

// An entry "k" with the one text "a" and no parent becomes {"k":{"pickable":["a"]}}.
nlohmann::json pickableSetJson(const KuvPickableSet& set)
{
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, entry] : set.entries) {
        // The double braces make an object with one key; a single pair would make an array of two
        // values.
        nlohmann::json pickable = {{"pickable", textArray(entry.pickable)}};
        // An empty parent means there is no parent pick, and the key is left out altogether.
        if (!entry.parentPick.parent.empty()) {
            nlohmann::json parentMap = nlohmann::json::object();
            for (const auto& [parentKey, texts] : entry.parentPick.pickable) parentMap[parentKey] = textArray(texts);
            pickable["parentPick"] = {{"parent", entry.parentPick.parent}, {"pickable", std::move(parentMap)}};
        }
        object[key] = std::move(pickable);
    }
    // Written after the entries and on the same level, so these two values win over entries with
    // the same keys.
    if (set.isNpc) {
        object["teamId"] = set.teamId;
        object["targetNpcUniqueId"] = set.targetNpcUniqueId;
    }
    return object;
}

} // namespace dravel::fw::kuv
