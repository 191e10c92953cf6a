#pragma once
// The online services the root frame owns and steps every frame: analytics,
// purchases, the achievements sign-in, external accounts, the version and
// maintenance checks.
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

// The version checker's state the root frame reads and writes: the patch
// environment it learnt, and the check requests a resume may raise.
class VersionChecker {
public:
    static constexpr std::int64_t kNoSuspendTime = INT64_MIN;

    // The patch environment text; null while no patch information is held.
    const std::string* patchEnvironment() const { return nullptr; }

    std::int64_t suspendTimeNs = kNoSuspendTime;
    bool busy = false;
    bool busyPatch = false;
    bool checkRequested = false;
    bool lightCheck = false;
};

} // namespace dravel::fw::online
