#include "dravel/fw/input/Input.h"

#include "dravel/fw/io/hid/IInputSysCallback.h"
#include "dravel/fw/util/LogOutput.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace dravel::fw::input {
namespace {

std::unique_ptr<Input>& instanceSlot()
{
    static std::unique_ptr<Input> instance;
    return instance;
}

} // namespace

Input* Input::createInstance()
{
    auto& slot = instanceSlot();
    if (!slot) {
        slot = std::make_unique<Input>();
    }
    return slot.get();
}

Input* Input::getInstance()
{
    return instanceSlot().get();
}

void Input::destroyInstance()
{
    instanceSlot().reset();
}

bool Input::initialize()
{
    // Stand-in: the own key-action table with the default bindings is made
    // here once the key actions exist.
    initialized_ = true;
    return true;
}

bool Input::update(float dt)
{
    if (!hasKeyActionsOrTranslation()) {
        return false;
    }
    mouse_.update(dt);
    keyboard_.update(dt);
    const bool mouseMoved = mouse_.x() != lastMouseX_ || mouse_.y() != lastMouseY_;
    lastMouseX_ = mouse_.x();
    lastMouseY_ = mouse_.y();
    const bool mouseButtons = (mouse_.outHeld() | mouse_.outPressed() | mouse_.outReleased() | mouse_.outRepeat()) != 0;
    return keyboard_.inputSeenLast() || mouseMoved || mouseButtons;
}

void Input::endFrame()
{
    if (!hasKeyActionsOrTranslation()) {
        return;
    }
    mouse_.endFrame();
    keyboard_.endFrame();
}

void Input::clearState()
{
    if (!hasKeyActionsOrTranslation()) {
        return;
    }
    keyboard_.clearInput();
    mouse_.clear();
    lastMouseX_ = 0;
    lastMouseY_ = 0;
    pad_.resetState();
}

void Input::notifyChange()
{
    // A listener may add listeners while it is called.
    const std::vector<ChangeListener> listeners = changeListeners_;
    for (const ChangeListener& listener : listeners) {
        listener();
    }
}

std::vector<std::string> Input::deviceLines(int pad) const
{
    char line[64];
    if (pad < 0) {
        std::snprintf(line, sizeof line, "PAD<%d> NONE\n", pad);
    } else {
        std::snprintf(line, sizeof line, "PAD<%d> ID %08X TYPE %d\n", pad, static_cast<unsigned>(pad_.deviceId),
                      pad_.padType);
    }
    return {line};
}

void Input::stepPadLayer()
{
    frameAxes.fill(0.0f);
    padLayer_.update(pad_);
}

void Input::addListener(io::hid::IInputSysCallback* listener)
{
    listeners_.push_back(listener);
}

void Input::removeListener(io::hid::IInputSysCallback* listener)
{
    const auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it != listeners_.end()) {
        listeners_.erase(it);
    }
}

bool Input::changeCurrentPadHold(int hold)
{
    if (hold < 0 || hold >= 32 || (validHoldMask & (1u << hold)) == 0) {
        debugPrint("Input::changeCurrentPadHold: 有効な持ち方として設定されていません。無視します。hold=%d", hold);
        return false;
    }
    if (currentHold == hold) {
        return true;
    }
    // A listener may add or remove listeners while it is called.
    const std::vector<io::hid::IInputSysCallback*> listeners = listeners_;
    // Every listener is asked; the answer left after the last one counts.
    bool accept = true;
    for (io::hid::IInputSysCallback* listener : listeners) {
        listener->onPadHoldChangeRequest(currentHold, hold, &accept);
    }
    if (!accept) {
        debugPrint("Input::changeCurrentPadHold: コールバックによって拒否されました。無視します。hold=%d", hold);
        return false;
    }
    currentHold = hold;
    for (io::hid::IInputSysCallback* listener : listeners) {
        listener->onPadHoldChanged(hold);
    }
    return true;
}

} // namespace dravel::fw::input
