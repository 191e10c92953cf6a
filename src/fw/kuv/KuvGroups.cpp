// Group records from the service's JSON and the lookup of a member of the
// current group for a notification.
#include <nlohmann/json.hpp>

#include "dravel/fw/json/NlohmannJsonHelper.h"
#include "dravel/fw/kuv/KuvGroupRecords.h"
#include "dravel/fw/net/JsonUtil.h"
#include "fw/kuv/KuvManagerImpl.h"

namespace dravel::fw::kuv {
namespace {

// A copy of the member, or null when it is absent.
std::unique_ptr<nlohmann::json> copyOfMember(const nlohmann::json& object, const char* key)
{
    // The copy belongs to the record and outlives the answer's document. A member that is present
    // but holds JSON null gives a pointer to a null value, not a null pointer.
    if (!object.is_object()) return nullptr;
    const auto found = object.find(key);
    return found != object.end() ? std::make_unique<nlohmann::json>(*found) : nullptr;
}

} // namespace

// Defined here, where nlohmann::json is a complete type, since the records own JSON copies that
// their destructors must delete.
KuvGroupUser::KuvGroupUser() = default;
KuvGroupUser::~KuvGroupUser() = default;
KuvGroupDetail::KuvGroupDetail() = default;
KuvGroupDetail::~KuvGroupDetail() = default;

// Returns what it could read and never null: an empty record for an empty answer, or just the id
// and information when members is missing or no array.
std::shared_ptr<KuvGroupDetail> KuvManagerImpl::readGroupDetail(const json::NlohmannJsonHelper& json)
{
    auto group = std::make_shared<KuvGroupDetail>();
    if (json.empty()) return group;
    const nlohmann::json& document = *json.get();
    group->groupId = json.getString("groupId", "");
    group->groupInfo = copyOfMember(document, "groupInfo");
    const nlohmann::json* members =
        document.is_object() && document.contains("members") ? &document["members"] : nullptr;
    if (members == nullptr || !members->is_array()) return group;
    group->members.reserve(members->size());
    for (const nlohmann::json& entry : *members) {
        auto member = std::make_shared<KuvGroupUser>();
        // A member without userProfile still gets an entry; readProfile is then given a null
        // document.
        const json::NlohmannJsonHelper profile(entry.is_object() && entry.contains("userProfile") ? entry["userProfile"]
                                                                                                  : nlohmann::json());
        member->user = readProfile(profile);
        member->groupUserInfo = copyOfMember(entry, "groupUserInfo");
        // The leader is the same object as the one in members, not a copy. This must come before
        // the push_back below, which moves the pointer away. If several are flagged, the last one
        // wins.
        if (net::JsonUtil::getBool(&entry, "isLeader")) group->leader = member;
        member->groupUserStatus = net::JsonUtil::getInt(&entry, "groupUserStatus", 0);
        group->members.push_back(std::move(member));
    }
    return group;
}

// Returns the group's own record for the uuid, or null without a current group, without a uuid or
// without a match. Entries lacking a user are skipped before their uuid is read.
std::shared_ptr<KuvGroupUser> KuvManagerImpl::findGroupMember(const json::NlohmannJsonHelper& json)
{
    if (!group_ || !json.has("uuid")) return nullptr;
    const std::string uuid = json.getString("uuid", "");
    for (const std::shared_ptr<KuvGroupUser>& member : group_->members) {
        if (member && member->user && member->user->uuid == uuid) return member;
    }
    return nullptr;
}

} // namespace dravel::fw::kuv
