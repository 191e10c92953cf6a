#pragma once
// The first boot sub-frame ("DEBUG-STANDBY"): it readies what the later boot
// steps need before any picture shows. It names the configuration's
// application section, sets the engine GUI up with the "dialog" layout so
// that every later step can show an error, warns on a machine at the top of
// the level scale, waits for the store sign-in, fetches the persistent user
// id once in the online application, starts the server-client library once
// per process and starts the debug bridge, connecting to the desktop debug
// tool when a device serial and host are configured.
#include <cstdint>
#include <string>

#include "dravel/fw/frame/FrameBase.h"
#include "responder/Responder.h"
#include "fw/frame/SystemDialogBehavior.h"

namespace dravel::fw::frame::standby {

class StandbyHost;

class SubFrameStandby final : public FrameBase, public SystemDialogBehavior, public responder::ResponderClient {
public:
    // The server-discovery query of the user id.
    static constexpr const char* kQueryCode = "E4F70B2A9D16C3E85F2B0A7D4C91E63B";
    // CPU and memory levels from here on count as low specification.
    static constexpr int kLowSpecLevel = 0x7FFF;
    // How long the store sign-in is waited for before the boot goes on.
    static constexpr float kSignInTimeoutSeconds = 5.0f;

    // `host`: null takes the root frame's at the first initialisation step.
    explicit SubFrameStandby(StandbyHost* host = nullptr) : host_(host) {}

    // 0 while working, 1 when done; never negative.
    int onInitialize() override;
    int onUpdate(float dt) override;
    int onTerminate() override;

private:
    // One step of the update table: true to run the next step in the same
    // call, false to return `result`.
    bool runStep(float dt, int& result);
    bool stepSignIn(float dt);
    bool stepReadUserId();
    bool stepQuery(int& result);
    void runStartUpBlock();
    bool stepConnectBridge();
    // The dialog `menuid_` was answered (or is not waited for while
    // headless); it is then asked to close.
    bool takeDialogAnswer();

    StandbyHost* host_;
    std::int8_t step_ = 0;
    std::int8_t initstep_ = 0;
    std::int8_t termstep_ = 0;
    bool waitdebugtool_ = false;
    std::uint8_t laststep_ = 255;
    std::int32_t menuid_ = -1;
    std::string serial_;
    std::string hostname_;
    std::string answer_;
    std::string uidpath_;
    // The system GUI root's "dialog" layout.
    std::string dialogLayout_;
    float signInWaited_ = 0.0f;
};

} // namespace dravel::fw::frame::standby
