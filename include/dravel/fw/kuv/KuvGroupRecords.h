#pragma once
// The client's current group and its members, as the service describes them.
// The JSON values are kept unchanged for the host; absent ones stay null.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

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

} // namespace dravel::fw::kuv
