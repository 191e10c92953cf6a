#include "dravel/fw/frame/MainFrame.h"

#include "dravel/fw/input/VibrationManager.h"
#include "dravel/fw/platform/ConsoleSink.h"

namespace dravel::fw::frame {
namespace {

MainFrame* g_mainFrame = nullptr;

} // namespace

MainFrame* mainFrameInstance() { return g_mainFrame; }
void setMainFrameInstance(MainFrame* frame) { g_mainFrame = frame; }

int MainFrame::onInitialize()
{
    input::VibrationManager::create();
    // Stands in for the input start-up step: the pad device becomes usable.
    padInput_.initialized = true;
    initialized_ = true;
    return 1;
}

int MainFrame::onUpdate(float dt)
{
    ++frameCounter_;
    platform::setRootFrameCounter(frameCounter_);
    // The window events in the command queue have no consumer until the
    // input system exists; draining keeps the queue from filling up.
    if (auto* queue = input::VibrationManager::instance()) {
        while (queue->pop()) {
        }
    }
    const bool paused = isPaused();
    forEachBelow(*this, [paused](FrameBase& frame) { frame.paused_ = paused; });

    if (exitRequested_) {
        // The window was closed: end the hosted game through its own
        // termination, then end the loop normally.
        if (child_ == nullptr) {
            return 1;
        }
        child_->exitRequested_ = true;
        const int result = runChild(applicationFactory_, dt);
        if (result < 0) {
            return result;
        }
        return child_ == nullptr ? 1 : 0;
    }

    const int result = runChild(applicationFactory_, dt);
    if (result < 0) {
        return result;
    }
    if (result > 0) {
        // The game quit: the program ends rather than booting again.
        return 1;
    }
    forEachBelow(*this, [this](FrameBase& frame) {
        if (frame.started_) {
            frame.onResolutionChanging(screenWidth_, screenHeight_);
            frame.onResolutionChanged(screenWidth_, screenHeight_);
            frame.started_ = false;
        }
        frame.terminating_ = false;
    });
    return 0;
}

void MainFrame::onDraw()
{
    forEachBelow(*this, [](FrameBase& frame) { frame.onDraw(); });
}

void MainFrame::onDrawBack()
{
    forEachBelow(*this, [](FrameBase& frame) { frame.onDrawBack(); });
}

int MainFrame::onTerminate()
{
    if (child_ != nullptr) {
        child_->exitRequested_ = true;
        const int result = runChild(applicationFactory_, 0.0f);
        if (result < 0) {
            return result;
        }
        if (child_ != nullptr) {
            return 0;
        }
    }
    initialized_ = false;
    input::VibrationManager::release();
    return 1;
}

void MainFrame::onSuspend()
{
    forEachBelow(*this, [](FrameBase& frame) { frame.onSuspend(); });
}

void MainFrame::onResume()
{
    forEachBelow(*this, [](FrameBase& frame) { frame.onResume(); });
}

void MainFrame::onEndFrame() {}

void MainFrame::onResolutionUpdated(int width, int height)
{
    const int oldWidth = screenWidth_;
    const int oldHeight = screenHeight_;
    screenWidth_ = width;
    screenHeight_ = height;
    forEachBelow(*this, [=](FrameBase& frame) {
        frame.onResolutionChanging(oldWidth, oldHeight);
        frame.onResolutionChanged(width, height);
    });
}

void MainFrame::onMouseButton(int button, bool pressed)
{
    if (!initialized_ || isInputBlocked() || button < 0 || button > 2) {
        return;
    }
    const uint32_t bit = 1u << button;
    mouseButtons_ = pressed ? (mouseButtons_ | bit) : (mouseButtons_ & ~bit);
}

void MainFrame::onCursorMove(int x, int y)
{
    if (!initialized_ || isInputBlocked()) {
        return;
    }
    cursorX_ = x;
    cursorY_ = y;
}

void MainFrame::onWheel(float value)
{
    if (!initialized_ || isInputBlocked()) {
        return;
    }
    wheelTotal_ += value;
}

void MainFrame::onKey(int action, int key, int /*modifiers*/)
{
    lastKey_ = key;
    lastKeyAction_ = action;
}

void MainFrame::setCommandLine(int argc, char** argv)
{
    commandLine_.clear();
    for (int i = 0; i < argc; ++i) {
        commandLine_.emplace_back(argv[i]);
    }
}

} // namespace dravel::fw::frame
