#pragma once
// The store client of this machine: what the store implementation calls of
// the store (user, statistics, remote storage, language). Achieved ids are
// kept in "<folder>/.achievements" (one a line; a dot name, so no cloud file
// can collide), cloud files beside it; the folder is 0700, its files 0600,
// replaced durably. Stats and achievement-stored notices wait in a queue that
// the next runCallbacks delivers, as the store's callbacks would.
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace hiscore::platform::local {

// One plain component: not empty, no "/", "\\" or NUL, no leading "." (the
// folder's own files and temporaries).
bool isCloudFileName(std::string_view name);

struct LocalStoreSettings {
    std::string platformName = "local";
    // Decimal text; empty when no store user is logged on.
    std::string playerId;
    std::uint32_t applicationId = 0;
    // The store's game language name ("english", "latam", ...); may be empty.
    std::string language;
    std::int64_t quota = 104857600;
    std::string folder;
};

struct StatsNotice {
    std::uint64_t gameId = 0;
    // 1 when the stats were received.
    int result = 0;
    std::uint64_t userId = 0;
};

struct StoredNotice {
    std::uint64_t gameId = 0;
    std::string name;
    std::uint32_t currentProgress = 0;
    std::uint32_t maxProgress = 0;
};

class LocalStoreClient {
public:
    // How the store answers; tests change it.
    struct Behaviour {
        bool withholdNotices = false;
        // runCallbacks calls a queued notice waits before it is delivered.
        int noticeDelayCalls = 0;
        // Calls of storeStats that fail before one succeeds.
        int storeStatsFailures = 0;
        // Notices carry this game id instead of the application's when
        // non-zero.
        std::uint64_t noticeGameId = 0;
        // Stored notices report progress towards this maximum.
        std::uint32_t progressMaximum = 0;
    };

    explicit LocalStoreClient(LocalStoreSettings settings);

    const LocalStoreSettings& settings() const { return settings_; }
    Behaviour& behaviour() { return behaviour_; }
    std::uint64_t gameId() const { return settings_.applicationId & 0xFFFFFFu; }

    bool loggedOn() const { return userId_ != 0; }
    std::uint64_t userId() const { return userId_; }
    // Reads the achieved ids and queues a stats notice.
    bool requestCurrentStats();
    bool getAchievement(const char* id, bool* achieved) const;
    bool setAchievement(const char* id);
    // Writes the achieved ids and queues a stored notice per id set since.
    bool storeStats();
    void runCallbacks(const std::function<void(const StatsNotice&)>& onStats,
                      const std::function<void(const StoredNotice&)>& onStored);

    // Remote storage; `name` must be a plain cloud file name. A write also
    // fails when the folder's other files and it exceed the quota.
    bool fileWrite(const std::string& name, const void* data, int size);
    int fileRead(const std::string& name, void* buffer, int size);
    // -1 when there is no such file.
    int fileSize(const std::string& name);
    // Seconds since 1970; 0 when there is no such file.
    std::int64_t fileTimestamp(const std::string& name);
    std::int64_t quotaTotal() const { return settings_.quota; }

private:
    struct Notice {
        int wait = 0;
        bool stats = false;
        StatsNotice statsNotice;
        StoredNotice storedNotice;
    };
    void queue(Notice notice);
    std::uint64_t noticeGameId() const;

    const LocalStoreSettings settings_;
    std::uint64_t userId_ = 0;
    Behaviour behaviour_;
    std::set<std::string> achieved_;
    std::set<std::string> unstored_;
    std::deque<Notice> notices_;
    // The save database's exec thread asks for cloud files too.
    std::mutex fileMutex_;
};

} // namespace hiscore::platform::local
