#pragma once
// The engine's listener of the achievements library: keeps the library's data
// text in a sealed cache file in the user's folder, queues the achievement
// and leaderboard requests for the root frame, and hands store notifications
// on to the server-client library.
//
// The cache "<user folder>/.hiscore" is sealed (purchase::EncryptedFile) under
// the key text followed by the store's user id. It is replaced durably through
// "<cache>.tmp", and a cache that does not open and parse under the current
// key (damaged, another user's, another key) reads as empty.
#include <cstdint>
#include <string>
#include <string_view>

#include "fw/frame/HiScoreEventQueue.h"
#include "hiscore/IListener.h"

namespace dravel::fw::frame {

// The server-client library's client as a store notification reaches it.
//
// Stand-in: the library's client has no session yet; its operation 12 and
// the pending store notification plug in here when it gets one.
class IStoreNotificationClient {
public:
    // Operation 12's answer while the client cannot take the notification.
    static constexpr int kBusy = 10;

    // Operation 12 with the notification's three values; its result.
    virtual int forwardStoreNotification(std::uint64_t first, std::uint64_t second, std::uint64_t third) = 0;
    // Keeps a notification for the client to process later, with its pending
    // flag set; the values come in the client's order: the notification's
    // second, first and third value.
    virtual void storePendingNotification(std::uint64_t second, std::uint64_t first, std::uint64_t third) = 0;

protected:
    virtual ~IStoreNotificationClient() = default;
};

class HiScoreEvent final : public hiscore::IListener {
public:
    // The cache key text's default; a build may configure another.
    static constexpr std::string_view kDefaultCacheKeyText = "9C1E5A07B3D6F28E41A9C70D5B3E86F2";
    static constexpr std::string_view kCacheFileName = "/.hiscore";
    static constexpr std::string_view kTemporarySuffix = ".tmp";
    static constexpr std::uint32_t kCacheFileMode = 0600;

    // What the listener uses of the root frame.
    class Host {
    public:
        // The per-user data folder (the root frame's userDataFolder service).
        virtual std::string userDataFolder() = 0;
        // The server-client client while the root frame's store client is
        // active; null otherwise.
        virtual IStoreNotificationClient* activeStoreNotificationClient() = 0;

    protected:
        virtual ~Host() = default;
    };

    HiScoreEvent(Host& host, HiScoreRequestQueue& requests,
                 std::string cacheKeyText = std::string(kDefaultCacheKeyText));

    void onSave(const std::string& text) override;
    std::string onLoad() override;
    // 0 without an active store client.
    int onStoreNotification(std::uint64_t first, std::uint64_t second, std::uint64_t third) override;
    void onAchievementUnlockRequested(const char* name) override;
    // The unlock's outcome and the leaderboard's are the module's to cache.
    void onAchievementUnlocked(const char* /*name*/) override {}
    void onLeaderBoardScoreSetRequested(const char* name, int value) override;
    void onLeaderBoardScoreSet(const char* /*name*/, int /*value*/) override {}

private:
    // "<user folder>/.hiscore"; empty when the folder is not known.
    std::string cachePath();
    // The key text followed by the store client's user id (nothing without
    // a store client).
    std::string cacheKey() const;

    Host& host_;
    HiScoreRequestQueue& requests_;
    std::string cacheKeyText_;
};

} // namespace dravel::fw::frame
