// The root frame's window input entry points: the host's queued window
// events (scroll, button, cursor, key, character, crossing) and the remote
// keys drained into them, the pad's cursor moves and its cursor-position
// providers, the input block
// and the synthetic click of the view service.
#include <algorithm>
#include <cstdint>

#include "fw/frame/MainFrame_local.h"
#include "dravel/fw/input/Input.h"
#include "dravel/fw/input/Keys.h"
#include "dravel/fw/io/hid/HidSys.h"
#include "fw/frame/MainFrameDispatch.h"
#include "tvn/gui/GuiSystem.h"

namespace dravel::fw::frame {
namespace {

// The input object when its devices take input.
input::Input* activeInput()
{
    input::Input* input = input::Input::getInstance();
    return input != nullptr && input->isActive() ? input : nullptr;
}

uint8_t mouseBit(int button)
{
    switch (button) {
    case 0:
        return input::MouseDevice::kLeft;
    case 1:
        return input::MouseDevice::kRight;
    case 2:
        return input::MouseDevice::kMiddle;
    default:
        return 0;
    }
}

int clampCoordinate(int64_t value, int limit)
{
    return static_cast<int>(std::clamp<int64_t>(value, 0, std::max(limit, 0)));
}

} // namespace

void MainFrameLocal::drainWindowEvents()
{
    using Kind = input::WindowEvent::Kind;
    if (debugMode_) {
        for (const input::WindowEvent& held : heldRemoteKeys_) {
            onKey(held.a, held.b, held.c);
        }
        heldRemoteKeys_.clear();
    }
    host_.windowEvents().drain([this](const input::WindowEvent& event) {
        switch (event.kind) {
        case Kind::CursorPos:
            onCursorPos(event.a, event.b);
            break;
        case Kind::MouseButton:
            onMouseButton(event.a, event.b != 0);
            break;
        case Kind::Scroll:
            onScroll(event.delta);
            break;
        case Kind::Key:
            onKey(event.a, event.b, event.c);
            break;
        case Kind::RemoteKey:
            if (debugMode_) {
                onKey(event.a, event.b, event.c);
            } else {
                heldRemoteKeys_.push_back(event);
            }
            break;
        case Kind::Character:
            onCharacter(static_cast<unsigned>(event.a));
            break;
        case Kind::CursorEnter:
            onCursorCrossing(event.a != 0);
            break;
        case Kind::PointerInside:
            pointerInside_ = event.a != 0;
            break;
        }
    });
}

void MainFrameLocal::queueRemoteKeyAction(int action, int key, int modifiers)
{
    host_.windowEvents().push({input::WindowEvent::Kind::RemoteKey, action, key, modifiers});
}

void MainFrameLocal::onScroll(float delta)
{
    if (!initialized_) {
        return;
    }
    idleBase_ = idleTime_;
    if (isInputBlocked()) {
        return;
    }
    if (auto* hid = io::hid::HidSys::getInstance()) {
        hid->pushScroll(delta);
    }
    if (input::Input* input = activeInput()) {
        input->mouse().setWheel(static_cast<int>(delta));
    }
}

void MainFrameLocal::onMouseButton(int button, bool pressed)
{
    if (!initialized_) {
        return;
    }
    idleBase_ = idleTime_;
    buttonUp_ = !pressed;
    if (isInputBlocked()) {
        return;
    }
    if (auto* hid = io::hid::HidSys::getInstance()) {
        hid->pushMouseButton(button, pressed);
    }
    const uint8_t bit = mouseBit(button);
    if (input::Input* input = activeInput(); input != nullptr && bit != 0) {
        input->mouse().onButton(bit, pressed);
    }
}

void MainFrameLocal::onCursorPos(int x, int y)
{
    if (!initialized_) {
        return;
    }
    // A cursor the window reports again at the same place is no activity.
    if (x != lastRawCursorX_ || y != lastRawCursorY_) {
        idleBase_ = idleTime_;
    }
    lastRawCursorX_ = x;
    lastRawCursorY_ = y;
    input::Input* input = activeInput();
    if (isInputBlocked()) {
        // The position is still recorded, so the first move after the block
        // starts from where the pointer really is.
        cursorX_ = x;
        cursorY_ = y;
        if (input != nullptr) {
            input->mouse().clear();
        }
        return;
    }
    if (x != cursorX_ || y != cursorY_) {
        if (auto* hid = io::hid::HidSys::getInstance()) {
            hid->pushCursorMove(x, y);
        }
        if (input != nullptr && (input->mouse().x() != x || input->mouse().y() != y)) {
            input->mouse().setPosition(x, y);
        }
    }
    cursorX_ = x;
    cursorY_ = y;
}

void MainFrameLocal::moveCursorBy(int dx, int dy)
{
    if (!initialized_ || isInputBlocked()) {
        return;
    }
    const bool paused = dispatch::isPausedFor(*this, dispatch::kMousePauseKey);
    // Without a GUI system the pointer's own position is the origin.
    int originX = cursorX_;
    int originY = cursorY_;
    if (const tvn::gui::GuiSystem* gui = tvn::gui::GuiSystem::instance()) {
        // Left as they are when no manager shows a focus cursor.
        gui->getCursorPosition(originX, originY);
    }
    const int x = clampCoordinate(int64_t{originX} + dx, screenWidth_);
    const int y = clampCoordinate(int64_t{originY} + dy, screenHeight_);
    bool handled = false;
    dispatch::callListeners(inputListeners_.cursorSet, dispatch::Band::BeforeFrames, paused, handled, x, y);
    onCursorPos(x, y);
}

bool MainFrameLocal::padCursorReady()
{
    return initialized_ && !isInputBlocked() && tvn::gui::GuiSystem::instance() != nullptr;
}

void MainFrameLocal::offerCursorPoint(int& x, int& y)
{
    cursorProviders_.offer(x, y, dispatch::isPausedFor(*this, dispatch::kMousePauseKey));
}

void MainFrameLocal::onKey(int action, int key, int modifiers)
{
    if (!initialized_) {
        return;
    }
    if (action == input::kKeyPress && debugMode_) {
        // The GUI's draw sections go on and off with F3, once per press.
        if (key == input::kKeyF3 && modifiers == 0) {
            guiDrawSections_ = !guiDrawSections_;
        }
        handleFunctionKey(key, modifiers);
    }
    input::Input* input = activeInput();
    if (isInputBlocked()) {
        if (input != nullptr) {
            input->keyboard().clearInput();
        }
        return;
    }
    if (auto* hid = io::hid::HidSys::getInstance()) {
        hid->pushKey(action, key, modifiers);
    }
    // Only presses and releases change a key's state; any other action (a
    // replayed repeat) would otherwise read as a release.
    if (input == nullptr || (action != input::kKeyPress && action != input::kKeyRelease)) {
        return;
    }
    if (const uint8_t code = keyboardCode(key); code != 0) {
        input->keyboard().queueKey(code, action == input::kKeyPress);
    }
}

void MainFrameLocal::onCursorCrossing(bool entered)
{
    if (!initialized_) {
        return;
    }
    idleBase_ = idleTime_;
    cursorInWindow_ = entered;
    auto* hid = io::hid::HidSys::getInstance();
    if (hid == nullptr || isInputBlocked()) {
        return;
    }
    if (entered) {
        hid->pushCursorEnter();
    } else {
        hid->pushCursorLeave();
    }
}

void MainFrameLocal::onCharacter(unsigned codePoint)
{
    auto* hid = io::hid::HidSys::getInstance();
    if (hid != nullptr && initialized_ && !isInputBlocked()) {
        hid->pushChar(codePoint);
    }
}

void MainFrameLocal::blockInput()
{
    ++inputLockCount_;
    resetInput();
}

void MainFrameLocal::queueSyntheticClick(int x, int y, int button)
{
    // One step per main-loop iteration: move and press, hold for a frame,
    // release.
    mainLoopTasks_.push_back([this, x, y, button, step = 0]() mutable {
        switch (step++) {
        case 0:
            onCursorPos(x, y);
            onMouseButton(button, true);
            return false;
        case 1:
            return false;
        default:
            onMouseButton(button, false);
            return true;
        }
    });
}

} // namespace dravel::fw::frame
