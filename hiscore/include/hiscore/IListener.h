#pragma once
// The achievements module's callbacks to the engine. The slot order is the
// interface's contract.
#include <cstdint>
#include <string>

namespace hiscore {

class IListener {
public:
    // Keeps the cache text; called on the module's cache worker.
    virtual void onSave(const std::string& text) = 0;
    // The cache text kept last, empty when there is none; on the worker.
    virtual std::string onLoad() = 0;
    // A store notification for the server-client library; the module never
    // calls it.
    virtual int onStoreNotification(std::uint64_t first, std::uint64_t second, std::uint64_t third) = 0;
    // Main thread, before the store is asked to unlock.
    virtual void onAchievementUnlockRequested(const char* name) = 0;
    // Main thread, when the unlock has finished (also on error).
    virtual void onAchievementUnlocked(const char* name) = 0;
    virtual void onLeaderBoardScoreSetRequested(const char* name, int value) = 0;
    virtual void onLeaderBoardScoreSet(const char* name, int value) = 0;
    virtual ~IListener() = default;
};

} // namespace hiscore
