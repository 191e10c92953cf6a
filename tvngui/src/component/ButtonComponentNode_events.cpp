// What a button makes of its hit area's events: looks, listener calls,
// sounds, monitors and the GUI system's listeners, in that order per event.
// A disabled button reports only moves, click beeps and (when asked) hover.
#include "ButtonComponentNode.h"

#include "orlet/OlLogger.h"
#include "../collision/CollisionNode.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/IGuiSystem.h"
#include "tvn/gui/IGuiMonitor.h"
#include "tvn/gui/NodeTimeLine.h"
#include "tvn/gui/GuiLabelTable.h"

namespace tvn::gui {

// --- Shared steps --------------------------------------------------------------

bool ButtonComponentNode::isManagerLocked() const
{
    const GuiServices* manager = getGuiManager();
    return manager != nullptr && manager->isComponentLocked();
}

bool ButtonComponentNode::isClickBeforeRelease() const
{
    const GuiServices* manager = getGuiManager();
    return manager != nullptr && manager->isClickBeforeRelease();
}

void ButtonComponentNode::logEvent(const char* event) const
{
    orlet::OlLogger::info("[tvngui] %s:%s", getName().c_str(), event);
}

// The const_cast is there because the monitor calls take a non-const button while this method is
// const. The parameter is passed by reference to the button's own member.
void ButtonComponentNode::tellMonitors(MonitorEvent event, std::int32_t x, std::int32_t y) const
{
    auto* self = const_cast<ButtonComponentNode*>(this);
    const orlet::OlQID& param = actionParam_;
    notifyMonitors([self, event, &param, x, y](IGuiMonitor& monitor) {
        switch (event) {
        case MonitorEvent::Pressed:
            monitor.onButtonPressed(self, param, x, y);
            break;
        case MonitorEvent::Clicked:
            monitor.onButtonClicked(self, param, x, y);
            break;
        case MonitorEvent::LongPressed:
            monitor.onButtonLongPressed(self, param, x, y);
            break;
        }
    });
}

// Kind 0 is sent by onDown() and kind 1 by onUp(). Without a GUI system the event is dropped.
void ButtonComponentNode::tellSystem(std::int32_t kind) const
{
    if (IGuiSystem* system = IGuiSystem::getSingleton()) {
        GuiSystemEvent event;
        event.kind = kind;
        event.collision = collision_;
        system->notifyListeners(event);
    }
}

void ButtonComponentNode::clearPressedElementIfMine()
{
    GuiServices* manager = getGuiManager();
    // The comparison keeps this button from wiping the entry of another element that has taken the
    // place in the meantime.
    if (manager != nullptr && collision_ != nullptr && manager->getPressedElement() == collision_) {
        manager->setPressedElement(nullptr);
    }
}

// Reports a click that has no effect. Listeners get the normal onButtonClicked(), with
// "tvngui_beep" as parameter unless parameterOnBeep_ asks for the real one, and the sound callback
// gets -1 in place of seNo_. Monitors hear nothing.
void ButtonComponentNode::beep(std::int32_t x, std::int32_t y)
{
    if (!beepEnabled_) {
        return;
    }
    const orlet::OlQID param = parameterOnBeep_ ? actionParam_ : orlet::OlQID("tvngui_beep");
    tellListeners([this, &param, x, y](IGuiButtonBehavior& listener) { listener.onButtonClicked(this, param, x, y); });
    if (const GuiSoundCallback sound = getSoundCallback()) {
        sound(this, -1);
    }
}

// --- Press, release and click ---------------------------------------------------

void ButtonComponentNode::onDown(CollisionNode* /*node*/, std::int32_t x, std::int32_t y)
{
    if (!enabled_) {
        return;
    }
    logEvent("onButtonDown");
    // Cleared for each press first, so the flag tells about this press and not about an earlier
    // one.
    pressedLookShown_ = false;
    // A locked down toggle without reclick shows no press.
    if (!animationOff_ && (isManagerLocked() || !toggleLock_ || !toggleDown_ || reclickAllowed_)) {
        // Reached by a plain button, for example, because toggleLock_ or toggleDown_ is false. A
        // toggle that is locked and down gets here only with reclick allowed or while the manager
        // is locked.
        playLook(GuiLabel::DownStart);
        pressedLookShown_ = true;
    }
    tellListeners([this, x, y](IGuiButtonBehavior& listener) { listener.onButtonDown(this, actionParam_, x, y); });
    tellMonitors(MonitorEvent::Pressed, x, y);
    tellSystem(0);
}

void ButtonComponentNode::onUp(CollisionNode* /*node*/, std::int32_t x, std::int32_t y)
{
    if (!enabled_) {
        return;
    }
    logEvent("onButtonUp");
    // A toggle's look shows its state, so letting go must not switch it to Off.
    if (!useToggle_ && !hoverLookOff_ && !animationOff_) {
        // After a click that came first, its "on_start" (or
        // "down_on_start") is left to play.
        const bool clickLookPlays =
            isClickBeforeRelease() && (hasLook(GuiLabel::OnStart) || hasLook(GuiLabel::DownOnStart));
        // Playing Off here would cut short the click look that onClicked() has just started.
        if (!clickLookPlays) {
            playLook(GuiLabel::Off);
        }
    }
    tellListeners([this, x, y](IGuiButtonBehavior& listener) { listener.onButtonUp(this, x, y); });
    tellSystem(1);
}

void ButtonComponentNode::onClicked(CollisionNode* /*node*/, std::int32_t x, std::int32_t y)
{
    logEvent("onButtonClicked");
    // The release after a fired long press ends here with the look alone: no listener, sound or
    // monitor. The test comes before the enabled check, so it holds for a disabled button as well.
    if (collision_ != nullptr && collision_->isLongPressSwallowsClick() && collision_->hasLongPressFired()) {
        playLook(GuiLabel::OnStart);
        return;
    }
    // A disabled button still answers a click, but only through beep(), which does nothing unless
    // beepEnabled_ is set.
    if (!enabled_) {
        beep(x, y);
        return;
    }
    // Taken before the listeners run: one of them may change the manager.
    const GuiSoundCallback sound = getSoundCallback();
    // A cancelled click leaves the toggle state alone and makes no sound; listeners get
    // onButtonClickCancelled() instead of the click. ButtonGaugeComponentNode relies on this by
    // keeping the flag set on its button.
    if (clickCancelled_) {
        tellListeners([this](IGuiButtonBehavior& listener) { listener.onButtonClickCancelled(this); });
        return;
    }
    if (useToggle_) {
        // A locked toggle that is down never flips. Under a locked manager the click vanishes,
        // without reclick it beeps, and with reclick it plays its look and is reported below as a
        // normal click with the state still down.
        if (toggleLock_ && toggleDown_) {
            if (isManagerLocked()) {
                return;
            }
            if (!reclickAllowed_) {
                beep(x, y);
                return;
            }
            playLook(GuiLabel::DownOnStart);
        } else {
            // The state flips before the listeners run, so a listener that asks for it sees the
            // new one.
            setToggleDown(!toggleDown_, true);
        }
    } else {
        playLook(GuiLabel::OnStart);
    }
    tellListeners([this, x, y](IGuiButtonBehavior& listener) { listener.onButtonClicked(this, actionParam_, x, y); });
    if (sound) {
        sound(this, seNo_);
    }
    tellMonitors(MonitorEvent::Clicked, x, y);
}

void ButtonComponentNode::onLongPressed(CollisionNode* /*node*/, std::int32_t x, std::int32_t y)
{
    if (!enabled_) {
        return;
    }
    logEvent("onButtonLongPressed");
    tellListeners(
        [this, x, y](IGuiButtonBehavior& listener) { listener.onButtonLongPressed(this, actionParam_, x, y); });
    tellMonitors(MonitorEvent::LongPressed, x, y);
}

void ButtonComponentNode::onPress(CollisionNode* /*node*/, std::int32_t x, std::int32_t y)
{
    // Unlike onDown(), this plays no look and tells no monitor. ButtonGaugeComponentNode moves its
    // gauge on this call.
    if (enabled_) {
        tellListeners([this, x, y](IGuiButtonBehavior& listener) { listener.onButtonPress(this, actionParam_, x, y); });
    }
}

void ButtonComponentNode::onMove(CollisionNode* /*node*/, std::int32_t x, std::int32_t y)
{
    tellListeners([this, x, y](IGuiButtonBehavior& listener) { listener.onButtonMove(this, x, y); });
}

// --- Hover, slide out and cancel -----------------------------------------------

void ButtonComponentNode::onIn(CollisionNode* node, std::int32_t x, std::int32_t y)
{
    GuiServices* manager = getGuiManager();
    // An element entered by focus does not become the pressed one. This comes before the enabled
    // check, so a disabled button also takes the place, and onOut() and onLeave() give it back
    // before their own check.
    if (manager != nullptr && node != nullptr && !node->isEnteredByFocus()) {
        manager->setPressedElement(node);
    }
    if (!enabled_) {
        if (inOutWhenDisabled_) {
            logEvent("onButtonIn");
            tellListeners([this, x, y](IGuiButtonBehavior& listener) { listener.onButtonIn(this, x, y); });
        }
        return;
    }
    // A toggle keeps the look of its state under the pointer.
    if (!useToggle_ && !hoverLookOff_) {
        playLook(GuiLabel::OverStart);
    }
    logEvent("onButtonIn");
    tellListeners([this, x, y](IGuiButtonBehavior& listener) { listener.onButtonIn(this, x, y); });
}

void ButtonComponentNode::onOut(CollisionNode* /*node*/, std::int32_t x, std::int32_t y)
{
    clearPressedElementIfMine();
    if (!enabled_) {
        if (inOutWhenDisabled_) {
            tellListeners([this, x, y](IGuiButtonBehavior& listener) { listener.onButtonOut(this, x, y); });
        }
        return;
    }
    // Only a toggle that is down is special here; one that is up falls to the Off look like a
    // plain button.
    if (useToggle_ && toggleDown_) {
        if (!animationOff_) {
            // With reclick allowed the down look is played again. Otherwise OnStart is played if
            // the manager is locked or the button has a DownStart look that a press could have
            // shown; failing both, the present look stays.
            if (reclickAllowed_) {
                playLook(GuiLabel::DownOnStart);
            } else if (isManagerLocked() || hasLook(GuiLabel::DownStart)) {
                playLook(GuiLabel::OnStart);
            }
        }
    } else if (!hoverLookOff_) {
        playLook(GuiLabel::Off);
    }
    logEvent("onButtonOut");
    tellListeners([this, x, y](IGuiButtonBehavior& listener) { listener.onButtonOut(this, x, y); });
}

void ButtonComponentNode::onLeave(CollisionNode* node, std::int32_t x, std::int32_t y)
{
    // An entry by focus never took the pressed place in onIn(), so there is nothing to give back.
    // onOut() does not make this distinction.
    if (node != nullptr && !node->isEnteredByFocus()) {
        clearPressedElementIfMine();
    }
    if (!enabled_) {
        return;
    }
    if (!useToggle_ && !hoverLookOff_) {
        playLook(GuiLabel::Off);
    }
    logEvent("onButtonOut");
    // Listeners get the same onButtonOut() as from onOut() and cannot tell the two apart. Unlike
    // there, a toggle's look is not touched.
    tellListeners([this, x, y](IGuiButtonBehavior& listener) { listener.onButtonOut(this, x, y); });
}

void ButtonComponentNode::onCancel(CollisionNode* /*node*/)
{
    // Done before any return, or a disabled button or a toggle would stay registered as the
    // pressed element after a cancel.
    clearPressedElementIfMine();
    if (!enabled_ || useToggle_ || animationOff_) {
        return;
    }
    // A click or press look that is still playing is left to finish.
    if (const NodeTimeLine* timeLine = getTimeLine(); timeLine != nullptr && timeLine->isPlaying()) {
        const orlet::OlQID current = timeLine->getCurrentLabel();
        // Only these two looks are spared. Any other playing look, such as OverStart, is replaced
        // by Off, and so is one that has stopped.
        if (current == getStateLabel(GuiLabel::OnStart) || current == getStateLabel(GuiLabel::DownStart)) {
            return;
        }
    }
    playLook(GuiLabel::Off);
}

void ButtonComponentNode::onEnd(CollisionNode* /*node*/)
{
    // A button whose clicks are cancelled also reports no end.
    if (enabled_ && !clickCancelled_) {
        tellListeners([this](IGuiButtonBehavior& listener) { listener.onButtonEnd(this); });
    }
}

void ButtonComponentNode::onFlick(CollisionNode* /*node*/, std::int32_t direction)
{
    if (enabled_) {
        tellListeners([this, direction](IGuiButtonBehavior& listener) { listener.onButtonFlick(this, direction); });
    }
}

void ButtonComponentNode::onFlickAngle(CollisionNode* node, float /*angle*/)
{
    // The button's listeners take the stroke's speed, which follows the angle.
    const float speed = node != nullptr ? node->getSpeed() : 0.0f;
    if (enabled_) {
        tellListeners([this, speed](IGuiButtonBehavior& listener) { listener.onButtonFlickSpeed(this, speed); });
    }
}

} // namespace tvn::gui
