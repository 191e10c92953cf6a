#pragma once
// The application sub-frame: hosts the game by forwarding its frame hooks to
// `dravel::game::applicationInstance`.
// Stand-in: the system sub-frames work adds the Flash-style runtime this
// sub-frame starts; the forwarding below is what the game relies on.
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
};

} // namespace dravel::fw::frame::application
