#pragma once
// The root frame's side of the server-client library: the face the library
// asks (paths, environment, user id, time zone …), the server environment
// with its developer overrides, and what the achievements listener needs of
// the frame. One object per root frame, made in its construction.
#include <string>

#include "fw/frame/HiScoreEvent.h"
#include "fw/frame/PurchaseApplicationFace.h"
#include "fw/frame/ServerEnvironment.h"

namespace dravel::fw::frame {

class MainFrameLocal;

class MainFrameServerClient final : public PurchaseApplicationFace::Host,
                                    public ServerEnvironment::Host,
                                    public HiScoreEvent::Host {
public:
    explicit MainFrameServerClient(MainFrameLocal& frame);

    PurchaseApplicationFace& face() { return face_; }
    ServerEnvironment& environment() { return environment_; }

    // PurchaseApplicationFace::Host
    const std::string& workDirectory() const override;
    const std::string& patchRootDirectory() const override;
    const std::string& serverEnvironment() const override;
    const std::string& applicationId() const override;
    const std::string& applicationShortName() const override;
    bool isStoreRelease() const override;
    bool isInitialized() const override;
    bool isOfflineApplication() const override;
    bool isStoreActive() const override;
    std::uint32_t storeApplicationId() const override;
    void setAnalyticsContentId(std::string_view id) override;
    std::int32_t& inputLockCount() override;
    void stopVibrationAndClearInput() override;

    // ServerEnvironment::Host
    const std::string& serverEnv() const override;
    const std::string& serverEnvEx() const override;
    bool debugMode() const override;
    const std::string* patchEnvironment() const override;
    const std::string& purchaseServerAddress() const override;

    // HiScoreEvent::Host
    std::string userDataFolder() override;
    IStoreNotificationClient* activeStoreNotificationClient() override;

private:
    MainFrameLocal& frame_;
    ServerEnvironment environment_;
    PurchaseApplicationFace face_;
};

} // namespace dravel::fw::frame
