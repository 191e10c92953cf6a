#pragma once
// The game's entry into the engine: creates, steps, draws, resizes and
// terminates the game's root frame for the engine's application sub-frame.
#include <array>
#include <chrono>
#include <cstdint>

#include "dravel/game/IApplication.h"

namespace mirel::app::frame {
class MainFrame;
}

namespace dravel::game {

class Application : public IApplication {
public:
    // The fixed step the game frame is updated with while it winds down
    // (the 32-bit real 0x3C884E60).
    static constexpr float kTerminateStep = 0.016638935f;
    // How long termination waits for the game frame to end its update.
    static constexpr std::chrono::milliseconds kDefaultTerminateTimeout{5000};

    Application() = default;
    ~Application() override;

    void onStart() override;
    void pollLeave() override;
    int onInitialize() override;
    int onTerminate() override;
    int onUpdate(float dt) override;
    void onDraw() override;
    void onDrawBack() override;
    int onResolutionChanging(int width, int height) override;
    int onResolutionChanged(int width, int height) override;

    mirel::app::frame::MainFrame* gameFrame() const { return gameFrame_; }
    bool isGameReady() const { return gameReady_; }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void setTerminateTimeout(std::chrono::milliseconds timeout) { terminateTimeout_ = timeout; }

protected:
    // Makes the game's root frame.
    virtual mirel::app::frame::MainFrame* createGameFrame(int width, int height);

private:
    void connectInputSignals();
    void disconnectInputSignals();

    // Handlers of the engine's input signals; the game reacts to input
    // through its own frames, so they do nothing.
    void onTouch(const float*, const float*, int, bool&) {}
    void onThreeValues(int, int, int, bool&) {}
    void onWheel(float, bool&) {}
    void onHandledOnly(bool&) {}
    void onKey(int, int, bool&) {}
    void onCharacter(uint32_t, bool&) {}
    void onPlain() {}

    uint8_t initStep_ = 0;
    uint8_t terminateStep_ = 0;
    mirel::app::frame::MainFrame* gameFrame_ = nullptr;
    bool gameReady_ = false;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    // The eighth connection's handle is not kept: that handler stays
    // connected until the engine root frame is destroyed.
    std::array<uint64_t, 11> connections_{};
    std::chrono::milliseconds terminateTimeout_ = kDefaultTerminateTimeout;
    std::chrono::steady_clock::time_point terminateWaitStart_;
};

// The process's one application object (constructed on first use).
Application& application();

} // namespace dravel::game
