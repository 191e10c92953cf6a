#pragma once
// The friend side of the live-service test server as scripted routes: the
// friend list (any page), invitations, the profile lookups and searches,
// approvals, removals, friend messages and the comment history, all naming
// the same users, and their pictures under "/pictures/<uuid>".
#include <string>

#include <nlohmann/json.hpp>

namespace dravel::test {

// Routes for `count` users "u-2001", "u-2002", ...; the first one's picture
// is the file at `picturePath`, every other picture answers 404. No routes
// for 0.
nlohmann::json friendRoutes(int count, const std::string& picturePath);

} // namespace dravel::test
