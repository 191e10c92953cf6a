#pragma once
// The application sub-frame: hosts the game by forwarding its frame hooks to
// `dravel::game::applicationInstance`.
// Stand-in: the system sub-frames work adds the Flash-style runtime this
// sub-frame starts; the forwarding below is what the game relies on, and
// the restart a cloud-save download asks for (the game is terminated and
// initialised again, so that it reads the new save data).
#include <cstdint>

#include "dravel/fw/frame/FrameBase.h"

namespace dravel::fw::frame::application {

class SubFrameFLApplication : public FrameBase {
public:
    // Returned by onInitialize when no game has published its object.
    static constexpr int kNoApplication = -1;

    int onInitialize() override;
    void onStart() override;
    int pollLeave(float dt) override;
    int onUpdate(float dt) override;
    void onDraw() override;
    void onDrawBack() override;
    int onTerminate() override;
    int onResolutionChanging(int width, int height) override;
    int onResolutionChanged(int width, int height) override;
    void onSuspend() override;
    void onResume() override;

private:
    enum class Restart : std::uint8_t { None, Terminating, Initialising };

    // Takes a restart the cloud-save manager asks for; true when one began.
    bool takeRestart();
    // One step of the restart: 0 while it runs (also when it has just
    // ended), a negative initialisation or termination result.
    int stepRestart();

    Restart restart_ = Restart::None;
};

} // namespace dravel::fw::frame::application
