#pragma once
// The achievements library's callbacks to the application: it keeps its
// local data through the application and reports what the game asked of the
// store.
#include <cstdint>
#include <string>
#include <string_view>

namespace hiscore {

class IListener {
public:
    // Keeps the library's data text (the local achievements cache).
    virtual void save(std::string_view text) = 0;
    // The text last kept by save; empty when there is none that can be used.
    virtual std::string load() = 0;
    // A store notification with three values, for the server-client library;
    // the result of handing it on.
    virtual int onStoreNotification(std::uint64_t first, std::uint64_t second, std::uint64_t third) = 0;
    virtual void onAchievementUnlockRequested(std::string_view name) = 0;
    virtual void onLeaderBoardScoreSetRequested(std::string_view name, std::int32_t value) = 0;

    virtual ~IListener() = default;
};

} // namespace hiscore
