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

    // Adds the input listeners to the engine root frame.
    void onStart() override;
    // Removes them again.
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
    void addInputListeners();
    void removeInputListeners();

    // The engine's input listeners; the game reacts to input through its own
    // frames, so they leave every event unhandled.
    void onTouch(const int*, const int*, int, bool&) {}
    void onCursorMove(int, int, int, bool&) {}
    void onScroll(float, bool&) {}
    void onCursorCrossing(bool&) {}
    void onKey(int, int, bool&) {}
    void onChar(unsigned, bool&) {}
    void onConfigReloaded() {}

    uint8_t initStep_ = 0;
    uint8_t terminateStep_ = 0;
    mirel::app::frame::MainFrame* gameFrame_ = nullptr;
    bool gameReady_ = false;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    // Ids of the listeners added at start: one per HID event from touch
    // begin to character, then the configuration-reloaded one.
    std::array<uint64_t, 12> listenerIds_{};
    std::chrono::milliseconds terminateTimeout_ = kDefaultTerminateTimeout;
    std::chrono::steady_clock::time_point terminateWaitStart_;
};

// The process's one application object (constructed on first use).
Application& application();

} // namespace dravel::game
