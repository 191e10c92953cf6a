#pragma once
// The version checker's host in a program without a root frame (the tools,
// the downloader's tests): an offline build that never asks a server, so the
// checker only keeps the applied list's digest and the busy flag a patch run
// holds.
#include <string>

#include "dravel/fw/frame/VersionChecker.h"

namespace dravel::fw::frame {

class IdleVersionCheckerHost final : public VersionChecker::Host {
public:
    std::string patchDirectory() const override { return {}; }
    std::string patchPlatform() const override { return {}; }
    std::string osName() const override { return {}; }
    std::string applicationId() const override { return {}; }
    std::string serverEnvironment() const override { return {}; }
    std::int64_t applicationVersion() const override { return 0; }
    std::int32_t languageIndex() const override { return -1; }
    std::string deploymentText() const override { return {}; }
    std::string deviceName() const override { return {}; }
    std::string projectName() const override { return {}; }
    std::string discoveryHostName() const override { return {}; }
    bool isOfflineApplication() const override { return true; }
    int queryServer(const std::string&, std::string&) override { return VersionChecker::kNoPatchInformation; }
    void setPurchaseServerAddress(std::string) override {}
    void setSpValue(std::int32_t) override {}
    void setWebServer(ServerAddress) override {}
    void setMediaModePair(std::int32_t, std::int32_t) override {}
    void setObbUrls(std::string, std::string) override {}
};

} // namespace dravel::fw::frame
