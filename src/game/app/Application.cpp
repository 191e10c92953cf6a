/*
 * Passes the engine's callbacks on to the game's root frame, which it creates and owns. Start-up
 * and termination are step machines that keep their place between calls: 0 asks for another call
 * and 1 ends them. gameReady_ is set when start-up ends and cleared when the frame is deleted, and
 * it gates updating, drawing and resizing. The input listeners live apart from this, added at
 * onStart and removed at pollLeave by stored id.
 */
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

Application::~Application()
{
    // Null after a completed onTerminate, where delete does nothing; otherwise this frees a frame
    // that was never wound down.
    delete gameFrame_;
}

GameFrame* Application::createGameFrame(int width, int height)
{
    return new GameFrame(width, height);
}

void Application::onStart()
{
    addInputListeners();
}

void Application::pollLeave()
{
    removeInputListeners();
}

void Application::addInputListeners()
{
    auto* root = fw::frame::mainFrameInstance();
    if (root == nullptr) {
        return;
    }
    auto& maps = root->inputListeners();
    // The callbacks capture this, so they must be removed before the application is destroyed. One
    // callback serves all four touch events, so onTouch is not told which of them happened.
    const auto touch = [this](const int* xs, const int* ys, int count, bool& handled) {
        onTouch(xs, ys, count, handled);
    };
    const auto key = [this](int code, int modifiers, bool& handled) { onKey(code, modifiers, handled); };
    const auto crossing = [this](bool& handled) { onCursorCrossing(handled); };
    // A braced list is evaluated from left to right, so the ids land in the order written:
    // touchBegin in slot 0, configReloaded in slot 11.
    listenerIds_ = {
        root->addInputListener(maps.touchBegin, touch),
        root->addInputListener(maps.touchEnd, touch),
        root->addInputListener(maps.touchCancel, touch),
        root->addInputListener(maps.touchMove, touch),
        root->addInputListener(maps.cursorMove, [this](int x, int y, int buttons,
                                                       bool& handled) { onCursorMove(x, y, buttons, handled); }),
        root->addInputListener(maps.scroll, [this](float delta, bool& handled) { onScroll(delta, handled); }),
        root->addInputListener(maps.cursorEnter, crossing),
        root->addInputListener(maps.cursorLeave, crossing),
        root->addInputListener(maps.keyDown, key),
        root->addInputListener(maps.keyUp, key),
        root->addInputListener(maps.character,
                               [this](unsigned character, bool& handled) { onChar(character, handled); }),
        root->addInputListener(
            maps.configReloaded, [this] { onConfigReloaded(); }, 0, true),
    };
}

void Application::removeInputListeners()
{
    auto* root = fw::frame::mainFrameInstance();
    if (root == nullptr) {
        return;
    }
    auto& maps = root->inputListeners();
    // Walks the ids in the order addInputListeners stored them; the fifth, slot 4, belongs to
    // cursorMove. A listener added or moved there has to change here too, along with the array
    // size.
    const uint64_t* id = listenerIds_.data();
    root->removeInputListener(maps.touchBegin, *id++);
    root->removeInputListener(maps.touchEnd, *id++);
    root->removeInputListener(maps.touchCancel, *id++);
    root->removeInputListener(maps.touchMove, *id++);
    root->removeInputListener(maps.cursorMove, *id++);
    root->removeInputListener(maps.scroll, *id++);
    root->removeInputListener(maps.cursorEnter, *id++);
    root->removeInputListener(maps.cursorLeave, *id++);
    root->removeInputListener(maps.keyDown, *id++);
    root->removeInputListener(maps.keyUp, *id++);
    root->removeInputListener(maps.character, *id++);
    root->removeInputListener(maps.configReloaded, *id++);
    listenerIds_ = {};
}

int Application::onInitialize()
{
    switch (initStep_) {
    case 0:
        if (auto* root = fw::frame::mainFrameInstance()) {
            screenWidth_ = root->gameScreenWidth();
            screenHeight_ = root->gameScreenHeight();
        } else {
            // Without an engine root the game frame still gets a size that is not zero.
            screenWidth_ = 1;
            screenHeight_ = 1;
        }
        // A frame that already exists is kept, so running start-up again does not leak it.
        if (gameFrame_ == nullptr) {
            gameFrame_ = createGameFrame(screenWidth_, screenHeight_);
        }
        initStep_ = 1;
        // Only the game frame's own start-up is waited for across calls.
        [[fallthrough]];
    case 1:
        // A failed game start ends this step as well: the game reports its
        // errors through its own scene flow.
        if (gameFrame_->onInitialize() == 0) {
            // initStep_ stays at 1, so the next call goes straight back to the frame's own
            // start-up without reading the screen size or creating a frame again.
            return 0;
        }
        // Uses the stored size, not the one the frame was made with. If the screen went from
        // 1280x720 to 1920x1080 during start-up, onResolutionChanged only recorded it, and the
        // frame learns of it here.
        gameFrame_->onResize(screenWidth_, screenHeight_);
        initStep_ = 2;
        [[fallthrough]];
    case 2:
        gameReady_ = true;
        initStep_ = 0;
        return 1;
    default:
        return 0;
    }
}

int Application::onUpdate(float dt)
{
    return gameReady_ ? gameFrame_->onUpdate(dt) : 0;
}

void Application::onDraw()
{
    if (!gameReady_) {
        return;
    }
    {
        orlet::dw::ScopedGlDebugGroup group("[zym]MainFrame::onPostRender");
        gameFrame_->onDraw();
    }
    // Called after the inner braces have closed the debug group, so its GL work is not counted
    // under that label.
    gameFrame_->onEndFrame();
}

void Application::onDrawBack()
{
    if (gameReady_) {
        gameFrame_->onDrawBack();
    }
}

int Application::onResolutionChanging(int /*width*/, int /*height*/)
{
    return 1;
}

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
    // Each call handles one step, so termination takes at least five calls, and only the one that
    // finds step 4 answers 1.
    switch (terminateStep_) {
    case 0:
        if (gameFrame_ != nullptr) {
            gameFrame_->requestExit();
        }
        // A steady clock, so a change of the system time cannot shorten or stretch the wait.
        terminateWaitStart_ = std::chrono::steady_clock::now();
        terminateStep_ = 1;
        return 0;
    case 1:
        // A game frame that never ends its update would hold the program
        // open for ever: after the time-out it is terminated anyway.
        if (gameFrame_ == nullptr || gameFrame_->onUpdate(kTerminateStep) != 0) {
            terminateStep_ = 2;
        } else if (std::chrono::steady_clock::now() - terminateWaitStart_ >= terminateTimeout_) {
            fw::debugPrint(
                "<Application::onTerminate> the game frame did not end its update within %lld ms; terminating it",
                static_cast<long long>(terminateTimeout_.count()));
            terminateStep_ = 2;
        }
        return 0;
    case 2:
        // This step has no time-out: it repeats until the frame's onTerminate answers something
        // other than 0.
        if (gameFrame_ == nullptr || gameFrame_->onTerminate() != 0) {
            terminateStep_ = 3;
        }
        return 0;
    case 3:
        delete gameFrame_;
        gameFrame_ = nullptr;
        // Cleared together with the pointer, because update, draw and resize test only this flag
        // before they use the frame.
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
