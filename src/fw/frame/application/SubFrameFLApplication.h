#pragma once
// The application sub-frame of the boot state "DEBUG-APPLICATION": the bridge
// between the engine and the game. It creates the application's server
// manager, lets `dravel::game::applicationInstance` build and run the game's
// own root frame, drives the Flash-style runtime beside it (the one
// installed, FlRuntime.h), forwards drawing, resizing and input to both,
// shows the queued system dialogs one at a time (DialogRequestQueue.h) and
// keeps the patch downloader and the version checker stepping. It ends on a game result, a reboot code, a restart
// request or the runtime's finish code, after which the boot starts it again
// from the patch check; only the root's end request ends the program.
//
// Sections: SubFrameFLApplication.cpp (initialisation, update, leave,
// termination, drawing and resizing), SubFrameFLApplication_input.cpp (the
// input hooks, suspend and resume, the remote call).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "dravel/fw/frame/FrameBase.h"
#include "purchase/RpcInterface.h"

namespace dravel::fw::server {
class IReboot;
}

namespace dravel::fw::frame::application {

class SubFrameFLApplication : public FrameBase, public purchase::RpcInterface {
public:
    // Returned by onInitialize when no game has published its object.
    static constexpr int kNoApplication = -1;
    // How long the quit waits for the final cloud save, like the shutdown's
    // own waits.
    static constexpr std::chrono::milliseconds kDefaultFinalSaveTimeout{5000};

    SubFrameFLApplication();
    ~SubFrameFLApplication() override;

    int onInitialize() override;
    void onStart() override;
    int pollLeave(float dt) override;
    int onUpdate(float dt) override;
    void onDraw() override;
    void onDrawBack() override;
    int onTerminate() override;
    int onResolutionChanging(int width, int height) override;
    int onResolutionChanged(int width, int height) override;

    void onTouchBegin(const int* xs, const int* ys, int count, bool& handled) override;
    void onTouchEnd(const int* xs, const int* ys, int count, bool& handled) override;
    void onTouchCancel(const int* xs, const int* ys, int count, bool& handled) override;
    void onTouchMove(const int* xs, const int* ys, int count, bool& handled) override;
    void onCursorMove(int x, int y, int buttons, bool& handled) override;
    void onScroll(double delta, bool& handled) override;
    void onCursorLeave(bool& handled) override;
    void onKeyDown(int key, int modifiers, bool& handled) override;
    void onKeyUp(int key, int modifiers, bool& handled) override;
    void onSuspend() override;
    void onResume() override;

    void onRemoteCall(std::int32_t command, const void* arguments, std::size_t size) override;

    void setFinalSaveTimeout(std::chrono::milliseconds timeout) { finalSaveTimeout_ = timeout; }
    // The server manager the start-up keeps instead of making the offline
    // or online one itself; given before onInitialize.
    void setServerManager(std::unique_ptr<server::IReboot> manager);

private:
    // One pass of the initialisation steps 0-4: 0 while working, else the
    // game's initialisation result.
    int runLoadSteps();
    // The update body before the runtime: patches, notices, the game, the
    // restart requests; non-zero ends the sub-frame.
    int updateBody(float dt);
    // The game's update, or the server manager's reboot code.
    int updateGame(float dt);
    // The dialog queue's step: the open dialog's answer, then the next one.
    void updateDialogs();
    // The runtime's frame step; its exit code.
    int updateRuntime();
    // The final cloud save of a quit; true once it is over or timed out.
    bool waitFinalSave();
    // The termination body after the runtime is gone: 0 while working, else
    // the game's termination result.
    int runTerminateSteps();
    // The program is quitting: this frame or one above it was asked to end.
    bool isQuitting() const;

    std::int8_t loadstep_ = 0;
    std::int8_t termstep_ = 0;
    std::int8_t leavestep_ = 0;
    // A restart asked for before the first update: that update ends at once.
    bool restart_ = false;
    std::int32_t appresult_ = 0;
    // 0 initialising, 1 done.
    std::int32_t initstate_ = 0;
    // 0 disposing the runtime, 1 the termination body, 2 done.
    std::int32_t phase_ = 0;
    // What onInitialize and onTerminate keep returning once done.
    std::int32_t result_ = 0;
    std::unique_ptr<server::IReboot> serverManager_;
    std::chrono::milliseconds finalSaveTimeout_ = kDefaultFinalSaveTimeout;
    std::chrono::steady_clock::time_point finalSaveStart_;
};

} // namespace dravel::fw::frame::application
