#pragma once
// The store client's cloud files kept on this machine: one folder (0700) of
// files (0600), with the store's limits and log texts.
//
// Stand-in: the store session plugs in here. Until a real store client
// exists, the root frame registers a LocalStore with the platform name and
// player id of its configuration; achievements, statistics and leaderboards
// are not part of it.
#include <cstdint>
#include <mutex>
#include <string>

#include "hiscore/IHiScore.h"

namespace hiscore {

class LocalStore final : public IHiScore {
public:
    // The folder is made (0700) when the first file is stored.
    LocalStore(std::string platformName, std::string playerId, std::string folder);

    std::string getUserId() const override { return playerId_; }
    std::string getPlatformName() const override { return platformName_; }
    std::string getPlayerId() const override { return playerId_; }

    // A name must be one plain file name not starting with '.' (the folder's
    // temporary files do); any other name is a file the store does not hold.
    int getCloudFileInfo(const std::string& name, std::int64_t& time, std::int32_t& size) override;
    bool saveToCloud(const std::string& name, const void* data, std::int32_t size) override;
    std::int32_t loadFromCloud(const std::string& name, void* buffer, std::int32_t size) override;

private:
    const std::string platformName_;
    const std::string playerId_;
    const std::string folder_;
    // The save database's exec thread and the main thread both ask.
    std::mutex mutex_;
};

} // namespace hiscore
