#pragma once
// The root frame as its version checker sees it: the build's identity and
// paths it reads, and the server settings a patch environment gives.
#include "dravel/fw/frame/VersionChecker.h"

namespace dravel::fw::frame {

class MainFrameLocal;

class MainFramePatchHost final : public VersionChecker::Host {
public:
    // The frame never sets another application version number.
    static constexpr std::int64_t kApplicationVersion = 999999999;

    explicit MainFramePatchHost(MainFrameLocal& frame) : frame_(frame) {}

    std::string patchDirectory() const override;
    std::string patchPlatform() const override;
    std::string osName() const override;
    std::string applicationId() const override;
    std::string serverEnvironment() const override;
    std::int64_t applicationVersion() const override { return kApplicationVersion; }
    std::int32_t languageIndex() const override;
    std::string deploymentText() const override;
    std::string deviceName() const override;
    std::string projectName() const override;
    std::string discoveryHostName() const override;
    bool isOfflineApplication() const override;
    int queryServer(const std::string& question, std::string& answer) override;

    void setPurchaseServerAddress(std::string address) override;
    void setSpValue(std::int32_t value) override;
    void setWebServer(ServerAddress server) override;
    void setMediaModePair(std::int32_t first, std::int32_t second) override;
    void setObbUrls(std::string url, std::string devUrl) override;

private:
    MainFrameLocal& frame_;
};

} // namespace dravel::fw::frame
