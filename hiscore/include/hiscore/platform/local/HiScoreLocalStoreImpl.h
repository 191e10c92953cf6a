#pragma once
// The store implementation over the local store client: the interface's
// resumable operations as store calls with 8-second budgets, the player's
// store id, the cloud quota and the last store notices, and the store's game
// language as an engine language number.
#include <cstdint>
#include <functional>
#include <string>

#include "hiscore/IHiScore.h"
#include "hiscore/IListener.h"
#include "hiscore/platform/local/LocalStoreClient.h"

namespace hiscore::platform::local {

class HiScoreLocalStoreImpl final : public IHiScore {
public:
    // 100-nanosecond ticks; the budgets read it.
    using TickClock = std::function<std::int64_t()>;
    static constexpr std::int64_t kBudgetTicks = 80000000;

    // Without a clock the steady clock is read.
    HiScoreLocalStoreImpl(LocalStoreSettings settings, IListener* listener, TickClock clock = {});
    ~HiScoreLocalStoreImpl() override;

    int doInitialize(int logEnabled) override;
    int shutdown() override { return 1; }
    int runCallbacks() override;
    void setLogEnabled(int on) override;
    int getLogEnabled() const override;
    int signIn() override;
    int reservedSlot6() override { return 1; }
    int setAchievement(const char* id) override;
    int setLeaderboardScore(const char* /*id*/, int /*value*/) override { return 1; }
    int getLeaderboardScore(const char* id, int* value) override;
    void showAchievements() override;
    void reservedSlot11() override {}
    int getAchievementState(const char* /*id*/, int* /*value*/) override { return kErrorNotSupported; }
    const char* getPlayerId() const override { return playerId_.c_str(); }
    const char* getPlatformName() const override { return client_.settings().platformName.c_str(); }
    bool reservedSlot15() override { return false; }
    bool saveToCloud(const char* name, const void* data, int size) override;
    int loadFromCloud(const char* name, void* buffer, int size) override;
    int getCloudMaxSize() const override;
    bool reservedSlot19() override { return true; }
    int getLanguage() const override;
    int getCloudFileInfo(const char* name, std::int64_t* time, int* size) override;
    bool isPlatformId(const char* text) const override;

    LocalStoreClient& client() { return client_; }

private:
    void onUserStatsReceived(const StatsNotice& notice);
    void onUserAchievementStored(const StoredNotice& notice);
    bool budgetLeft() const;
    // A plain cloud file name; logs the refusal of any other.
    bool isCloudName(const char* operation, const char* name) const;

    LocalStoreClient client_;
    IListener* listener_;
    TickClock clock_;
    bool interfacesReady_ = false;
    bool statsReceived_ = false;
    std::string playerId_;
    std::int64_t quotaTotal_ = 0;
    std::uint8_t signInStep_ = 0;
    std::uint8_t achievementStep_ = 0;
    std::int64_t startTime_ = INT64_MIN;
    StoredNotice lastStored_;
    StatsNotice lastStats_;
};

// The engine language number of a store language name; -1 when unknown.
int languageNumber(const char* storeLanguage);

} // namespace hiscore::platform::local
