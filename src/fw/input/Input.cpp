// The input object's life cycle and per-frame steps: the instance, the own
// action table made at initialisation, the update that derives the frame's
// input state from the devices, the end of frame and the input reset.
#include "dravel/fw/input/Input.h"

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

Input::Input() : defaultHoldLayout_(makeDefaultHoldLayout()), currentHoldLayout_(defaultHoldLayout_) {}

Input::~Input() = default;

bool Input::initialize()
{
    if (ownActions_.empty()) {
        setDefaultKeyActions();
    }
    initialized_ = true;
    return true;
}

bool Input::update(float dt)
{
    if (!hasActionTable()) {
        return false;
    }
    mouse_.update(dt);
    keyboard_.update(dt);

    padAxisMoved_ = false;
    for (float value : pad_.axes()) {
        padAxisMoved_ = padAxisMoved_ || static_cast<int>(value * 100.0f) != 0;
    }
    mouseMoved_ = mouse_.x() != lastMouseX_ || mouse_.y() != lastMouseY_;
    anyKey_ = keyboard_.inputSeen();
    padButtonActive_ = (pad_.onMask() | pad_.triggerMask() | pad_.releaseMask() | pad_.repeatMask()) != 0;
    mouseButtonActive_ = (mouse_.outHeld() | mouse_.outPressed() | mouse_.outReleased() | mouse_.outRepeat()) != 0;
    padRawInput_ = pad_.hasNavigationInput();

    updateModifiers();
    updateResolvedPadState();
    updateLongPresses(dt);
    updateMousePadSwitch();

    lastMouseX_ = mouse_.x();
    lastMouseY_ = mouse_.y();
    return anyKey_ || mouseMoved_ || mouseButtonActive_;
}

void Input::endFrame()
{
    if (!hasActionTable()) {
        return;
    }
    mouse_.endFrame();
    keyboard_.endFrame();
}

void Input::clearState()
{
    if (!hasActionTable()) {
        return;
    }
    keyboard_.clearInput();
    mouse_.clear();
    lastMouseX_ = 0;
    lastMouseY_ = 0;
    pad_.resetState();
    // Derived from the state just cleared; the next update would agree.
    modifiers_ = 0;
    resolvedPad_ = 0;
}

void Input::notifyChange()
{
    const std::vector<ChangeListener> listeners = changeListeners_;
    for (const ChangeListener& listener : listeners) {
        listener();
    }
}

} // namespace dravel::fw::input
