#pragma once
// The user lists of the service: the kind travels with a list request and
// selects which members beside the profile each entry carries.
#include <cstdint>

namespace dravel::fw::kuv {

enum KuvUserListKind : std::int32_t {
    // A profile search; also the blocked users' answer, which carries no extras.
    kUserListProfiles = 0,
    kUserListFriends = 1,
    kUserListInvitationsSent = 2,
    kUserListInvitationsReceived = 3,
    kUserListTeamMembers = 4,
    kUserListTeamInvitations = 5,
    kUserListBlocked = 6,
};

} // namespace dravel::fw::kuv
