#pragma once
// The online services the root frame owns and steps every frame: analytics,
// purchases, the achievements sign-in, external accounts and the maintenance
// check (the version checker is dravel/fw/frame/VersionChecker.h).
//
// Stand-ins: the online account, patches, achievements and store session work
// plugs in here. No online service exists yet (the player runs as an offline
// application), so each one only keeps what the root frame hands it and its
// per-frame step does nothing.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>

namespace dravel::fw::online {

class AdManager {
public:
    void trackEvent(std::string_view name, std::int32_t value) { tracked_.emplace_back(name, value); }
    void setContentId(std::string_view id) { contentId_ = id; }
    void update() {}

    const std::deque<std::pair<std::string, std::int32_t>>& trackedEvents() const { return tracked_; }
    const std::string& contentId() const { return contentId_; }

private:
    std::deque<std::pair<std::string, std::int32_t>> tracked_;
    std::string contentId_;
};

class PurchaseManager {
public:
    void update() {}
};

class HiScoreSigner {
public:
    void signIn() {}
};

class ExternalAccountManager {
public:
    void update() {}
};

class MaintenanceChecker {
public:
    void update() {}
};

} // namespace dravel::fw::online
