#pragma once
// A store implementation that knows only its player id and its platform
// name, put in place as the module's implementation for its lifetime. It
// holds no cloud files and starts, signs in and unlocks at once; its
// shutdown answers what the test sets.
#include <string>
#include <utility>

#include "hiscore/HiScore.h"

namespace dravel::test {

class FakeStoreClient : public hiscore::IHiScore {
public:
    explicit FakeStoreClient(std::string playerId, std::string platformName = "steam")
        : playerId_(std::move(playerId)), platformName_(std::move(platformName))
    {
        hiscore::setImpl(this);
    }
    ~FakeStoreClient() override { hiscore::setImpl(nullptr); }

    int doInitialize(int /*logEnabled*/) override { return 1; }
    int shutdown() override { return ++shutdownCalls, shutdownAnswer; }
    int runCallbacks() override { return 0; }
    void setLogEnabled(int /*on*/) override {}
    int getLogEnabled() const override { return 0; }
    int signIn() override { return 1; }
    int reservedSlot6() override { return 1; }
    int setAchievement(const char* /*id*/) override { return 1; }
    int setLeaderboardScore(const char* /*id*/, int /*value*/) override { return 1; }
    int getLeaderboardScore(const char* /*id*/, int* value) override { return *value = 0, 1; }
    void showAchievements() override {}
    void reservedSlot11() override {}
    int getAchievementState(const char* /*id*/, int* /*value*/) override { return hiscore::kErrorNotSupported; }
    const char* getPlayerId() const override { return playerId_.c_str(); }
    const char* getPlatformName() const override { return platformName_.c_str(); }
    bool reservedSlot15() override { return false; }
    bool saveToCloud(const char* /*name*/, const void* /*data*/, int /*size*/) override { return false; }
    int loadFromCloud(const char* /*name*/, void* /*buffer*/, int /*size*/) override { return 0; }
    int getCloudMaxSize() const override { return kMaxCloudBytes; }
    bool reservedSlot19() override { return true; }
    int getLanguage() const override { return -1; }
    int getCloudFileInfo(const char* /*name*/, std::int64_t* /*time*/, int* /*size*/) override
    {
        return hiscore::kErrorNoCloudFile;
    }
    bool isPlatformId(const char* text) const override { return std::string(text).find('_') != std::string::npos; }

    // What shutdown answers (0: still stopping), and how often it was asked.
    int shutdownAnswer = 1;
    int shutdownCalls = 0;

private:
    std::string playerId_;
    std::string platformName_;
};

} // namespace dravel::test
