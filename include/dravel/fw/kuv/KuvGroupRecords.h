#pragma once
// The client's current group and its members, as the service describes them.
// The JSON values are kept unchanged for the host; absent ones stay null.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "dravel/fw/json/NlohmannJsonHelper.h"
#include "dravel/fw/kuv/KuvRecords.h"

namespace dravel::fw::kuv {

class KuvGroupUser : public KuvObject {
public:
    KuvGroupUser();
    ~KuvGroupUser() override;
    KuvGroupUser* asGroupUser() override { return this; }

    std::shared_ptr<KuvUser> user;
    std::unique_ptr<nlohmann::json> groupUserInfo;
    std::int32_t groupUserStatus = 0;
};

class KuvGroupDetail : public KuvObject {
public:
    KuvGroupDetail();
    ~KuvGroupDetail() override;
    KuvGroupDetail* asGroupDetail() override { return this; }

    std::string groupId;
    std::unique_ptr<nlohmann::json> groupInfo;
    std::vector<std::shared_ptr<KuvGroupUser>> members;
    std::shared_ptr<KuvGroupUser> leader;
    // The member who sent an invitation; set by the group notifications.
    std::shared_ptr<KuvGroupUser> inviteFrom;
};

// What createGroup asks for. A limit of 0 or less is not sent; the JSON
// values are sent only as objects with members.
struct CreateGroupParams {
    std::int32_t limit = 0;
    bool isAutoDisband = false;
    bool canInviteAnyMember = false;
    json::NlohmannJsonHelper groupInfo;
    json::NlohmannJsonHelper groupUserInfo;
};

} // namespace dravel::fw::kuv
