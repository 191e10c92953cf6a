#pragma once
// A store client that knows only its user id (also its player id) and its
// platform name, installed as the process's store client for its lifetime.
// It holds no cloud files: nothing is found, stored or read. Tests of the
// cloud files use hiscore::LocalStore.
#include <string>
#include <utility>

#include "hiscore/IHiScore.h"

namespace dravel::test {

class FakeStoreClient final : public hiscore::IHiScore {
public:
    explicit FakeStoreClient(std::string userId, std::string platformName = "steam")
        : userId_(std::move(userId)), platformName_(std::move(platformName))
    {
        hiscore::setInstance(this);
    }
    ~FakeStoreClient() override { hiscore::setInstance(nullptr); }
    std::string getUserId() const override { return userId_; }
    std::string getPlatformName() const override { return platformName_; }
    std::string getPlayerId() const override { return userId_; }
    int getCloudFileInfo(const std::string&, std::int64_t&, std::int32_t&) override { return kErrorNoCloudFile; }
    bool saveToCloud(const std::string&, const void*, std::int32_t) override { return false; }
    std::int32_t loadFromCloud(const std::string&, void*, std::int32_t) override { return 0; }

private:
    std::string userId_;
    std::string platformName_;
};

} // namespace dravel::test
