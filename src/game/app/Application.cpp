#include "game/app/Application.h"

#include "dravel/fw/frame/MainFrame.h"
#include "dravel/fw/util/LogOutput.h"
#include "game/app/frame/MainFrame.h"
#include "orlet/OlDwApi.h"

namespace dravel::game {

using GameFrame = mirel::app::frame::MainFrame;

Application& application()
{
    static Application instance;
    return instance;
}

Application::~Application() { delete gameFrame_; }

GameFrame* Application::createGameFrame(int width, int height) { return new GameFrame(width, height); }

void Application::onStart() { connectInputSignals(); }

void Application::pollLeave() { disconnectInputSignals(); }

void Application::connectInputSignals()
{
    auto* root = fw::frame::mainFrameInstance();
    if (root == nullptr) {
        return;
    }
    auto& signals = root->signals_;
    auto connect = [&signals](auto& signal, auto handler) {
        const uint64_t handle = signals.nextHandle();
        signal.connect(handle, handler);
        return handle;
    };
    size_t stored = 0;
    connections_[stored++] = connect(signals.touchBegin, [this](const float* x, const float* y, int n, bool& h) { onTouch(x, y, n, h); });
    connections_[stored++] = connect(signals.touchEnd, [this](const float* x, const float* y, int n, bool& h) { onTouch(x, y, n, h); });
    connections_[stored++] = connect(signals.touchCancel, [this](const float* x, const float* y, int n, bool& h) { onTouch(x, y, n, h); });
    connections_[stored++] = connect(signals.touchMove, [this](const float* x, const float* y, int n, bool& h) { onTouch(x, y, n, h); });
    connections_[stored++] = connect(signals.threeValues, [this](int a, int b, int c, bool& h) { onThreeValues(a, b, c, h); });
    connections_[stored++] = connect(signals.wheel, [this](float v, bool& h) { onWheel(v, h); });
    connections_[stored++] = connect(signals.handledOnlyA, [this](bool& h) { onHandledOnly(h); });
    connect(signals.handledOnlyB, [this](bool& h) { onHandledOnly(h); });
    connections_[stored++] = connect(signals.keyDown, [this](int a, int b, bool& h) { onKey(a, b, h); });
    connections_[stored++] = connect(signals.keyUp, [this](int a, int b, bool& h) { onKey(a, b, h); });
    connections_[stored++] = connect(signals.character, [this](uint32_t c, bool& h) { onCharacter(c, h); });
    connections_[stored++] = connect(signals.plain, [this]() { onPlain(); });
}

void Application::disconnectInputSignals()
{
    auto* root = fw::frame::mainFrameInstance();
    if (root == nullptr) {
        return;
    }
    auto& s = root->signals_;
    const uint64_t* handle = connections_.data();
    s.touchBegin.disconnect(*handle++);
    s.touchEnd.disconnect(*handle++);
    s.touchCancel.disconnect(*handle++);
    s.touchMove.disconnect(*handle++);
    s.threeValues.disconnect(*handle++);
    s.wheel.disconnect(*handle++);
    s.handledOnlyA.disconnect(*handle++);
    s.keyDown.disconnect(*handle++);
    s.keyUp.disconnect(*handle++);
    s.character.disconnect(*handle++);
    s.plain.disconnect(*handle++);
}

int Application::onInitialize()
{
    switch (initStep_) {
    case 0:
        if (auto* root = fw::frame::mainFrameInstance()) {
            screenWidth_ = root->gameScreenWidth();
            screenHeight_ = root->gameScreenHeight();
        } else {
            screenWidth_ = 1;
            screenHeight_ = 1;
        }
        if (gameFrame_ == nullptr) {
            gameFrame_ = createGameFrame(screenWidth_, screenHeight_);
        }
        initStep_ = 1;
        return 0;
    case 1:
        // A failed game start ends this step as well: the game reports its
        // errors through its own scene flow.
        if (gameFrame_->onInitialize() == 0) {
            return 0;
        }
        gameFrame_->onResize(screenWidth_, screenHeight_);
        initStep_ = 2;
        return 0;
    case 2:
        gameReady_ = true;
        initStep_ = 0;
        return 1;
    default:
        return 0;
    }
}

int Application::onUpdate(float dt) { return gameReady_ ? gameFrame_->onUpdate(dt) : 0; }

void Application::onDraw()
{
    if (!gameReady_) {
        return;
    }
    {
        orlet::dw::ScopedGlDebugGroup group("[zym]MainFrame::onPostRender");
        gameFrame_->onDraw();
    }
    gameFrame_->onEndFrame();
}

void Application::onDrawBack()
{
    if (gameReady_) {
        gameFrame_->onDrawBack();
    }
}

int Application::onResolutionChanging(int /*width*/, int /*height*/) { return 1; }

int Application::onResolutionChanged(int width, int height)
{
    screenWidth_ = width;
    screenHeight_ = height;
    if (gameReady_) {
        gameFrame_->onResize(width, height);
    }
    return 1;
}

int Application::onTerminate()
{
    switch (terminateStep_) {
    case 0:
        if (gameFrame_ != nullptr) {
            gameFrame_->requestExit();
        }
        terminateWaitStart_ = std::chrono::steady_clock::now();
        terminateStep_ = 1;
        return 0;
    case 1:
        // A game frame that never ends its update would hold the program
        // open for ever: after the time-out it is terminated anyway.
        if (gameFrame_ == nullptr || gameFrame_->onUpdate(kTerminateStep) != 0) {
            terminateStep_ = 2;
        } else if (std::chrono::steady_clock::now() - terminateWaitStart_ >= terminateTimeout_) {
            fw::debugPrint("<Application::onTerminate> the game frame did not end its update within %lld ms; terminating it",
                           static_cast<long long>(terminateTimeout_.count()));
            terminateStep_ = 2;
        }
        return 0;
    case 2:
        if (gameFrame_ == nullptr || gameFrame_->onTerminate() != 0) {
            terminateStep_ = 3;
        }
        return 0;
    case 3:
        delete gameFrame_;
        gameFrame_ = nullptr;
        gameReady_ = false;
        terminateStep_ = 4;
        return 0;
    case 4:
        terminateStep_ = 0;
        return 1;
    default:
        return 0;
    }
}

} // namespace dravel::game
