// The root frame's dispatch of the engine input object's notifications, the
// pad device's masks and the configuration reload, plus the steps every
// dispatch shares.
#include "dravel/fw/config/DravelConfig.h"
#include "fw/frame/MainFrame_local.h"
#include "fw/frame/logo/SubFrameLogo.h"
#include "dravel/fw/view/System.h"
#include "fw/frame/MainFrameDispatch.h"

namespace dravel::fw::frame {

namespace dispatch {

bool isPausedFor(MainFrameLocal& frame, std::string_view pauseKey)
{
    // Read per event, so a reloaded configuration takes effect at once.
    return frame.isPaused() && !(frame.debugMode_ && util::DravelConfig::getBool(pauseKey, false));
}

void requestLogoSkip(MainFrameLocal& frame)
{
    auto* logo = dynamic_cast<logo::SubFrameLogo*>(frame.child_);
    if (logo != nullptr && logo->acceptsSkip()) {
        logo->requestSkip();
    }
    // Taken only while a picture is in its display phase.
    frame.bootLogo_->requestSkip();
}

} // namespace dispatch

namespace {

using dispatch::Band;
using dispatch::callListeners;
using dispatch::runStages;

// The pad entry points: no pause override, a block lifted by any state flag,
// early listeners and sub-frames only (the GUI reads the pad itself).
template <class Hook>
void dispatchPad(MainFrameLocal& frame, const InputListenerMaps::Pad& map, unsigned mask, Hook hook)
{
    if (!frame.initialized_ || frame.isInputBlocked()) {
        return;
    }
    const bool paused = frame.isPaused();
    bool handled = false;
    callListeners(map, Band::BeforeFrames, paused, handled, mask);
    if (!paused && !handled) {
        dispatchInput(frame, [&](FrameBase& sub, bool& h) { (sub.*hook)(mask, h); });
    }
}

} // namespace

void MainFrameLocal::onInputNotify(int value)
{
    if (!initialized_) {
        return;
    }
    dispatch::requestLogoSkip(*this);
    if (dispatch::isBlocked(*this)) {
        return;
    }
    const bool paused = dispatch::isPausedFor(*this, dispatch::kKeyPauseKey);
    runStages(
        *this, inputListeners_.inputNotify, paused,
        [&](FrameBase& sub, bool& handled) { sub.onInputNotify(value, handled); }, nullptr, value);
}

// The pad-hold handshake passes blocks: the engine input object must learn
// the answer whatever the screen shows.
void MainFrameLocal::onPadHoldChangeRequest(int currentHold, int requestedHold, bool* accept)
{
    if (!initialized_) {
        return;
    }
    const bool paused = dispatch::isPausedFor(*this, dispatch::kKeyPauseKey);
    runStages(
        *this, inputListeners_.padHoldChangeRequest, paused,
        [&](FrameBase& sub, bool& handled) { sub.onPadHoldChangeRequest(currentHold, requestedHold, accept, handled); },
        nullptr, currentHold, requestedHold, accept);
}

void MainFrameLocal::onPadHoldChanged(int newHold)
{
    if (!initialized_) {
        return;
    }
    const bool paused = dispatch::isPausedFor(*this, dispatch::kKeyPauseKey);
    runStages(
        *this, inputListeners_.padHoldChanged, paused,
        [&](FrameBase& sub, bool& handled) { sub.onPadHoldChanged(newHold, handled); }, nullptr, newHold);
}

void MainFrameLocal::onPadOn(unsigned mask)
{
    dispatchPad(*this, inputListeners_.padOn, mask, &FrameBase::onPadOn);
}

void MainFrameLocal::onPadTrigger(unsigned mask)
{
    if (initialized_ && mask != 0 && !isInputBlocked()) {
        dispatch::requestLogoSkip(*this);
    }
    dispatchPad(*this, inputListeners_.padTrigger, mask, &FrameBase::onPadTrigger);
}

void MainFrameLocal::onPadRelease(unsigned mask)
{
    dispatchPad(*this, inputListeners_.padRelease, mask, &FrameBase::onPadRelease);
}

void MainFrameLocal::onPadRepeat(unsigned mask)
{
    dispatchPad(*this, inputListeners_.padRepeat, mask, &FrameBase::onPadRepeat);
}

// Everybody hears of a reload, whatever the frame's state: nothing handles it.
void MainFrameLocal::onConfigReloaded()
{
    const auto notify = [](const auto& entry) {
        entry.callable();
        return false;
    };
    inputListeners_.configReloaded.forEach(Band::BeforeFrames, notify);
    forEachBelow(*this, [](FrameBase& sub) { sub.onConfigReloaded(); });
    inputListeners_.configReloaded.forEach(Band::AfterFrames, notify);
}

void MainFrameLocal::hideFocusForPointer()
{
    if (view::System* views = view::System::getInstance()) {
        views->onPointerInput();
    }
}

bool MainFrameLocal::isPadInputBlocked()
{
    // Unlike pointer and keys, a pause keeps the pads blocked even while a
    // state flag is set.
    return dispatch::isBlocked(*this) && (stateFlags_ == 0 || isPaused());
}

} // namespace dravel::fw::frame
